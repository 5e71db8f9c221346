// Parse, write, parse again: whatever the reader takes, the writer must give back
// as text that reads into the same tree. Text bodies are compared without the
// trailing spaces and line ends that the writer's layout adds to them.
#include "xml.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    fprintf(stderr, "fuzz_xml: %s\n%s\n", what, detail.c_str());
    abort();
}

std::string trimmedText(const std::string& content) {
    size_t end = content.find_last_not_of(" \n");
    return end == std::string::npos ? std::string() : content.substr(0, end + 1);
}

bool sameTag(const Xml::XmlTag& a, const Xml::XmlTag& b) {
    if (a.type != b.type || a.closed != b.closed || a.name != b.name ||
        a.arguments.size() != b.arguments.size())
        return false;
    for (size_t i = 0; i < a.arguments.size(); ++i) {
        const Xml::XmlTag::Argument& x = a.arguments[i];
        const Xml::XmlTag::Argument& y = b.arguments[i];
        if (x.name != y.name)
            return false;
        bool text = a.type == Xml::XmlTag::TEXT && x.name == "content";
        if (text ? trimmedText(x.value) != trimmedText(y.value) : x.value != y.value)
            return false;
    }
    return true;
}

bool sameNode(const Xml::XmlNode& a, const Xml::XmlNode& b) {
    if (!sameTag(a.getTag(), b.getTag()) || a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumChildren(); ++i) {
        if (a.getChildren(i)->parent != &a || !sameNode(*a.getChildren(i), *b.getChildren(i)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Xml::XmlParser first;
    try {
        first.parse(reinterpret_cast<const char*>(data), static_cast<int>(size));
    } catch (const Xml::XmlException&) {
        return 0;
    }

    std::string text;
    try {
        first.write(text, "\t");
    } catch (const Xml::XmlException& e) {
        fail("a parsed document could not be written:", e.what());
    }

    Xml::XmlParser second;
    try {
        second.parse(text);
    } catch (const Xml::XmlException& e) {
        fail("the written document does not parse again:", std::string(e.what()) + "\n" + text);
    }
    if (!sameTag(first.header, second.header) || !sameNode(first.root, second.root))
        fail("the written document reads into another tree:", text);

    // Walking and clearing a parsed tree is part of every reader's use.
    Xml::IteratorConst walk = static_cast<const Xml::XmlParser&>(second).createIterator("");
    while (++walk)
        (void)walk->getValue("name");
    second.clear();
    return 0;
}
