#include "xml_bufferreader.h"
#include "xml_exception.h"

#include <cstring>

namespace Xml {

namespace {

bool inSet(char c, const std::string& set) {
    return !set.empty() && memchr(set.data(), c, set.size()) != nullptr;
}

} // namespace

void BufferReader::skipChars(int n) {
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

void BufferReader::skipWhitespaceRun() {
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

XmlTag::Argument& BufferReader::pendingArgument() {
    if (pending.size() <= pendingCount)
        pending.emplace_back();
    return pending[pendingCount];
}

void BufferReader::commitPendingArgument() {
    XmlTag::Argument& added = pending[pendingCount];
    for (size_t i = 0; i < pendingCount; ++i) {
        if (pending[i].name == added.name) {
            pending[i].value.swap(added.value);
            return;
        }
    }
    ++pendingCount;
}

void BufferReader::takePendingArguments(std::vector<XmlTag::Argument>& out) {
    out.assign(pending.begin(), pending.begin() + pendingCount);
    pendingCount = 0;
}

std::string BufferReader::readWord(const std::string& extra) {
    std::string out;
    readWord(extra, out);
    return out;
}

void BufferReader::readWord(const std::string& extra, std::string& out) {
    uint32_t start = pos;
    if (extra.size() <= 1) {
        // The reader's own calls: no extra byte, or one (":" or ">").
        const int extraByte = extra.empty() ? -1 : static_cast<unsigned char>(extra[0]);
        while (pos < length && (isWordByte(data[pos]) || static_cast<unsigned char>(data[pos]) == extraByte))
            ++pos;
    } else {
        while (pos < length && (isWordByte(data[pos]) || inSet(data[pos], extra)))
            ++pos;
    }
    if (!extra.empty() && extra.find_first_of("\t\r\n") != std::string::npos)
        countColumns(start);
    else
        col += static_cast<int>(pos - start); // every byte of the word counts one column
    out.assign(data + start, pos - start);
}

void BufferReader::countColumns(uint32_t start) {
    for (uint32_t i = start; i < pos; ++i) {
        char c = data[i];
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
    // The reader's own calls stop at one byte ("<" or a quote). Plain bytes are
    // taken in runs; only tabs, carriage returns and line feeds change what is
    // stored or how the position moves.
    const bool single = stops.size() == 1;
    const char stop = single ? stops[0] : '\0';
    while (pos < length) {
        uint32_t runStart = pos;
        if (single) {
            while (pos < length && data[pos] != stop && static_cast<unsigned char>(data[pos]) > '\r')
                ++pos;
        } else {
            while (pos < length && !inSet(data[pos], stops) && static_cast<unsigned char>(data[pos]) > '\r')
                ++pos;
        }
        col += static_cast<int>(pos - runStart);
        out.append(data + runStart, pos - runStart);
        if (pos >= length)
            return;
        char c = data[pos];
        if (single ? c == stop : inSet(c, stops))
            return;
        if (c == '\n') {
            if (stopAtLineFeed)
                return;
            out.push_back('\n');
            ++line;
            col = 1;
        } else if (c == '\t') {
            out.append("    ", 4);
            col += 4;
        } else if (c != '\r') {
            out.push_back(c); // a control byte below the carriage return: a plain byte after all
            ++col;
        }
        ++pos;
    }
}

} // namespace Xml
