// Writing the tree back as indented text.
#include "support_xml.h"
#include "xml.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using XmlTest::dump;
using XmlTest::written;

namespace {

// The output starts with a known text so that a refused write can be shown to leave the caller's
// string as it was, with no half-written document in it.
std::string writeError(const Xml::XmlParser& document) {
    std::string out = "untouched";
    try {
        document.write(out, "\t");
    } catch (const Xml::XmlException& e) {
        EXPECT_EQ(out, "untouched");
        return e.what();
    }
    return "(written)";
}

// A timeline as the script saver builds it: one iterator per level, children added in order.
void buildScript(Xml::XmlParser& document) {
    document.root.getTag().name = "script";
    // The iterator is fresh, so its addChild calls put the children into the root in call order.
    Xml::Iterator top = document.createIterator("");

    Xml::XmlTag intro = Xml::XmlTag::closedElement("effect");
    intro.setValue("name", "intro");
    intro.setValue("start", 0.0);
    intro.setValue("end", 12.5);
    // The tree keeps its own copy of a tag, so attributes are set before the tag is added. The
    // returned iterator adds below intro, which clears the closed flag there and makes the writer
    // give it an end tag.
    Xml::Iterator introChildren = top.addChild(intro);

    Xml::XmlTag trigger = Xml::XmlTag::closedElement("trigger");
    trigger.setValue("start", 1.5);
    trigger.setValue("name", "flash");
    trigger.setValue("value", "");
    trigger.setValue("repeat", 3);
    // Widening the float keeps its rounding error, which the golden text shows as a long fraction
    // instead of 0.1.
    trigger.setValue("delay", static_cast<double>(0.1f));
    introChildren.addChild(trigger);

    Xml::XmlTag spline = Xml::XmlTag::closedElement("spline");
    spline.setValue("name", "fade");
    spline.setValue("type", "smooth");
    spline.setValue("timescale", 1.0);
    spline.setValue("timeoffset", 0.0);
    spline.setValue("valuescale", 100.0);
    spline.setValue("valueoffset", -0.5);
    Xml::Iterator keys = introChildren.addChild(spline);
    // Gives the keys (0, 0) and (2, 1). The values are doubles, but whole numbers are written
    // without a decimal point.
    for (int i = 0; i < 2; ++i) {
        Xml::XmlTag key = Xml::XmlTag::closedElement("key");
        key.setValue("time", i * 2.0);
        key.setValue("value", i == 0 ? 0.0 : 1.0);
        keys.addChild(key);
    }

    Xml::XmlTag nested = Xml::XmlTag::closedElement("effect");
    nested.setValue("name", "stars");
    nested.setValue("state", "off");
    nested.setValue("start", 2.0);
    nested.setValue("end", 4.0);
    introChildren.addChild(nested);

    Xml::XmlTag outro = Xml::XmlTag::closedElement("effect");
    // The double quotes in this value make the writer put single quotes around it.
    outro.setValue("name", "say \"bye\"");
    outro.setValue("start", 12.5);
    outro.setValue("end", 20.0);
    top.addChild(outro);
}

// The comparison is exact, so this text also fixes the order of the attributes, which is the order
// of the setValue calls, and the closing line feed.
const char kScriptGolden[] = "<script>\n"
                             "\t<effect name=\"intro\" start=\"0\" end=\"12.5\">\n"
                             "\t\t<trigger start=\"1.5\" name=\"flash\" value=\"\" repeat=\"3\" "
                             "delay=\"0.1000000014901161193847656\"/>\n"
                             "\t\t<spline name=\"fade\" type=\"smooth\" timescale=\"1\" timeoffset=\"0\" "
                             "valuescale=\"100\" valueoffset=\"-0.5\">\n"
                             "\t\t\t<key time=\"0\" value=\"0\"/>\n"
                             "\t\t\t<key time=\"2\" value=\"1\"/>\n"
                             "\t\t</spline>\n"
                             "\t\t<effect name=\"stars\" state=\"off\" start=\"2\" end=\"4\"/>\n"
                             "\t</effect>\n"
                             "\t<effect name='say \"bye\"' start=\"12.5\" end=\"20\"/>\n"
                             "</script>\n";

} // namespace

