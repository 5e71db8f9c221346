#ifndef XML_PARSER_H
#define XML_PARSER_H

#include "xml_iterator.h"
#include "xml_iteratorconst.h"
#include "xml_node.h"
#include "xml_tag.h"

#include <iosfwd>
#include <string>

namespace Xml {

class BufferReader;

// An XML document: parsed from text held in memory into a tree under root, and
// written back as indented text.
class XmlParser {
public:
    // Deeper nesting is refused by the reader (and by the writer, so that nothing
    // is written that cannot be read back); every file of the system stays far below.
    static const int kMaxDepth = 256;

    XmlParser();
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Throws XmlException "(error at line %d, col %d); %s (when reading tag at %d:%d)";
    // what was read until then stays in the document.
    void parse(const char* data, int length);
    void parse(const std::string& text);
    void clear();

    Iterator createIterator(const std::string& filter);
    IteratorConst createIterator(const std::string& filter) const;

    void write(std::ostream& out, const std::string& indent) const;
    // Leaves out untouched when the write fails.
    void write(std::string& out, const std::string& indent) const;

    XmlNode root;
    XmlTag header; // the "<?xml ...?>" declaration; empty name when there was none

private:
    void parseDocument(BufferReader& reader);
    void parseContent(BufferReader& reader, Iterator& element, int depth);
    void writeChildren(std::ostream& out, const XmlNode& element, const std::string& indent, int depth) const;
};

} // namespace Xml

#endif
