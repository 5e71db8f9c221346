#ifndef XML_BUFFERREADER_H
#define XML_BUFFERREADER_H

#include "xml_tag.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Xml {

// A cursor over the text of one parse. It counts lines and columns for the error
// messages: a line feed starts a new line at column 1, a tab is 4 columns, a
// carriage return none (but 1 when taken by readChar), any other byte 1.
// The text is not owned and need not end in a NUL; nothing is read past length.
class BufferReader {
public:
    BufferReader(const char* text, uint32_t textLength) : data(text), length(textLength) {}

    const char* data;
    uint32_t length;
    uint32_t pos = 0;
    int line = 1;
    int tagLine = -1;
    int col = 1;
    int tagCol = -1;

    bool atEnd() const { return pos >= length; }
    uint32_t remaining() const { return length - pos; }
    // The byte offset bytes ahead; the caller has checked remaining().
    char peek(uint32_t offset = 0) const { return data[pos + offset]; }

    // "EOF" when fewer than n bytes remain.
    void skipChar(int n) {
        if (n == 1 && pos < length && countsOneColumn(data[pos])) {
            ++pos;
            ++col;
        } else {
            skipChars(n);
        }
    }
    char readChar(); // "EOF" at the end
    // Spaces, tabs, carriage returns, line feeds.
    void skipWhitespace() {
        if (pos < length && isWhitespace(data[pos]))
            skipWhitespaceRun();
    }
    // The longest run of ASCII letters, digits and bytes of extra; may be empty.
    std::string readWord(const std::string& extra);
    void readWord(const std::string& extra, std::string& out);
    // Up to the first byte of stops (or the end): tab stored as four spaces,
    // carriage return dropped, line feed kept.
    std::string readText(const std::string& stops);
    void readText(const std::string& stops, std::string& out);
    // As readText, but a line feed stops it too.
    std::string readLine(const std::string& stops);
    void readLine(const std::string& stops, std::string& out);

    static bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // Every byte above the carriage return; the three that move the position
    // otherwise (tab, line feed, carriage return) lie below it.
    static bool countsOneColumn(char c) { return static_cast<unsigned char>(c) > '\r'; }

    // The attributes of the tag being read, collected here so that the tag's own
    // list is allocated once at its exact size; the strings keep their capacity
    // from tag to tag.
    XmlTag::Argument& pendingArgument();
    void commitPendingArgument(); // a name given twice keeps its place, takes the last value
    void takePendingArguments(std::vector<XmlTag::Argument>& out);
    void dropPendingArguments() { pendingCount = 0; }

private:
    void skipWhitespaceRun();
    void skipChars(int n);
    void readUntil(const std::string& stops, bool stopAtLineFeed, std::string& out);
    void countColumns(uint32_t start);
    uint32_t plainRunEnd(char stop) const;
    uint32_t wordEnd(const char* extraByte) const;

    std::vector<XmlTag::Argument> pending;
    size_t pendingCount = 0;
};

// The C locale's isalnum, whatever locale the program runs in.
struct WordBytes {
    bool table[256];
    constexpr WordBytes() : table() {
        for (int c = 0; c < 256; ++c)
            table[c] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
};
inline constexpr WordBytes kWordBytes{};
inline bool isWordByte(char c) {
    return kWordBytes.table[static_cast<unsigned char>(c)];
}

} // namespace Xml

#endif
