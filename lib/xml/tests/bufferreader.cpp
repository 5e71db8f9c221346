// The cursor under the reader: what each operation takes and how it moves the
// line and column that the error messages name.
#include "xml.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <functional>
#include <string>

namespace {

// A reader position as the tests compare it: pos is a byte offset from 0, while line and col start
// at 1. col counts columns rather than bytes, so it need not equal pos + 1: after "\r\t" pos is 2
// but col is 6.
struct Position {
    uint32_t pos;
    int line;
    int col;
};

// EXPECT rather than ASSERT, so one wrong operation shows its offset, line and column together;
// the label says which step or table row they belong to.
void expectAt(const Xml::BufferReader& reader, Position expected, const std::string& label) {
    EXPECT_EQ(reader.pos, expected.pos) << label;
    EXPECT_EQ(reader.line, expected.line) << label;
    EXPECT_EQ(reader.col, expected.col) << label;
}

// Turns the outcome of a call into text, so that throwing and not throwing are checked by the same
// kind of comparison. Only XmlException is caught; another exception type leaves the helper and
// fails the test.
std::string eof(const std::function<void()>& call) {
    try {
        call();
    } catch (const Xml::XmlException& e) {
        return e.what();
    }
    return "(none)";
}

} // namespace

TEST(BufferReader, StartsAtLineOneColumnOne) {
    Xml::BufferReader reader("ab", 2);
    expectAt(reader, {0, 1, 1}, "fresh");
    // -1 means that no tag has begun yet; lines and columns start at 1, so it cannot be mistaken
    // for a real place.
    EXPECT_EQ(reader.tagLine, -1);
    EXPECT_EQ(reader.tagCol, -1);
}

TEST(BufferReader, PositionCounting) {
    struct CountCase {
        const char* label;
        std::string text;
        // Runs the operation under test and returns what it took, or an empty string where the
        // operation yields nothing.
        std::function<std::string(Xml::BufferReader&)> read;
        std::string expected;
        Position at;
    };
    const CountCase cases[] = {
        {"skipChar counts tab 4, cr 0, lf new line",
         "a\t\r\nb",
         [](Xml::BufferReader& r) {
             r.skipChar(5);
             return std::string();
         },
         "",
         {5, 2, 2}},
        {"readChar counts a carriage return as 1",
         "\r\t",
         [](Xml::BufferReader& r) {
             // Two statements fix the order of the two reads, which a single expression might not.
             std::string s(1, r.readChar());
             s += r.readChar();
             return s;
         },
         "\r\t",
         {2, 1, 6}},
        {"skipWhitespace stops at the first other byte",
         " \t\r\n  x ",
         [](Xml::BufferReader& r) {
             r.skipWhitespace();
             // peek hands over the byte without moving, so the expected offset 6 is still that of
             // the x itself.
             return std::string(1, r.peek());
         },
         "x",
         {6, 2, 3}},
        {"readWord with no extra",
         "ab12-cd",
         [](Xml::BufferReader& r) { return r.readWord(""); },
         "ab12",
         {4, 1, 5}},
        {"readWord with one extra byte",
         "a:b:c d",
         [](Xml::BufferReader& r) { return r.readWord(":"); },
         "a:b:c",
         {5, 1, 6}},
        {"readWord with several extra bytes",
         "a-b_c.d e",
         [](Xml::BufferReader& r) { return r.readWord("-_"); },
         "a-b_c",
         {5, 1, 6}},
        {"readWord may be empty", "-x", [](Xml::BufferReader& r) { return r.readWord(""); }, "", {0, 1, 1}},
        {"readWord runs to the end",
         "abcdefghijklmnopqrstuvwxyz0123456789",
         [](Xml::BufferReader& r) { return r.readWord(""); },
         "abcdefghijklmnopqrstuvwxyz0123456789",
         {36, 1, 37}},
        {"readText: tab to four spaces, cr dropped, lf kept",
         "a\tb\r\nc<d",
         [](Xml::BufferReader& r) { return r.readText("<"); },
         "a    b\nc",
         {6, 2, 2}},
        {"readText runs to the end",
         "no stop here, long enough for a wide scan",
         [](Xml::BufferReader& r) { return r.readText("<"); },
         "no stop here, long enough for a wide scan",
         {41, 1, 42}},
        {"readText with several stops",
         "abc;def,g",
         [](Xml::BufferReader& r) { return r.readText(",;"); },
         "abc",
         {3, 1, 4}},
        {"readText keeps other control bytes",
         std::string("a\x01\x0b\x0c"
                     "b<",
                     6),
         [](Xml::BufferReader& r) { return r.readText("<"); },
         std::string("a\x01\x0b\x0c"
                     "b",
                     5),
         {5, 1, 6}},
        {"readLine stops before a line feed",
         "0123456789abcdefghij\nk\"",
         [](Xml::BufferReader& r) { return r.readLine("\""); },
         "0123456789abcdefghij",
         {20, 1, 21}},
        {"readLine stops at its quote far in",
         "0123456789abcdefghij0123456789'x",
         [](Xml::BufferReader& r) { return r.readLine("'"); },
         "0123456789abcdefghij0123456789",
         {30, 1, 31}},
    };
    for (const CountCase& c : cases) {
        Xml::BufferReader reader(c.text.data(), static_cast<uint32_t>(c.text.size()));
        // The read has to come before the position check, as it is what moves the cursor. Each row
        // has a reader of its own, so no count carries over.
        EXPECT_EQ(c.read(reader), c.expected) << c.label;
        expectAt(reader, c.at, c.label);
    }
}

