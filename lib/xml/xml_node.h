#ifndef XML_NODE_H
#define XML_NODE_H

#include "xml_tag.h"

#include <string>
#include <vector>

namespace Xml {

class Iterator;
class IteratorConst;

// One node of a document tree: a tag and the child nodes it owns. A node belongs to
// at most one children list, and parent names the owner of that list.
class XmlNode {
public:
    explicit XmlNode(XmlNode* parent);
    XmlNode(const XmlTag& tag, XmlNode* parent);
    XmlNode(XmlTag&& tag, XmlNode* parent);
    // Leaves the parent's children first, so a child may be destroyed directly.
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    // Default tag; out of the parent's list; every child destroyed.
    void clear();

    XmlTag& getTag() { return tag; }
    const XmlTag& getTag() const { return tag; }
    void setTag(const XmlTag& newTag) { tag = newTag; }

    int getNumChildren() const { return static_cast<int>(children.size()); }
    XmlNode* getChildren(int i);
    const XmlNode* getChildren(int i) const;

    Iterator createIterator(const std::string& filter);
    IteratorConst createIterator(const std::string& filter) const;

    // Inserts a copy of tag before the child at position (-1 or the child count
    // append) and returns an iterator over the new child's children. Clears closed.
    Iterator addChild(const XmlTag& tag, int position);
    Iterator addChild(XmlTag&& tag, int position);

    // Takes child out of the list without destroying it (the caller owns it now)
    // and returns the position it had.
    int detachChild(XmlNode* child);

    XmlTag tag;
    std::vector<XmlNode*> children;
    XmlNode* parent;

private:
    Iterator insertChild(XmlNode* child, int position);
    void leaveParent();
    void destroyChildren();
};

} // namespace Xml

#endif
