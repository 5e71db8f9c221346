/*
 * Builds a node tree from text and writes it back indented. parse() wraps the text in a
 * BufferReader, parseDocument() reads tags up to the first element, which becomes root, and
 * parseContent() then calls itself for each open element until the matching end. Reading stops at
 * the end of root, so whatever follows it is not looked at. Once root has a name, another parse is
 * refused until clear(). Writing follows the same shape: write() puts out the header and the root
 * tag, and writeChildren() adds the content and the end tags.
 */
#include "xml_parser.h"
#include "xml_assert.h"
#include "xml_bufferreader.h"
#include "xml_exception.h"

#include <climits>
#include <ostream>
#include <sstream>
#include <utility>

namespace Xml {

XmlParser::XmlParser() : root(nullptr) {}

XmlParser::~XmlParser() = default;

void XmlParser::parse(const char* data, int length) {
    if (length < 0)
        throw XmlException("XmlParser::parse; Invalid length %d!", length);
    XML_ASSERT(data != nullptr || length == 0);
    // Declared outside the try block, so the handler can still read the position where parsing
    // stopped.
    BufferReader reader(data, static_cast<uint32_t>(length));
    try {
        parseDocument(reader);
    } catch (const XmlException& e) {
        throw XmlException("(error at line %d, col %d); %s (when reading tag at %d:%d)", reader.line,
                           reader.col, e.what(), reader.tagLine, reader.tagCol);
    }
}

void XmlParser::parse(const std::string& text) {
    // The other overload takes an int, and a larger size would not survive the cast.
    if (text.size() > static_cast<size_t>(INT_MAX))
        throw XmlException("XmlParser::parse; Invalid length %zu!", text.size());
    parse(text.data(), static_cast<int>(text.size()));
}

void XmlParser::parseDocument(BufferReader& reader) {
    if (!root.tag.name.empty())
        throw XmlException("Parser has already parsed a xml-file, use clear() first!");
    // clear() resets only root, so the declaration of an earlier document is dropped here.
    header = XmlTag();

    XmlTag tag;
    for (;;) {
        tag.parse(reader);
        // Comments, text and "<!" tags before the root are read and dropped. If no element comes,
        // tag.parse() ends the loop by throwing "EOF".
        if (tag.type == XmlTag::ELEMENT)
            break;
        if (tag.type == XmlTag::SPECIAL_QUESTION && tag.name == "xml") {
            if (header.name.empty()) {
                header = tag;
            } else {
                // A further declaration is merged into the first: a repeated attribute takes the
                // later value, a new one is added at the end.
                for (const XmlTag::Argument& argument : tag.arguments)
                    header.setValue(argument.name, argument.value);
            }
        }
    }
    if (tag.closed)
        throw XmlException("Root tag is closed!");
    root.tag = std::move(tag);
    Iterator content(&root, std::string());
    parseContent(reader, content, 1);
}

namespace {

// "</a>" rather than "<a/>": the slash stands before the name. The tag was read
// from start on, so it begins with optional whitespace and "<".
bool isEndTag(const BufferReader& reader, uint32_t start) {
    uint32_t i = start;
    auto skipSpace = [&] {
        while (i < reader.pos && BufferReader::isWhitespace(reader.data[i]))
            ++i;
    };
    skipSpace();
    ++i; // "<"
    skipSpace();
    return i < reader.pos && reader.data[i] == '/';
}

// An element ends at its end tag, or at a tag of another kind that carries its name.
// An empty element of the same name is a child: a timeline nests a childless
// effect as "<effect .../>" inside an effect, and it must read back as one.
bool endsElement(const XmlTag& tag, const XmlNode& element, const BufferReader& reader, uint32_t start) {
    if (!tag.closed || tag.name != element.tag.name)
        return false;
    // With "a" open, "</a>" ends it, while "<a/>" becomes its child.
    return tag.type != XmlTag::ELEMENT || isEndTag(reader, start);
}

} // namespace

void XmlParser::parseContent(BufferReader& reader, Iterator& element, int depth) {
    XmlNode* node = const_cast<XmlNode*>(element.node);
    for (;;) {
        XmlTag tag;
        // Taken before the tag is read, because closed alone does not tell "</a>" from "<a/>";
        // isEndTag() looks at the source bytes again from here.
        uint32_t start = reader.pos;
        tag.parse(reader);
        if (endsElement(tag, *node, reader, start)) {
            // "<a></a>" is thereby stored like "<a/>", and as a child it is written in the short
            // form.
            if (node->children.empty())
                node->tag.closed = true;
            return;
        }
        bool open = !tag.closed;
        // Root's content is read at depth 1, so at most 256 open elements nest, root included. A
        // closed tag needs no further call and is still accepted at depth 256.
        if (open && depth >= kMaxDepth)
            throw XmlException("Xml: Elements nested deeper than %d!", kMaxDepth);
        // The iterator moves onto the child it adds, so successive tags land at positions 0, 1, 2
        // in reading order.
        Iterator child = element.addChild(std::move(tag));
        if (open)
            parseContent(reader, child, depth + 1);
    }
}

void XmlParser::clear() {
    root.clear();
}

Iterator XmlParser::createIterator(const std::string& filter) {
    return root.createIterator(filter);
}

IteratorConst XmlParser::createIterator(const std::string& filter) const {
    return root.createIterator(filter);
}

void XmlParser::write(std::ostream& out, const std::string& indent) const {
    if (header.name == "xml") {
        header.write(out, true);
        out << '\n';
    }
    // Root is never written self-closed, since writeChildren() puts out its end tag even when it
    // has no children.
    root.tag.write(out, false);
    writeChildren(out, root, indent, 1);
}

void XmlParser::write(std::string& out, const std::string& indent) const {
    std::ostringstream text;
    write(text, indent);
    out = text.str();
}

void XmlParser::writeChildren(std::ostream& out, const XmlNode& element, const std::string& indent,
                              int depth) const {
    if (depth > kMaxDepth)
        throw XmlException("Xml: Elements nested deeper than %d!", kMaxDepth);
    IteratorConst child = element.createIterator(std::string());
    while (++child) {
        const XmlNode* childNode = element.children[child.index];
        for (int i = 0; i < depth; ++i)
            out << indent;
        childNode->tag.write(out, true);
        // Closed children, which include parsed comments and text, have no content and get no end
        // tag.
        if (!childNode->tag.closed)
            writeChildren(out, *childNode, indent, depth + 1);
    }
    // The end tag lines up with its start tag, one level less than the children: none for root at
    // depth 1.
    for (int i = 0; i < depth - 1; ++i)
        out << indent;
    out << "</" << element.tag.name << ">\n";
}

} // namespace Xml