TEST(BufferReader, EofOnlyWhereMoreIsRequired) {
    Xml::BufferReader reader("ab", 2);
    EXPECT_EQ(eof([&] { reader.skipChar(3); }), "EOF");
    // Asking for 3 bytes of 2 must fail as a whole: the cursor stays at the start instead of
    // stopping at the end, which lets the next skip of 2 succeed.
    expectAt(reader, {0, 1, 1}, "a failed skip consumes nothing");
    reader.skipChar(2);
    EXPECT_EQ(eof([&] { reader.readChar(); }), "EOF");
    EXPECT_EQ(eof([&] { reader.skipWhitespace(); }), "(none)");
    EXPECT_EQ(reader.readWord(""), "");
    EXPECT_EQ(reader.readText("<"), "");
    EXPECT_EQ(reader.readLine("\""), "");
    // Column 3 is where the skip of two bytes left the cursor; the failed readChar and the empty
    // reads after it have not moved it.
    expectAt(reader, {2, 1, 3}, "at the end");
}

TEST(BufferReader, WordBytesAreTheClocaleAlnumForEveryByte) {
    // isalnum follows the current locale, so the expected set is pinned to the "C" locale before
    // the loop.
    setlocale(LC_ALL, "C");
    for (int b = 0; b < 256; ++b) {
        // Each byte alone, and inside a run long enough for the wide scan.
        std::string text(20, 'a');
        text[17] = static_cast<char>(b);
        Xml::BufferReader reader(text.data(), static_cast<uint32_t>(text.size()));
        std::string word = reader.readWord("");
        // b is an int from 0 to 255, the range isalnum is defined for; a plain char could be
        // negative for the upper half.
        bool expected = std::isalnum(b) != 0;
        // A word byte joins the letters around it into one word of 20; any other ends the word
        // after the 17 letters before it.
        EXPECT_EQ(word.size(), expected ? 20u : 17u) << "byte " << b;
        EXPECT_EQ(Xml::isWordByte(static_cast<char>(b)), expected) << "byte " << b;
    }
}

TEST(BufferReader, TextStopsAtEveryControlByteForCountingOnly) {
    for (int b = 0; b < 256; ++b) {
        std::string text(24, 'x');
        text[19] = static_cast<char>(b);
        text += "<";
        Xml::BufferReader reader(text.data(), static_cast<uint32_t>(text.size()));
        std::string body = reader.readText("<");
        // The 24 bytes before the closing "<" come back unchanged except in three cases: a tab
        // gives 27 bytes, a carriage return 23, and a "<" at index 19 ends the text there with 19.
        std::string expected = text.substr(0, 24);
        if (b == '\t')
            expected.replace(19, 1, "    ");
        else if (b == '\r')
            expected.erase(19, 1);
        else if (b == '<')
            expected = text.substr(0, 19);
        EXPECT_EQ(body, expected) << "byte " << b;
    }
}
