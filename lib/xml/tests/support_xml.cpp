/*
 * Turns a document into plain strings that tests can compare: the message of a failed parse, the
 * written text, or a listing of the tree. The listing comes from a recursive walk that starts at
 * the root and prints a node before its children, each one level deeper. The header is stored
 * outside that tree, so it is printed separately and first.
 */
#include "support_xml.h"

#include <sstream>

namespace XmlTest {

std::string parseError(const std::string& text) {
    Xml::XmlParser document;
    try {
        document.parse(text);
    } catch (const Xml::XmlException& e) {
        return e.what();
    }
    return "(parsed)";
}

std::string written(const Xml::XmlParser& document) {
    std::string out;
    document.write(out, "\t");
    return out;
}

namespace {

void dumpTag(std::ostringstream& out, const Xml::XmlTag& tag, int depth) {
    out << std::string(2 * depth, ' ') << tag.type << ' ' << tag.name << (tag.closed ? " /" : "");
    for (const Xml::XmlTag::Argument& argument : tag.arguments)
        out << " [" << argument.name << "=" << argument.value << "]";
    out << '\n';
}

void dumpNode(std::ostringstream& out, const Xml::XmlNode& node, int depth) {
    dumpTag(out, node.getTag(), depth);
    for (int i = 0; i < node.getNumChildren(); ++i)
        dumpNode(out, *node.getChildren(i), depth + 1);
}

} // namespace

std::string dump(const Xml::XmlParser& document) {
    std::ostringstream out;
    // An empty header name means there is no declaration to list.
    if (!document.header.name.empty()) {
        out << "header ";
        dumpTag(out, document.header, 0);
    }
    dumpNode(out, document.root, 0);
    return out.str();
}

} // namespace XmlTest
