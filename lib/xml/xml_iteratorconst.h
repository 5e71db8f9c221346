#ifndef XML_ITERATORCONST_H
#define XML_ITERATORCONST_H

#include <string>

namespace Xml {

class XmlNode;
class XmlTag;

// A read-only walk over the children of one node, optionally only those with one
// tag name. Loop while ++ returns true; ++ after the end throws.
class IteratorConst {
public:
    IteratorConst(const XmlNode* node, const std::string& searchCriteria);

    bool isAtBegin() const { return atBegin; }
    bool isAtEnd() const { return atEnd; }
    bool operator++();
    const XmlTag* operator->() const;
    const XmlTag& getRoot() const;
    // A walk over the children of the current child: only after a ++ that returned true.
    IteratorConst createIterator(const std::string& filter) const;

    const XmlNode* node;
    int index = -1;
    bool atEnd = false;
    bool atBegin = true;
    std::string searchCriteria; // empty: every child of every kind

protected:
    const XmlNode* currentChild() const;
};

} // namespace Xml

#endif
