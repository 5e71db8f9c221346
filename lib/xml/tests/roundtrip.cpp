// Whatever the reader takes, the writer gives back as text that reads into the same
// tree: the seed documents of the fuzz target and the cases it once found.
#include "support_xml.h"
#include "xml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void expectRoundTrip(const std::string& name, const std::string& text) {
    Xml::XmlParser first;
    ASSERT_NO_THROW(first.parse(text)) << name;
    std::string written = XmlTest::written(first);
    Xml::XmlParser second;
    try {
        second.parse(written);
    } catch (const Xml::XmlException& e) {
        ADD_FAILURE() << name << ": " << e.what() << "\n" << written;
        return;
    }
    EXPECT_EQ(XmlTest::dump(second), XmlTest::dump(first)) << name << "\n" << written;
}

} // namespace

TEST(XmlRoundTrip, SeedDocuments) {
    for (const char* file : {"script.xml", "config.xml", "scene.xml", "crlf.xml"}) {
        std::string text = readFile(std::string(YD_SOURCE_DIR) + "/lib/xml/tests/corpus_xml/" + file);
        ASSERT_FALSE(text.empty()) << file;
        expectRoundTrip(file, text);
    }
}

TEST(XmlRoundTrip, FoundCases) {
    const char* const cases[] = {
        "<><></></>",                        // a nameless empty element is no end tag
        "<a><a></a></a>",                    // a childless child named like its parent
        "<a><!x \"y z\" \"\" w></a>",        // exclamation values that are not single words
        "<a><! 'nameless'></a>",             // and a nameless one
        "<a><!k 'say \"hi\"'></a>",          // a double quote in an exclamation value
        "<a v='\"' w=\"'\"><b u='\"'/></a>", // a double quote in attribute values
        "<s><//e=></s>",                     // a nameless empty element with a named attribute
        "<s>< =\"x\" e='y'></></s>",         // a nameless element whose first attribute is nameless
    };
    for (const char* text : cases)
        expectRoundTrip(text, text);
}

TEST(XmlRoundTrip, TextBodiesGrowByTheLayoutOnly) {
    Xml::XmlParser first;
    first.parse(readFile(std::string(YD_SOURCE_DIR) + "/lib/xml/tests/corpus_xml/odd.xml"));
    Xml::XmlParser second;
    second.parse(XmlTest::written(first));
    const Xml::XmlTag& before = first.root.getChildren(1)->getTag();
    const Xml::XmlTag& after = second.root.getChildren(1)->getTag();
    ASSERT_EQ(before.type, Xml::XmlTag::TEXT);
    EXPECT_EQ(before.getValue("content"), "text    with tab\n");
    EXPECT_EQ(after.getValue("content"), "text    with tab\n\n    ");
}
