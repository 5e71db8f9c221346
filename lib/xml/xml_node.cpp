/*
 * Keeps the tree's two-way links consistent: a node owns the children in its list, and each child
 * added here points back to it. Children enter through addChild and insertChild, and leave through
 * detachChild or by being destroyed. Both clear() and the destructor first take the node out of
 * its parent's list and then delete the subtree recursively.
 */
#include "xml_node.h"
#include "xml_assert.h"
#include "xml_exception.h"
#include "xml_iterator.h"

#include <cstdio>
#include <utility>

namespace Xml {

XmlNode::XmlNode(XmlNode* parentNode) : parent(parentNode) {}

XmlNode::XmlNode(const XmlTag& nodeTag, XmlNode* parentNode) : tag(nodeTag), parent(parentNode) {}

XmlNode::XmlNode(XmlTag&& nodeTag, XmlNode* parentNode) : tag(std::move(nodeTag)), parent(parentNode) {}

// As clear(), less the reset of a tag that goes with the node anyway; a parent
// that does not know the node is reported, and the children are freed all the same.
XmlNode::~XmlNode() {
    // Destructors are noexcept by default, so an exception from detachChild that got out of here
    // would end the program.
    try {
        leaveParent();
    } catch (const std::exception& e) {
        fprintf(stderr, "Xml: ~XmlNode: %s\n", e.what());
    }
    destroyChildren();
}

void XmlNode::clear() {
    tag = XmlTag();
    leaveParent();
    destroyChildren();
}

void XmlNode::leaveParent() {
    if (parent != nullptr) {
        XmlNode* owner = parent;
        // Cleared before the call, so the link is gone even when detachChild throws.
        parent = nullptr;
        owner->detachChild(this);
    }
}

void XmlNode::destroyChildren() {
    for (XmlNode* child : children) {
        // With parent still set, the child's destructor would call detachChild on this node and
        // erase from the very list this loop is walking.
        child->parent = nullptr;
        delete child;
    }
    children.clear();
}

XmlNode* XmlNode::getChildren(int i) {
    XML_ASSERT(i >= 0 && i < getNumChildren());
    return children[i];
}

const XmlNode* XmlNode::getChildren(int i) const {
    XML_ASSERT(i >= 0 && i < getNumChildren());
    return children[i];
}

Iterator XmlNode::createIterator(const std::string& filter) {
    return Iterator(this, filter);
}

IteratorConst XmlNode::createIterator(const std::string& filter) const {
    return IteratorConst(this, filter);
}

Iterator XmlNode::addChild(const XmlTag& childTag, int position) {
    XML_ASSERT(position >= -1 && position <= getNumChildren());
    return insertChild(new XmlNode(childTag, this), position);
}

Iterator XmlNode::addChild(XmlTag&& childTag, int position) {
    XML_ASSERT(position >= -1 && position <= getNumChildren());
    return insertChild(new XmlNode(std::move(childTag), this), position);
}

Iterator XmlNode::insertChild(XmlNode* child, int position) {
    // A closed tag is written without its content, so an element that gains a child has to count
    // as open.
    tag.closed = false;
    if (children.capacity() == 0)
        children.reserve(4); // most parents in these files have a few children: grow once, not thrice
    // With 3 children, -1 and 3 both append, while 0 puts the child before the first.
    if (position == -1 || position == getNumChildren())
        children.push_back(child);
    else
        children.insert(children.begin() + position, child);
    return Iterator(child, std::string());
}

int XmlNode::detachChild(XmlNode* child) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child) {
            children.erase(children.begin() + i);
            return static_cast<int>(i);
        }
    }
    throw XmlException("detachChild(%p); No such child in '%s'", static_cast<void*>(child), tag.name.c_str());
}

} // namespace Xml
