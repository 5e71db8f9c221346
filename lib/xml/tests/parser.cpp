// Reading text into the tree: the grammar, its quirks and its error messages.
#include "support_xml.h"
#include "xml.h"

#include <gtest/gtest.h>

#include <string>

using XmlTest::dump;
using XmlTest::parseError;
using XmlTest::written;

namespace {

// Builds depth elements inside each other, the innermost one empty: nested(2) is "<e><e></e></e>".
// Each start tag is 3 bytes, so the one at level n begins at column 3 * (n - 1) + 1, which the
// limit tests rely on.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

} // namespace

// One malformed text and the whole message it must give. The first position in a message is where
// reading stopped, the one in the closing bracket where the tag being read began.
struct ErrorCase {
    const char* name;
    std::string text;
    const char* expected;
};

TEST(XmlParser, ErrorMessagesNameWhereReadingStoppedAndWhereTheTagBegan) {
    // Columns point just past the last byte taken. In "<a x=12 y>" the ">" is read where "=" was
    // due, so the error is at column 11 of a 10 byte text. The tag position is noted before
    // leading whitespace is skipped: "\t<a x=1 y>" reports its tag at 1:1, although the "<" stands
    // at column 5. For nested(257) the tag one too deep begins at 3 * 256 + 1 = 769 and ends
    // before column 772.
    const ErrorCase cases[] = {
        {"empty text", "", "(error at line 1, col 1); EOF (when reading tag at 1:1)"},
        {"only whitespace", " \n\t", "(error at line 2, col 5); EOF (when reading tag at 1:1)"},
        {"closed root after declaration", "<?xml version=\"1.0\"?><a/>",
         "(error at line 1, col 26); Root tag is closed! (when reading tag at 1:22)"},
        {"end tag as root", "</a>",
         "(error at line 1, col 5); Root tag is closed! (when reading tag at 1:1)"},
        {"unmatched end tag becomes an element", "<a><b></a>",
         "(error at line 1, col 11); EOF (when reading tag at 1:11)"},
        {"value without equals", "<a x=12 y>",
         "(error at line 1, col 11); '=' expected! (when reading tag at 1:1)"},
        {"hyphen in attribute name", "<a data-x=\"1\"/>",
         "(error at line 1, col 9); '=' expected! (when reading tag at 1:1)"},
        {"double-quoted value broken by a line feed", "<a x=\"1\n2\"/>",
         "(error at line 1, col 8); You must close the value using \" (when reading tag at 1:1)"},
        {"single-quoted value broken by a line feed", "<a x='1\n'/>",
         "(error at line 1, col 8); You must close the value using ' (when reading tag at 1:1)"},
        {"quoted value running to the end", "<a x='1",
         "(error at line 1, col 8); EOF (when reading tag at 1:1)"},
        {"empty comment", "<a><!----></a>",
         "(error at line 1, col 9); Xml: Ill formatted comment! (when reading tag at 1:4)"},
        {"comment ending in a minus", "<a><!-- x ---></a>",
         "(error at line 1, col 13); Xml: Ill formatted comment! (when reading tag at 1:4)"},
        {"unterminated comment", "<a><!-- x -", "(error at line 1, col 12); EOF (when reading tag at 1:4)"},
        {"too short to tell a comment", "<a><!-", "(error at line 1, col 5); EOF (when reading tag at 1:4)"},
        {"declaration closed by >", "<?xml version=\"1.0\"><a/>",
         "(error at line 1, col 20); Xml: Ill formed <?xml?> tag, forgot to close it using '?>'? (when "
         "reading tag "
         "at 1:1)"},
        {"question mark not before >", "<?xml ?x>",
         "(error at line 1, col 7); Xml: Ill formed <?xml?> tag (when reading tag at 1:1)"},
        {"question mark at the end", "<?xml ?", "(error at line 1, col 7); EOF (when reading tag at 1:1)"},
        {"a lone <", "<", "(error at line 1, col 2); EOF (when reading tag at 1:1)"},
        {"start tag cut in its attributes", "<a x",
         "(error at line 1, col 5); EOF (when reading tag at 1:1)"},
        {"tab counts four columns", "\t<a x=1 y>",
         "(error at line 1, col 14); '=' expected! (when reading tag at 1:1)"},
        {"carriage return in whitespace and a quoted value counts nothing", "<a>\r\n  <b c=\"\t\r\" d>",
         "(error at line 2, col 17); '=' expected! (when reading tag at 1:4)"},
        {"carriage return in a comment counts one", "<a><!--\r--><b x>",
         "(error at line 1, col 17); '=' expected! (when reading tag at 1:12)"},
        {"carriage return in a text counts nothing", "<a>p\rq<b x>",
         "(error at line 1, col 11); '=' expected! (when reading tag at 1:6)"},
        {"line feeds in a text", "<a>p\n\nq<b x>",
         "(error at line 3, col 7); '=' expected! (when reading tag at 3:2)"},
        {"nesting deeper than the limit", nested(257),
         "(error at line 1, col 772); Xml: Elements nested deeper than 256! (when reading tag at 1:769)"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(parseError(c.text), c.expected) << c.name;
}

TEST(XmlParser, NestingUpToTheLimitParses) {
    Xml::XmlParser document;
    document.parse(nested(256));
    const Xml::XmlNode* node = &document.root;
    // The root is level 1, so the count starts there, and each step to the only child adds one.
    int depth = 1;
    while (node->getNumChildren() > 0) {
        node = node->getChildren(0);
        ++depth;
    }
    EXPECT_EQ(depth, 256);
    // An element whose end tag follows its start tag at once is marked closed, just as one written
    // with a trailing slash is.
    EXPECT_TRUE(node->getTag().closed);
    // One more empty element below the deepest open one opens nothing.
    EXPECT_EQ(parseError("<e>" + nested(255).insert(3 * 255, "<leaf/>") + "</e>"), "(parsed)");
}

TEST(XmlParser, SecondParseNeedsClear) {
    Xml::XmlParser document;
    document.parse("<a></a>");
    try {
        // The second call is refused before it reads anything, hence the fresh 1:1 in the message
        // and -1:-1 for a tag that never began.
        document.parse("<b></b>");
        FAIL() << "parsed twice";
    } catch (const Xml::XmlException& e) {
        EXPECT_STREQ(e.what(),
                     "(error at line 1, col 1); Parser has already parsed a xml-file, use clear() first! "
                     "(when reading tag at -1:-1)");
    }
    // The refused call must leave the first tree as it was; only clear() makes room for another
    // document.
    EXPECT_EQ(document.root.getTag().name, "a");
    document.clear();
    document.parse("<b></b>");
    EXPECT_EQ(document.root.getTag().name, "b");
}

TEST(XmlParser, NegativeLengthIsRefused) {
    Xml::XmlParser document;
    const char text[] = "<a></a>";
    try {
        document.parse(text, -1);
        FAIL() << "negative length accepted";
    } catch (const Xml::XmlException& e) {
        // The length is checked before any reading, so this message carries no line or column.
        EXPECT_STREQ(e.what(), "XmlParser::parse; Invalid length -1!");
    }
    EXPECT_TRUE(document.root.getTag().name.empty());
    // No clear() is needed here: a refused length does not count as a parse. 7 is the length of
    // the text without its terminating zero.
    document.parse(text, 7);
    EXPECT_EQ(document.root.getTag().name, "a");
}

TEST(XmlParser, FailedParseKeepsWhatWasRead) {
    Xml::XmlParser mismatched;
    EXPECT_THROW(mismatched.parse("<a><b></a>"), Xml::XmlException);
    // "</a>" does not match the innermost open element b, so it is stored as a childless child of
    // b and a stays open; the text then runs out, and parse throws with the tree built so far
    // still in place.
    EXPECT_EQ(dump(mismatched), "0 a\n"
                                "  0 b\n"
                                "    0 a /\n"); // the end tag of a, stored inside b

    Xml::XmlParser document;
    // The text ends with a, c and d open. d has no children and yet no "/" in the dump, since the
    // end tag that would mark it closed was never read.
    EXPECT_THROW(document.parse("<a><b/><c x='1'><d>"), Xml::XmlException);
    EXPECT_EQ(dump(document), "0 a\n"
                              "  0 b /\n"
                              "  0 c [x=1]\n"
                              "    0 d\n");
    // This text parses on a fresh parser; it throws here because the remains of the failed parse
    // are still held. After a failure, too, clear() has to come first.
    EXPECT_THROW(document.parse("<a></a>"), Xml::XmlException);
}

// A text that must parse and the dump of its tree. A dump line is indented by two spaces for each
// level and holds the type number, the name, a "/" if the tag is closed, and the arguments in
// brackets. The types seen are 0 for elements, 1 comments, 2 question-mark tags, 3 exclamation
// tags and 4 text.
struct TreeCase {
    const char* name;
    std::string text;
    const char* tree;
};

TEST(XmlParser, Trees) {
    // Some rows pin behaviour that differs from strict XML. Elements are ended by name alone, so a
    // comment, whose tag is named COMMENT, ends an element of that name. A repeated argument keeps
    // its first place but takes the last value. In an exclamation tag words pair up as name and
    // value, so "DOCTYPE html" becomes DOCTYPE=html. Reading stops once the root element ends,
    // which is why broken text after it does no harm.
    const TreeCase cases[] = {
        {"empty root is closed", "<a></a>", "0 a /\n"},
        {"children in document order", "<a><b></b><c x='1'>hi</c></a>",
         "0 a\n  0 b /\n  0 c [x=1]\n    4 !!!text / [content=hi]\n"},
        {"declaration becomes the header", "<?xml version=\"1.0\"?><a></a>",
         "header 2 xml / [version=1.0]\n0 a /\n"},
        {"two declarations merge", "<?xml version=\"1.0\"?>\n<?xml encoding='UTF-8' version=\"1.1\"?><a></a>",
         "header 2 xml / [version=1.1] [encoding=UTF-8]\n0 a /\n"},
        {"other tags before the root are dropped", "<!-- c --> text <?style x='1'?><!DOCTYPE a>\n<a></a>",
         "0 a /\n"},
        {"a name given twice keeps its place and takes the last value", "<a x='1' y=2 x=\"3\"></a>",
         "0 a / [x=3] [y=2]\n"},
        {"unquoted and empty values", "<a x=12 y=\"\" z=></a>", "0 a / [x=12] [y=] [z=]\n"},
        {"an unquoted value is the next word, even past whitespace", "<a y= z></a>", "0 a / [y=z]\n"},
        {"names with colons, empty names", "<a:b><><c:d/></></a:b>", "0 a:b\n  0 \n    0 c:d /\n"},
        {"unmatched end tag is a childless element", "<a><b></c></b></a>", "0 a\n  0 b\n    0 c /\n"},
        {"an empty element of the same name is a child", "<a><a/><b/></a>", "0 a\n  0 a /\n  0 b /\n"},
        {"nested elements of one name", "<e><e x='1'></e><e><e/></e></e>",
         "0 e\n  0 e / [x=1]\n  0 e\n    0 e /\n"},
        {"an end tag with attributes and a trailing slash ends the element", "<a><b/></a x='1'/><c/>",
         "0 a\n  0 b /\n"},
        {"a tag of another kind carrying the name ends the element",
         "<r><COMMENT><x/><!-- c --><pi><?pi?></r>", "0 r\n  0 COMMENT\n    0 x /\n  0 pi /\n"},
        {"text keeps trailing spaces and line feeds, not leading ones", "<a>  hi there \n </a>",
         "0 a\n  4 !!!text / [content=hi there \n ]\n"},
        {"tab in text becomes four spaces, carriage return is dropped", "<a>x\ty\r\nz</a>",
         "0 a\n  4 !!!text / [content=x    y\nz]\n"},
        {"same in a quoted value", "<a v=\"p\tq\rr\"></a>", "0 a / [v=p    qr]\n"},
        {"a comment body keeps tabs and carriage returns", "<a><!--\tx\r- y--></a>",
         "0 a\n  1 COMMENT / [content=\tx\r- y]\n"},
        {"entities stay undecoded", "<a v=\"&amp;\">&lt;</a>",
         "0 a [v=&amp;]\n  4 !!!text / [content=&lt;]\n"},
        {"quotes of the other kind inside a value", "<a v='say \"hi\"' w=\"it's\"></a>",
         "0 a / [v=say \"hi\"] [w=it's]\n"},
        {"< and > inside a quoted value", "<a v=\"<b>\"></a>", "0 a / [v=<b>]\n"},
        {"exclamation tag words", "<a><!DOCTYPE html PUBLIC \"x y\"></a>",
         "0 a\n  3 SPECIAL_EXCLAIM / [DOCTYPE=html] [PUBLIC=x y]\n"},
        {"exclamation tag with bytes that begin no word is skipped over", "<a><!x [y] - 'q'></a>",
         "0 a\n  3 SPECIAL_EXCLAIM / [x=] [y=] [=q]\n"},
        {"question-mark tag inside an element", "<a><?pi k='v'?></a>", "0 a\n  2 pi / [k=v]\n"},
        {"whitespace inside tags", "<a\n x = '1' ></ a >", "0 a / [x=1]\n"},
        {"slash before attributes closes", "<r><a/ x='1'></r>", "0 r\n  0 a / [x=1]\n"},
        {"anything after the root is ignored", "<a></a><<<!-- <?xml", "0 a /\n"},
        {"an internal subset does not stall", "<!DOCTYPE a [<!ENTITY e \"z\">]><a></a>", "0 a /\n"},
    };
    for (const TreeCase& c : cases) {
        // A new parser for each row, since one that has parsed refuses the next text until it is
        // cleared.
        Xml::XmlParser document;
        try {
            document.parse(c.text);
        } catch (const Xml::XmlException& e) {
            // Records the failure without leaving the test, then skips the comparison, as a partly
            // built tree would only add a second, misleading report.
            ADD_FAILURE() << c.name << ": " << e.what();
            continue;
        }
        EXPECT_EQ(dump(document), c.tree) << c.name;
    }
}

TEST(XmlParser, TextRunsToTheEndOfTheDocument) {
    // The tag position 1:8 shows that "tail", at columns 4 to 7, was taken as a complete text; the
    // error comes from the search for the next tag, which finds nothing left.
    EXPECT_EQ(parseError("<a>tail"), "(error at line 1, col 8); EOF (when reading tag at 1:8)");
}

TEST(XmlParser, IteratorsWalkTheRootElement) {
    Xml::XmlParser document;
    document.parse("<demo><time start='12.5'/><window width='640'/><time start='3'/></demo>");
    // The cast selects the const createIterator, which gives the read-only iterator.
    Xml::IteratorConst times = static_cast<const Xml::XmlParser&>(document).createIterator("time");
    EXPECT_EQ(times.getRoot().name, "demo");
    std::string starts;
    // A new iterator stands before the first match, so it has to be advanced before it is used.
    // The increment also tells whether there was a match, so the loop visits both time elements
    // and passes over the window between them.
    while (++times)
        starts += times->getValue("start") + ";";
    EXPECT_EQ(starts, "12.5;3;");

    Xml::Iterator window = document.createIterator("window");
    // ASSERT, because the next line dereferences the iterator, which needs an element under it.
    ASSERT_TRUE(++window);
    window->setValue("width", 800);
    // Looks the element up again from the root, where window is the second child, to show that the
    // iterator changed the tree itself and not a copy. The number 800 is held as text.
    EXPECT_EQ(document.root.getChildren(1)->getTag().getValue("width"), "800");
}

TEST(XmlParser, ParsesFromAStringOrABufferAlike) {
    const std::string text = "<a><b v='1'/></a>";
    Xml::XmlParser fromString, fromBuffer;
    fromString.parse(text);
    fromBuffer.parse(text.c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(dump(fromString), dump(fromBuffer));
    // The length bounds the text, not a terminating zero.
    Xml::XmlParser shorter;
    // Ten bytes end at "<a><b v='1", just before the closing quote. The rest of a valid document
    // follows in memory, so a parser that read past its length would succeed and the expected
    // exception would not come.
    EXPECT_THROW(shorter.parse(text.c_str(), 10), Xml::XmlException);
}
