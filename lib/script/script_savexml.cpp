/*
 * Writes an engine's timeline as XML that LoadXML can read back. The whole document is built and
 * turned into text in memory before any file is opened, so a failure while building it cannot
 * touch the saved script. Each effect's tag is added to its parent first, and the iterator this
 * returns receives its triggers, splines and nested effects in turn.
 */
#include "script_savexml.h"

#include "script_effect.h"
#include "script_script.h"
#include "script_spline.h"
#include "script_trigger.h"

#include "xml.h"

#include <cstdio>
#include <exception>

namespace Script {

namespace {

// Writes text to a temporary file beside target and renames it over the target,
// so that a failure at any step leaves the previous file as it was.
bool replaceFile(const char* target, const std::string& text) {
    // Placing the temporary file beside the target keeps both in one directory, so the rename does
    // not have to cross file systems.
    const std::string temporary = std::string(target) + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands to the left of && here and in the next line so that it runs even after a
    // failed write; otherwise the file could stay open. A full disk may show up only at this
    // point, when buffered data goes out.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // Here ok comes first, so an incomplete temporary file never replaces the target.
    ok = ok && std::rename(temporary.c_str(), target) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace

std::string SaveXML::saveMem(ScriptEngine& engine) {
    Xml::XmlParser document;
    Xml::Iterator root = document.createIterator("");
    root.getRoot().setName("script");
    for (Effect* effect : engine.effects)
        saveEffect(root, effect);
    std::string text;
    document.write(text, "\t");
    return text;
}

bool SaveXML::save(const char* file, ScriptEngine& engine) {
    std::string text;
    try {
        text = saveMem(engine);
    } catch (const std::exception& e) {
        std::printf("[Script] Could not save '%s': %s\n", file, e.what());
        return false;
    }
    if (!replaceFile(file, text)) {
        std::printf("[Script] Could not write '%s'\n", file);
        return false;
    }
    return true;
}

void SaveXML::saveEffect(Xml::Iterator& parent, Effect* effect) {
    Xml::XmlTag tag = Xml::XmlTag::closedElement("effect");
    tag.setValue("name", effect->name);
    // Only the disabled state is written, since LoadXML takes a missing state as enabled.
    if (!effect->enabled)
        tag.setValue("state", std::string("off"));
    tag.setValue("start", static_cast<double>(effect->start));
    tag.setValue("end", static_cast<double>(effect->end));
    Xml::Iterator children = parent.addChild(tag);
    for (Trigger* trigger : effect->triggers)
        saveTrigger(children, trigger);
    for (Spline* spline : effect->splines)
        saveSpline(children, spline);
    for (Effect* child : effect->children)
        saveEffect(children, child);
}

void SaveXML::saveTrigger(Xml::Iterator& parent, Trigger* trigger) {
    Xml::XmlTag tag = Xml::XmlTag::closedElement("trigger");
    tag.setValue("start", static_cast<double>(trigger->start));
    tag.setValue("name", trigger->name);
    tag.setValue("value", trigger->value);
    // Only the default single shot may go without them: a trigger that never fires
    // (repeat 0 or less) must not read back as one that fires once.
    if (trigger->repeat != 1) {
        tag.setValue("repeat", trigger->repeat);
        tag.setValue("delay", static_cast<double>(trigger->delay));
    }
    parent.addChild(tag);
}

void SaveXML::saveSpline(Xml::Iterator& parent, Spline* spline) {
    Xml::XmlTag tag = Xml::XmlTag::closedElement("spline");
    tag.setValue("name", spline->name);
    tag.setValue("type", spline->type);
    // The scales are written even when they are 0, because LoadXML reads a missing scale as 1.
    tag.setValue("timescale", static_cast<double>(spline->timescale));
    tag.setValue("timeoffset", static_cast<double>(spline->timeoffset));
    tag.setValue("valuescale", static_cast<double>(spline->valuescale));
    tag.setValue("valueoffset", static_cast<double>(spline->valueoffset));
    Xml::Iterator keys = parent.addChild(tag);
    for (const Spline::Key* key : spline->keys) {
        Xml::XmlTag keyTag = Xml::XmlTag::closedElement("key");
        keyTag.setValue("time", static_cast<double>(key->time));
        keyTag.setValue("value", static_cast<double>(key->value));
        keys.addChild(keyTag);
    }
}

} // namespace Script
