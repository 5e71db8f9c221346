#include "script_loadxml.h"

#include "script_assert.h"
#include "script_effect.h"
#include "script_numbers.h"
#include "script_script.h"
#include "script_spline.h"
#include "script_trigger.h"

#include "xml.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Script {

namespace {

// A scale that is absent means "unscaled"; an explicit "0" is kept.
float readScale(const std::string& text) {
    return text.empty() ? 1.0f : readFloat(text);
}

bool readWholeFile(const char* file, std::vector<char>& bytes) {
    std::FILE* f = std::fopen(file, "rb");
    if (!f)
        return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means either the end of the file or an error, and ferror tells them apart.
        // A file of exactly 65536 bytes needs a second read, which returns 0.
        if (got < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

// The attributes the reader takes from each element, and the elements it takes
// inside it; everything else in a script is passed over.
struct Known {
    const char* element;
    std::vector<const char*> attributes;
    std::vector<const char*> children;
};

// This table must stay in step with the load functions below. An attribute read there but absent
// here would be reported as lost, and one listed here but not read would be lost without a report.
const Known kKnown[] = {
    {"script", {}, {"effect"}},
    {"effect", {"name", "state", "start", "end"}, {"trigger", "spline", "effect"}},
    {"trigger", {"start", "name", "value", "repeat", "delay"}, {}},
    {"spline", {"name", "type", "timescale", "timeoffset", "valuescale", "valueoffset"}, {"key"}},
    {"key", {"time", "value"}, {}},
};

bool listed(const std::vector<const char*>& names, const std::string& name) {
    for (const char* known : names)
        if (name == known)
            return true;
    return false;
}

const Known& knownOf(const std::string& element) {
    for (const Known& known : kKnown)
        if (element == known.element)
            return known;
    // The string literal is a non-null pointer, so its negation is false and this stops the
    // program. It is not reached as long as findUnread checks the root's name first and every
    // child name in the table has an entry of its own.
    SCRIPT_ASSERT(!"an element the reader reads is listed");
    return kKnown[0];
}

std::string describeTag(const Xml::XmlTag& tag) {
    switch (tag.type) {
    case Xml::XmlTag::COMMENT:
        return "a comment";
    case Xml::XmlTag::SPECIAL_QUESTION:
        return tag.name == "xml" ? "the XML declaration" : "a '<?" + tag.name + "' instruction";
    case Xml::XmlTag::SPECIAL_EXCLAIM:
        return "a '<!...>' declaration";
    case Xml::XmlTag::TEXT:
        return "text";
    default:
        return "the element '" + tag.name + "'";
    }
}

std::string findUnreadIn(const Xml::XmlNode& node) {
    const Known& known = knownOf(node.tag.name);
    for (const Xml::XmlTag::Argument& argument : node.tag.arguments)
        if (!listed(known.attributes, argument.name))
            return "the attribute '" + argument.name + "' of '" + node.tag.name + "'";
    for (const Xml::XmlNode* child : node.children) {
        if (child->tag.type != Xml::XmlTag::ELEMENT || !listed(known.children, child->tag.name))
            return describeTag(child->tag) + " in '" + node.tag.name + "'";
        // The search goes depth first and stops at the first finding, so an empty string from a
        // child means that its whole subtree is read.
        const std::string inside = findUnreadIn(*child);
        if (!inside.empty())
            return inside;
    }
    return std::string();
}

// The reader keeps only the "<?xml" declaration of what comes before the root and
// stops at the root's end tag: what stands around the root is looked at here.
std::string findUnreadAroundRoot(const char* data, long size) {
    Xml::BufferReader reader(data, static_cast<uint32_t>(size));
    Xml::XmlTag first;
    first.parse(reader);
    if (first.type != Xml::XmlTag::ELEMENT)
        return describeTag(first) + " before the script";
    std::string tail(data, static_cast<size_t>(size));
    tail.erase(tail.find_last_not_of(" \t\r\n") + 1);
    // The last '<' of the trimmed text must open the root's end tag. Whitespace is dropped before
    // comparing, so "</script >" still matches, while "</script><!-- x -->" yields "<!--x-->" and
    // is reported.
    const size_t last = tail.rfind('<');
    std::string endTag;
    for (size_t i = last; i < tail.size(); ++i)
        if (!Xml::BufferReader::isWhitespace(tail[i]))
            endTag += tail[i];
    if (endTag != "</script>")
        return "something after the end of the script";
    return std::string();
}

// Refusals name the element by its kind and name, the attribute and its text.
void refuse(const char* kind, const Xml::IteratorConst& element, const char* attribute, const char* what) {
    throw Xml::XmlException("Script::LoadXML; The %s '%s' has the %s '%s', which is not %s", kind,
                            element->getValue("name").c_str(), attribute,
                            element->getValue(attribute).c_str(), what);
}

void requireFinite(float value, const char* kind, const Xml::IteratorConst& element, const char* attribute) {
    if (!std::isfinite(value))
        refuse(kind, element, attribute, "a finite number");
}

// For times where an infinity still acts as a very large number would, and only
// a NaN (which no comparison ever passes) is broken.
void requireNumber(float value, const char* kind, const Xml::IteratorConst& element, const char* attribute) {
    if (std::isnan(value))
        refuse(kind, element, attribute, "a number");
}

// Every repetition of the timeline can fall due in one frame, after a seek back
// or a jump far ahead, so the bound holds for the timeline as a whole: for what
// the engine held before this script as well.
void requireRepetitionsWithinBound(const ScriptEngine& engine, long long before) {
    const long long all = engine.repetitions();
    if (all <= LoadXML::kMaxRepetitions)
        return;
    if (before == 0)
        throw Xml::XmlException("Script::LoadXML; The script's triggers repeat %lld times in all, above the "
                                "limit of %lld for a timeline",
                                all, LoadXML::kMaxRepetitions);
    throw Xml::XmlException("Script::LoadXML; The script's triggers repeat %lld times, %lld in all with the "
                            "timeline it joins, above the limit of %lld for a timeline",
                            all - before, all, LoadXML::kMaxRepetitions);
}

} // namespace

bool LoadXML::loadMem(const char* data, long size, ScriptEngine& engine) {
    if (size < 0 || size > INT_MAX)
        throw Xml::XmlException("Script::LoadXML::loadMem; Invalid length %ld!", size);
    SCRIPT_ASSERT(data != nullptr || size == 0);
    Xml::XmlParser parser;
    parser.parse(data, static_cast<int>(size));

    const Xml::XmlParser& document = parser;
    Xml::IteratorConst element = document.createIterator("effect");
    if (element.getRoot().name != "script")
        return false;
    const size_t before = engine.effects.size();
    const long long repetitionsBefore = engine.repetitions();
    bool whole = true;
    try {
        while (whole && ++element) {
            std::unique_ptr<Effect> effect(new Effect);
            whole = loadEffect(element, effect.get());
            if (whole) {
                engine.effects.push_back(effect.get());
                effect.release();
            }
        }
        // What a script that stopped at a keyless spline leaves stays in the timeline.
        requireRepetitionsWithinBound(engine, repetitionsBefore);
    } catch (...) {
        // A script refused for its numbers adds nothing, as a malformed one does.
        while (engine.effects.size() > before) {
            delete engine.effects.back();
            engine.effects.pop_back();
        }
        throw;
    }
    if (!whole)
        return false;
    engine.init();
    return true;
}

std::string LoadXML::findUnread(const char* data, long size) {
    if (size < 0 || size > INT_MAX)
        return "text too long to read";
    Xml::XmlParser document;
    try {
        document.parse(data, static_cast<int>(size));
        // This check must come before findUnreadIn, whose table lookup stops the program on an
        // unknown element name.
        if (document.root.tag.name != "script")
            return "a root element '" + document.root.tag.name + "' in place of 'script'";
        const std::string around = findUnreadAroundRoot(data, size);
        if (!around.empty())
            return around;
    } catch (const Xml::XmlException& error) {
        return std::string("text that does not read as XML (") + error.what() + ")";
    }
    return findUnreadIn(document.root);
}

bool LoadXML::load(const char* file, ScriptEngine& engine) {
    std::vector<char> bytes;
    if (!readWholeFile(file, bytes))
        return false;
    // Checked here so that an oversized file gives false instead of the exception loadMem throws
    // for such a length. It also keeps the cast to long in range where long has 32 bits.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    try {
        return loadMem(bytes.data(), static_cast<long>(bytes.size()), engine);
    } catch (const Xml::XmlException& e) {
        // Thrown anew only to put the file name in front; loadMem has already undone its additions
        // by then.
        throw Xml::XmlException("'%s': %s", file, e.what());
    }
}

bool LoadXML::loadEffect(Xml::IteratorConst& element, Effect* effect) {
    effect->name = element->getValue("name");
    effect->enabled = element->getValue("state") != "off";
    effect->start = readFloat(element->getValue("start"));
    effect->end = readFloat(element->getValue("end"));
    requireNumber(effect->start, "effect", element, "start");
    requireFinite(effect->end, "effect", element, "end");

    Xml::IteratorConst triggers = element.createIterator("trigger");
    while (++triggers) {
        std::unique_ptr<Trigger> trigger(new Trigger);
        loadTrigger(triggers, trigger.get());
        effect->triggers.push_back(trigger.get());
        trigger.release();
    }
    Xml::IteratorConst splines = element.createIterator("spline");
    while (++splines) {
        std::unique_ptr<Spline> spline(new Spline);
        if (!loadSpline(splines, spline.get()))
            return false;
        effect->splines.push_back(spline.get());
        spline.release();
    }
    Xml::IteratorConst children = element.createIterator("effect");
    while (++children) {
        std::unique_ptr<Effect> child(new Effect);
        if (!loadEffect(children, child.get()))
            return false;
        effect->children.push_back(child.get());
        child.release();
    }
    return true;
}

bool LoadXML::loadTrigger(Xml::IteratorConst& element, Trigger* trigger) {
    trigger->name = element->getValue("name");
    trigger->value = element->getValue("value");
    trigger->start = readFloat(element->getValue("start"));
    requireNumber(trigger->start, "trigger", element, "start");
    const std::string& repeat = element->getValue("repeat");
    if (repeat.empty()) {
        trigger->repeat = 1;
        trigger->delay = 0.0f;
        return true;
    }
    trigger->repeat = readInt(repeat);
    if (trigger->repeat > kMaxRepeat)
        throw Xml::XmlException("Script::LoadXML; The trigger '%s' has the repeat %s, above the limit of %d",
                                trigger->name.c_str(), repeat.c_str(), kMaxRepeat);
    const std::string& delay = element->getValue("delay");
    trigger->delay = readFloat(delay.empty() ? std::string("0.1") : delay);
    // Even the first repetition falls due at start + 0 x delay, which an infinity
    // turns into a NaN: the trigger would never fire at all.
    requireFinite(trigger->delay, "trigger", element, "delay");
    return true;
}

bool LoadXML::loadSpline(Xml::IteratorConst& element, Spline* spline) {
    spline->name = element->getValue("name");
    spline->type = element->getValue("type");
    spline->timescale = readScale(element->getValue("timescale"));
    spline->valuescale = readScale(element->getValue("valuescale"));
    spline->timeoffset = readFloat(element->getValue("timeoffset"));
    spline->valueoffset = readFloat(element->getValue("valueoffset"));

    Xml::IteratorConst keys = element.createIterator("key");
    while (++keys) {
        std::unique_ptr<Spline::Key> key(new Spline::Key);
        key->time = readFloat(keys->getValue("time"));
        key->value = readFloat(keys->getValue("value"));
        spline->keys.push_back(key.get());
        key.release();
    }
    spline->recalculate();
    // A spline without keys must not reach the timeline, where evaluating it would stop at an
    // assertion. The false result travels up through loadEffect to loadMem.
    return !spline->keys.empty();
}

} // namespace Script
