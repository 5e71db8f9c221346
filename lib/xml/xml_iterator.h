#ifndef XML_ITERATOR_H
#define XML_ITERATOR_H

#include "xml_iteratorconst.h"

#include <string>

namespace Xml {

class XmlNode;
class XmlTag;

// A walk over the children of a node that may be changed: tags are writable and
// children are added where the walk stands.
class Iterator : public IteratorConst {
public:
    Iterator(XmlNode* node, const std::string& searchCriteria);

    XmlTag* operator->() const;
    XmlTag& getRoot() const;
    Iterator createIterator(const std::string& filter) const;
    // Adds a child right after the current one and stands on it; so successive
    // calls add children in call order. After a walk that reached the end it appends.
    Iterator addChild(const XmlTag& tag);
    Iterator addChild(XmlTag&& tag);
    void setRoot(const XmlTag& tag);

private:
    XmlNode* writableNode() const;
    int nextPosition();
};

} // namespace Xml

#endif
