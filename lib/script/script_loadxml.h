#ifndef SCRIPT_LOADXML_H
#define SCRIPT_LOADXML_H

#include <string>

namespace Xml {
class IteratorConst;
}

namespace Script {

class Effect;
class ScriptEngine;
class Spline;
class Trigger;

// Reads a timeline script (root element "script") and appends its effects to an
// engine; keeps no state between calls. Malformed XML, and numbers that would hang
// the timeline, throw Xml::XmlException before anything is added; a script the
// timeline cannot hold gives false.
class LoadXML {
public:
    // More repetitions than any script plays; all of them may fall due in one frame.
    static constexpr int kMaxRepeat = 1000000;
    // The same for all the triggers of a timeline together, nested effects and
    // earlier scripts loaded into the same engine included: what one frame can fire.
    static constexpr long long kMaxRepetitions = 1000000;

    // False for a root other than "script" (engine unchanged) and for a spline
    // without keys (the top-level effects before the one holding it stay). Throws,
    // naming the effect or trigger and the attribute, for an effect end or a trigger
    // delay that is not finite (the timeline would never end, the trigger never
    // fire), for a start that is NaN and for a trigger repeat above kMaxRepeat; and
    // for a timeline whose triggers repeat more than kMaxRepetitions times in all.
    bool loadMem(const char* data, long size, ScriptEngine& engine);
    // False when the file cannot be read; a parse error names the file.
    bool load(const char* file, ScriptEngine& engine);

    bool loadEffect(Xml::IteratorConst& element, Effect* effect);
    bool loadTrigger(Xml::IteratorConst& element, Trigger* trigger);
    bool loadSpline(Xml::IteratorConst& element, Spline* spline);

    // What of a script's text the timeline does not hold, so that a save made from
    // the timeline would drop it (a comment, the XML declaration, an element or an
    // attribute this reader passes over, text): the first such thing described in
    // a few words, or "" when a save keeps everything. Text that does not parse is
    // described too, since none of it would survive.
    static std::string findUnread(const char* data, long size);
};

} // namespace Script

#endif
