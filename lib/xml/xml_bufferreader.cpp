#include "xml_bufferreader.h"
#include "xml_exception.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>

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
    // Moved, not copied: a short string is copied all the same, a long one hands
    // its buffer over (the next long value here allocates again, as a copy would).
    out.clear();
    out.reserve(pendingCount);
    for (size_t i = 0; i < pendingCount; ++i)
        out.push_back(std::move(pending[i]));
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
        pos = wordEnd(extra.empty() ? nullptr : &extra[0]);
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

// The end of the run of bytes from pos that are neither stop nor at most '\r'
// (tab, carriage return, line feed and the other control bytes below them).
uint32_t BufferReader::plainRunEnd(char stop) const {
    uint32_t i = pos;
#ifdef __SSE2__
    const __m128i stops = _mm_set1_epi8(stop);
    const __m128i controls = _mm_set1_epi8('\r');
    while (length - i >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i special =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, stops), _mm_cmpeq_epi8(_mm_min_epu8(bytes, controls), bytes));
        int mask = _mm_movemask_epi8(special);
        if (mask != 0)
            return i + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    while (i < length && data[i] != stop && countsOneColumn(data[i]))
        ++i;
    return i;
}

// The end of the run of word bytes (and the extra byte, when there is one) from pos.
uint32_t BufferReader::wordEnd(const char* extraByte) const {
    uint32_t i = pos;
#ifdef __SSE2__
    // A byte b is a digit when b - '0' <= 9 and a letter when (b | 0x20) - 'a' <= 25,
    // both unsigned; min_epu8 tells "x <= limit" by min(x, limit) == x.
    const __m128i extra = _mm_set1_epi8(extraByte ? *extraByte : '0');
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    const __m128i lowerA = _mm_set1_epi8('a'), caseBit = _mm_set1_epi8(0x20), z = _mm_set1_epi8(25);
    while (length - i >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i digit = _mm_sub_epi8(bytes, zero);
        digit = _mm_cmpeq_epi8(_mm_min_epu8(digit, nine), digit);
        __m128i letter = _mm_sub_epi8(_mm_or_si128(bytes, caseBit), lowerA);
        letter = _mm_cmpeq_epi8(_mm_min_epu8(letter, z), letter);
        __m128i word = _mm_or_si128(_mm_or_si128(digit, letter), _mm_cmpeq_epi8(bytes, extra));
        int mask = _mm_movemask_epi8(word) ^ 0xFFFF;
        if (mask != 0)
            return i + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        i += 16;
    }
#endif
    const int extraValue = extraByte ? static_cast<unsigned char>(*extraByte) : -1;
    while (i < length && (isWordByte(data[i]) || static_cast<unsigned char>(data[i]) == extraValue))
        ++i;
    return i;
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
            pos = plainRunEnd(stop);
        } else {
            while (pos < length && !inSet(data[pos], stops) && countsOneColumn(data[pos]))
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
