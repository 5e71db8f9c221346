#include "script_loadxml.h"

#include "script_assert.h"
#include "script_effect.h"
#include "script_numbers.h"
#include "script_script.h"
#include "script_spline.h"
#include "script_trigger.h"

#include "xml.h"

#include <climits>
#include <cstdio>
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
        if (got < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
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
    while (++element) {
        std::unique_ptr<Effect> effect(new Effect);
        if (!loadEffect(element, effect.get()))
            return false;
        engine.effects.push_back(effect.get());
        effect.release();
    }
    engine.init();
    return true;
}

bool LoadXML::load(const char* file, ScriptEngine& engine) {
    std::vector<char> bytes;
    if (!readWholeFile(file, bytes))
        return false;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    try {
        return loadMem(bytes.data(), static_cast<long>(bytes.size()), engine);
    } catch (const Xml::XmlException& e) {
        throw Xml::XmlException("'%s': %s", file, e.what());
    }
}

bool LoadXML::loadEffect(Xml::IteratorConst& element, Effect* effect) {
    effect->name = element->getValue("name");
    effect->enabled = element->getValue("state") != "off";
    effect->start = readFloat(element->getValue("start"));
    effect->end = readFloat(element->getValue("end"));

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
    const std::string& repeat = element->getValue("repeat");
    if (repeat.empty()) {
        trigger->repeat = 1;
        trigger->delay = 0.0f;
        return true;
    }
    trigger->repeat = readInt(repeat);
    const std::string& delay = element->getValue("delay");
    trigger->delay = readFloat(delay.empty() ? std::string("0.1") : delay);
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
    return !spline->keys.empty();
}

} // namespace Script