TEST(XmlWriter, ScriptGolden) {
    Xml::XmlParser document;
    buildScript(document);
    EXPECT_EQ(written(document), kScriptGolden);

    // What the writer gives, the reader takes back unchanged.
    Xml::XmlParser reread;
    reread.parse(kScriptGolden);
    // The dump compares the trees with their closed flags, which equal text alone would not show
    // directly. Writing the reread tree again then proves that the text is stable.
    EXPECT_EQ(dump(reread), dump(document));
    EXPECT_EQ(written(reread), kScriptGolden);
}

TEST(XmlWriter, EveryKindOfTagWithHeaderAndOwnIndent) {
    Xml::XmlParser document;
    // The input differs from the output on purpose: single quotes become double ones, the
    // childless music pair becomes one empty tag, and the title's text gets a line of its own. The
    // value 1.50 stays as it is, since attribute values are kept as text.
    document.parse("<?xml version=\"1.0\"?><demo><!-- start --><?pi k='v'?><!DOCTYPE html>"
                   "<time start='1.50'/><music file=\"song.ogg\" mute=\"off\"></music>"
                   "<window caption=\"x\"><title>Demo</title></window></demo>");
    std::ostringstream out;
    document.write(out, "  ");
    EXPECT_EQ(out.str(), "<?xml version=\"1.0\"?>\n"
                         "\n"
                         "<demo>\n"
                         "  <!-- start -->\n"
                         "  <?pi k=\"v\"?>\n"
                         "  <!DOCTYPE html>\n"
                         "  <time start=\"1.50\"/>\n"
                         "  <music file=\"song.ogg\" mute=\"off\"/>\n"
                         "  <window caption=\"x\">\n"
                         "    <title>\n"
                         "      Demo\n"
                         "    </title>\n"
                         "  </window>\n"
                         "</demo>\n");
}

TEST(XmlWriter, SmallDocuments) {
    struct WriteCase {
        const char* text;
        const char* expected;
    };
    // The root is written as a start and an end tag even when it is empty, whereas a childless
    // element inside it, such as b, shrinks to one tag. Single quotes appear just where the value
    // holds a double quote.
    const WriteCase cases[] = {
        {"<a></a>", "<a>\n</a>\n"},
        {"<a><b></b><c x='1'>hi</c></a>", "<a>\n\t<b/>\n\t<c x=\"1\">\n\t\thi\n\t</c>\n</a>\n"},
        {"<?other x='1'?><a></a>", "<a>\n</a>\n"}, // only the xml declaration is kept
        {"<a><!DOCTYPE html PUBLIC \"x y\"></a>", "<a>\n\t<!DOCTYPE html PUBLIC \"x y\">\n</a>\n"},
        {"<a><!x [y] 'q'></a>", "<a>\n\t<!x \"\" y \"\"  \"q\">\n</a>\n"},
        {"<a><!k 'say \"hi\"'></a>", "<a>\n\t<!k 'say \"hi\"'>\n</a>\n"},
        {"<a v=\"it's\" w='\"'></a>", "<a v=\"it's\" w='\"'>\n</a>\n"},
        {"<a v=\"&amp;\"></a>", "<a v=\"&amp;\">\n</a>\n"},
        {"<><></></>", "<>\n\t<></>\n</>\n"}, // "</>" alone would end the parent
        {"<s><//e=x/></s>", "<s>\n\t<// e=\"x\">\n</s>\n"},
        {"<s>< =x></></s>", "<s>\n\t< =\"x\"></>\n</s>\n"},
    };
    for (const WriteCase& c : cases) {
        Xml::XmlParser document;
        document.parse(c.text);
        EXPECT_EQ(written(document), c.expected) << c.text;
    }
}

