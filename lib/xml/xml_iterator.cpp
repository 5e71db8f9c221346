#include "xml_iterator.h"
#include "xml_exception.h"
#include "xml_node.h"

#include <utility>

namespace Xml {

Iterator::Iterator(XmlNode* walked, const std::string& filter) : IteratorConst(walked, filter) {}

// Built over a writable node, so handing it out writable again is sound.
XmlNode* Iterator::writableNode() const {
    return const_cast<XmlNode*>(node);
}

XmlTag* Iterator::operator->() const {
    if (atBegin)
        throw XmlException(
            "XmlParser::Iterator::operator->; Can't access before first element, try operator++ first!");
    if (atEnd)
        throw XmlException("XmlParser::Iterator::operator->; Can't access after last element, no Tags "
                           "matching searchCriteria?");
    return &const_cast<XmlNode*>(currentChild())->tag;
}

XmlTag& Iterator::getRoot() const {
    return writableNode()->tag;
}

Iterator Iterator::createIterator(const std::string& filter) const {
    return Iterator(const_cast<XmlNode*>(currentChild()), filter);
}

// A walk that ran off the end stands at the child count; one past that is no
// position, so the new child goes last.
int Iterator::nextPosition() {
    atEnd = false;
    atBegin = false;
    int count = node->getNumChildren();
    index = index + 1 > count ? count : index + 1;
    return index;
}

Iterator Iterator::addChild(const XmlTag& tag) {
    int position = nextPosition();
    return writableNode()->addChild(tag, position);
}

Iterator Iterator::addChild(XmlTag&& tag) {
    int position = nextPosition();
    return writableNode()->addChild(std::move(tag), position);
}

void Iterator::setRoot(const XmlTag& tag) {
    writableNode()->tag = tag;
}

} // namespace Xml
