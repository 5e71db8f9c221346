#ifndef SCRIPT_LOADXML_H
#define SCRIPT_LOADXML_H

namespace Xml {
class IteratorConst;
}

namespace Script {

class Effect;
class ScriptEngine;
class Spline;
class Trigger;

// Reads a timeline script (root element "script") and appends its effects to an
// engine; keeps no state between calls. Malformed XML throws Xml::XmlException
// before anything is added; a script the timeline cannot hold gives false.
class LoadXML {
public:
    // False for a root other than "script" (engine unchanged) and for a spline
    // without keys (the top-level effects before the one holding it stay).
    bool loadMem(const char* data, long size, ScriptEngine& engine);
    // False when the file cannot be read; a parse error names the file.
    bool load(const char* file, ScriptEngine& engine);

    bool loadEffect(Xml::IteratorConst& element, Effect* effect);
    bool loadTrigger(Xml::IteratorConst& element, Trigger* trigger);
    bool loadSpline(Xml::IteratorConst& element, Spline* spline);
};

} // namespace Script

#endif