TEST(XmlWriter, TextAndEmptiedElementsRoundTripLossily) {
    // A text body keeps the line end and the next line's indent that the writer added.
    Xml::XmlParser document;
    document.parse("<a><t>hi</t></a>");
    Xml::XmlParser reread;
    reread.parse(written(document));
    // The writer puts hi on its own line, followed by a line feed and one tab before the end tag
    // of t. The reader gives that tab back as four spaces and counts it all as text, so repeated
    // saving makes a text body grow.
    EXPECT_EQ(reread.root.getChildren(0)->getChildren(0)->getTag().getValue("content"), "hi\n    ");

    // An element that lost its children is written as start and end tag and reads back closed.
    Xml::XmlParser built;
    built.root.getTag().name = "r";
    // addChild returns an iterator whose root is the new tag, so the flag can be cleared in place.
    // The writer goes by this flag and not by the number of children.
    built.root.addChild(Xml::XmlTag::closedElement("x"), -1).getRoot().closed = false;
    EXPECT_EQ(written(built), "<r>\n\t<x>\n\t</x>\n</r>\n");
}

TEST(XmlWriter, RefusesWhatWouldNotReadBack) {
    struct RefusalCase {
        const char* name;
        int type;
        const char* value;
        const char* expected;
    };
    // The type -1 is a marker of this table, not a kind of tag. It asks for a nameless element
    // that is written as a start tag, while the other rows give a closed tag named t.
    const RefusalCase cases[] = {
        {"both quote kinds", Xml::XmlTag::ELEMENT, "a\"b'c",
         "XmlTag::write; The value of 'v' holds both quote kinds!"},
        {"a line feed", Xml::XmlTag::ELEMENT, "a\nb", "XmlTag::write; The value of 'v' holds a line feed!"},
        {"both quote kinds in a declaration", Xml::XmlTag::SPECIAL_QUESTION, "\"'",
         "XmlTag::write; The value of 'v' holds both quote kinds!"},
        {"both quote kinds in an exclamation tag", Xml::XmlTag::SPECIAL_EXCLAIM, "\"'",
         "XmlTag::write; The value of 'v' holds both quote kinds!"},
        {"an unknown kind", 7, "x", "XmlTag::write; Unknown tagtype!"},
        {"a nameless start tag with a named attribute", -1, "x",
         "XmlTag::write; A nameless element cannot start with the attribute 'v'!"},
    };
    for (const RefusalCase& c : cases) {
        Xml::XmlParser document;
        document.root.getTag().name = "r";
        Xml::XmlTag tag = Xml::XmlTag::closedElement(c.type < 0 ? "" : "t");
        tag.type = c.type < 0 ? Xml::XmlTag::ELEMENT : c.type;
        // The last row needs an open tag, because its refusal concerns how a nameless start tag
        // may begin.
        tag.closed = c.type >= 0;
        tag.setValue("v", c.value);
        // The root itself is writable, so the refusal must come from the child, after the writer
        // has already dealt with the root's start tag.
        document.root.addChild(tag, -1);
        EXPECT_EQ(writeError(document), c.expected) << c.name;
    }
}

TEST(XmlWriter, RefusesNestingTheReaderWouldRefuse) {
    Xml::XmlParser document;
    document.root.getTag().name = "e";
    Xml::XmlNode* node = &document.root;
    // The root counts as depth 1 and the loop adds 255 elements, one below the other, so node ends
    // at depth 256, the deepest that may be open.
    for (int depth = 2; depth <= 256; ++depth) {
        node->addChild(Xml::XmlTag::closedElement("e"), -1);
        node = node->getChildren(0);
    }
    // The leaf is at depth 257 but closed, so it opens no further level and both the writer and
    // the reader accept it.
    node->addChild(Xml::XmlTag::closedElement("leaf"), -1); // an empty element below the deepest open one
    std::string text = written(document);
    Xml::XmlParser reread;
    reread.parse(text);
    EXPECT_EQ(written(reread), text);

    // A child clears the leaf's closed flag. The leaf now needs a start tag at depth 257, one over
    // the limit, and the write is refused.
    node->getChildren(0)->addChild(Xml::XmlTag::closedElement("e"), -1);
    EXPECT_EQ(writeError(document), "Xml: Elements nested deeper than 256!");
}
