// An edit made the way a user makes it: keys sent through SDL's queue and the
// frame loop to the editing HUD, Ctrl+S, and the saved script read back.
#include "base_stage.h"

#include "tn_hud.h"

#include "script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using basetest::RecordingEffect;
using basetest::Stage;

namespace {

// "s0" is bound and drives the keys from its updates; "scene" is the one edited.
const char* const kScript = "<script>\n<effect name=\"s0\" start=\"0\" end=\"30\"/>\n"
                            "<effect name=\"scene\" start=\"1\" end=\"20\">\n"
                            "<spline name=\"zoom\" type=\"linear\">\n<key time=\"0\" value=\"0\"/>\n"
                            "<key time=\"4\" value=\"10\"/>\n<key time=\"8\" value=\"0\"/>\n</spline>\n"
                            "</effect>\n</script>\n";

// At most four key presses a frame: eight of the ten input entries, and room
// for the time update that the HUD gets after them.
struct Press {
    SDLKey key;
    SDLMod mod;
};

} // namespace

TEST(BaseEdit, KeysThroughTheFrameLoopEditTheTimelineAndCtrlSSavesIt) {
    Stage stage("edit");
    stage.file("script.xml", kScript);
    stage.config(
        "<demo>\n<window caption=\"edit\" width=\"64\" height=\"48\" type=\"software\"/>\n"
        "<music file=\"music.wav\"/>\n<script file=\"script.xml\"/>\n<time start=\"2.5\"/>\n</demo>\n");
    Tolvenhark::Base base;
    stage.addArchives(base);
    base.load("");
    RecordingEffect driver;
    base.addEffect("s0", &driver);

    const std::vector<std::vector<Press>> frames = {
        // Pause and show the HUD; then hold the time at the start position, 2.5.
        {{SDLK_SPACE, KMOD_NONE}, {SDLK_TAB, KMOD_NONE}},
        {{SDLK_p, KMOD_NONE}},
        // Select "scene" and type an x behind its name.
        {{SDLK_DOWN, KMOD_NONE}, {SDLK_n, KMOD_LCTRL}, {SDLK_x, KMOD_NONE}, {SDLK_RETURN, KMOD_NONE}},
        // A trigger at the current time, then edit mode on the spline's row.
        {{SDLK_F3, KMOD_LCTRL}, {SDLK_DOWN, KMOD_NONE}, {SDLK_DOWN, KMOD_NONE}, {SDLK_RETURN, KMOD_NONE}},
        // The middle key one pixel of time later and one unit higher.
        {{SDLK_RIGHT, KMOD_NONE}, {SDLK_RIGHT, KMOD_LCTRL}, {SDLK_UP, KMOD_LCTRL}, {SDLK_RETURN, KMOD_NONE}},
        {{SDLK_s, KMOD_LCTRL}, {SDLK_TAB, KMOD_NONE}, {SDLK_ESCAPE, KMOD_NONE}},
    };
    size_t frame = 0;
    driver.onUpdate = [&](RecordingEffect&) {
        if (frame == 2) {
            EXPECT_EQ(base.getHeldTime(), 2.5f);
            // The HUD hears the time once a HUD pixel of it has passed.
            SDL_Delay(static_cast<Uint32>(1000.0f * base.getHud()->getTimePerPixel()) + 20);
        }
        if (frame < frames.size())
            for (const Press& press : frames[frame])
                basetest::pushKey(press.key, press.mod);
        ++frame;
    };
    base.run();
    EXPECT_EQ(frame, frames.size() + 1) << "the frame after the last keys reads the Escape";

    Script::ScriptEngine expected;
    Script::addEffect(expected.effects, "s0", 0.0f, 30.0f);
    Script::Effect* scene = Script::addEffect(expected.effects, "scenex", 1.0f, 20.0f);
    Script::addTrigger(scene, "new", "", 2.5f - 1.0f);
    const float movedKey = 4.0f + base.getHud()->getTimePerPixel() / 1.0f;
    Script::addSpline(scene, "zoom", "linear", {{0.0f, 0.0f}, {movedKey, 11.0f}, {8.0f, 0.0f}});

    const std::string saved = basetest::readText(stage.root + "script.xml");
    Script::ScriptEngine reloaded;
    ASSERT_TRUE(Script::LoadXML().loadMem(saved.data(), static_cast<long>(saved.size()), reloaded)) << saved;
    EXPECT_EQ(Script::SaveXML().saveMem(reloaded), Script::SaveXML().saveMem(expected));
}
