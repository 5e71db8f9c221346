// Any bytes as a timeline script: loading either succeeds, refuses (false) or
// throws Xml::XmlException; whatever loaded must evaluate and save without harm.
#include "script.h"
#include "xml.h"

#include <cstddef>
#include <cstdint>

namespace {

class Sink : public Script::Callback {
public:
    void executeTrigger(float time, const std::string&, const std::string&) override { sum += time; }
    void updateSpline(float, const std::string&, float value) override { sum += value; }
    void update(float time, float deltaTime, float progress) override { sum += time + deltaTime + progress; }
    float sum = 0.0f;
};

// Binds every name and keeps repetitions few: a script may ask for billions of
// them in one frame, which is its right but no use to a fuzzer.
void prepare(Script::Effect* effect, Script::ScriptEngine& engine, Sink& sink) {
    engine.addCallback(effect->name, &sink);
    for (Script::Trigger* trigger : effect->triggers)
        if (trigger->repeat > 64)
            trigger->repeat = 64;
    for (Script::Effect* child : effect->children)
        prepare(child, engine, sink);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script::LoadXML::findUnread(reinterpret_cast<const char*>(data), static_cast<long>(size));
    Script::ScriptEngine engine;
    try {
        Script::LoadXML().loadMem(reinterpret_cast<const char*>(data), static_cast<long>(size), engine);
    } catch (const Xml::XmlException&) {
        if (!engine.effects.empty())
            __builtin_trap(); // a parse error must leave the engine as it was
        return 0;
    }
    Sink sink;
    for (Script::Effect* effect : engine.effects)
        prepare(effect, engine, sink);
    const float times[] = {0.0f, 0.5f, 1.0f, 3.0f, 2.0f, 10.0f, 1e6f};
    for (float t : times)
        engine.update(t);
    try {
        const std::string text = Script::SaveXML().saveMem(engine);
        Script::ScriptEngine again;
        if (!Script::LoadXML().loadMem(text.data(), static_cast<long>(text.size()), again))
            __builtin_trap(); // what was saved must load
        if (Script::SaveXML().saveMem(again) != text)
            __builtin_trap(); // and save the same
        if (!Script::LoadXML::findUnread(text.data(), static_cast<long>(text.size())).empty())
            __builtin_trap(); // and hold nothing a save would drop
    } catch (const Xml::XmlException&) {
        // A name or value the writer cannot hold (both quote kinds, a line feed).
    }
    return 0;
}
