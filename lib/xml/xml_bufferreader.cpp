#include "xml_bufferreader.h"
#include "xml_exception.h"

#include <cstring>

namespace Xml {

namespace {

bool inSet(char c, const std::string& set) {
    return !set.empty() && memchr(set.data(), c, set.size()) != nullptr;
}

} // namespace

void BufferReader::skipChar(int n) {
    if (n < 0 || static_cast<uint32_t>(n) > remaining())
        throw XmlException("EOF");
    for (int i = 0; i < n; ++i) {
        char c = data[pos++];
        if (c == '\n') {
            ++line;
            col = 1;
        } else if (c == '\t') {
            col += 4;
        } else if (c != '\r') {
            ++col;
        }
    }
}

char BufferReader::readChar() {
    if (atEnd())
        throw XmlException("EOF");
    char c = data[pos++];
    if (c == '\n') {
        ++line;
        col = 1;
    } else if (c == '\t') {
        col += 4;
    } else {
        ++col; // a carriage return too, here only
    }
    return c;
}

void BufferReader::skipWhitespace() {
    while (pos < length) {
        char c = data[pos];
        if (c == ' ') {
            ++col;
        } else if (c == '\n') {
            ++line;
            col = 1;
        } else if (c == '\t') {
            col += 4;
        } else if (c != '\r') {
            return;
        }
        ++pos;
    }
}

std::string BufferReader::readWord(const std::string& extra) {
    std::string out;
    readWord(extra, out);
    return out;
}

void BufferReader::readWord(const std::string& extra, std::string& out) {
    uint32_t start = pos;
    // No word byte is a line feed or a tab (extra never holds one), so each counts 1.
    while (pos < length && (isWordByte(data[pos]) || inSet(data[pos], extra)))
        ++pos;
    col += static_cast<int>(pos - start);
    out.assign(data + start, pos - start);
}

std::string BufferReader::readText(const std::string& stops) {
    std::string out;
    readText(stops, out);
    return out;
}

void BufferReader::readText(const std::string& stops, std::string& out) {
    readUntil(stops, false, out);
}

std::string BufferReader::readLine(const std::string& stops) {
    std::string out;
    readLine(stops, out);
    return out;
}

void BufferReader::readLine(const std::string& stops, std::string& out) {
    readUntil(stops, true, out);
}

void BufferReader::readUntil(const std::string& stops, bool stopAtLineFeed, std::string& out) {
    out.clear();
    // Plain bytes are copied in runs; only tabs, carriage returns and line feeds
    // change what is stored or how the position moves.
    uint32_t runStart = pos;
    while (pos < length) {
        char c = data[pos];
        if (inSet(c, stops) || (stopAtLineFeed && c == '\n'))
            break;
        if (c == '\t' || c == '\r' || c == '\n') {
            out.append(data + runStart, pos - runStart);
            if (c == '\t') {
                out.append("    ", 4);
                col += 4;
            } else if (c == '\n') {
                out.push_back('\n');
                ++line;
                col = 1;
            }
            runStart = ++pos;
            continue;
        }
        ++col;
        ++pos;
    }
    out.append(data + runStart, pos - runStart);
}

} // namespace Xml
