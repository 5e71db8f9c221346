#ifndef SCRIPT_SAVEXML_H
#define SCRIPT_SAVEXML_H

#include <string>

namespace Xml {
class Iterator;
}

namespace Script {

class Effect;
class ScriptEngine;
class Spline;
class Trigger;

// Writes a timeline back as a script the loader reads into the same model: tab
// indentation, no declaration, floats as "%.25g" so each reads back bit for bit.
// Keeps no state between calls and never changes the engine.
class SaveXML {
public:
    // Throws Xml::XmlException for a text the XML writer cannot hold (a value with
    // a line feed, or with both kinds of quote).
    std::string saveMem(ScriptEngine& engine);
    // Replaces file only once the whole text is on disk; false (the previous file
    // left whole) when the text cannot be made, written or put in place.
    bool save(const char* file, ScriptEngine& engine);

    void saveEffect(Xml::Iterator& parent, Effect* effect);
    void saveTrigger(Xml::Iterator& parent, Trigger* trigger);
    void saveSpline(Xml::Iterator& parent, Spline* spline);
};

} // namespace Script

#endif
