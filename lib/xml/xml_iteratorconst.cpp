/*
 * Steps through one node's child list by index, stopping at children whose tag name equals the
 * filter, or at each child when the filter is empty. The walk starts before the first child, so
 * operator++ has to return true before operator-> or createIterator may be used. It holds only a
 * pointer to the node, which must outlive it.
 */
#include "xml_iteratorconst.h"
#include "xml_assert.h"
#include "xml_exception.h"
#include "xml_node.h"

namespace Xml {

IteratorConst::IteratorConst(const XmlNode* walked, const std::string& filter)
    : node(walked), searchCriteria(filter) {
    XML_ASSERT(walked != nullptr);
}

bool IteratorConst::operator++() {
    if (atEnd)
        throw XmlException("IteratorConst::operator++; Called after last tag!");
    // Cleared before the end test, so a walk over no children goes from begin to end in one step.
    atBegin = false;
    int count = node->getNumChildren();
    if (index + 1 >= count) {
        index = count;
        atEnd = true;
        return false;
    }
    if (searchCriteria.empty()) {
        ++index;
        return true;
    }
    for (int i = index + 1; i < count; ++i) {
        if (node->children[i]->tag.name == searchCriteria) {
            index = i;
            return true;
        }
    }
    atEnd = true;
    return false;
}

const XmlTag* IteratorConst::operator->() const {
    if (atBegin)
        throw XmlException("IteratorConst::operator->; Can't access before first element!");
    if (atEnd)
        throw XmlException("IteratorConst::operator->; Can't access after last element!");
    return &currentChild()->tag;
}

const XmlTag& IteratorConst::getRoot() const {
    return node->tag;
}

IteratorConst IteratorConst::createIterator(const std::string& filter) const {
    return IteratorConst(currentChild(), filter);
}

const XmlNode* IteratorConst::currentChild() const {
    XML_ASSERT(!atBegin && !atEnd && index >= 0 && index < node->getNumChildren());
    return node->children[index];
}

} // namespace Xml
