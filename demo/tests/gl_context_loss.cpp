#include "ball.h"
#include "boolean.h"
#include "circle.h"
#include "crashscene.h"
#include "lines.h"
#include "particles.h"
#include "pixels.h"
#include "radialblur.h"
#include "render2texture.h"
#include "static.h"
#include "twister.h"

#include "support_effects.h"

#include "tn_glinclude.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Effects = std::vector<std::unique_ptr<Tolvenhark::Effect3D>>;

// The effects of a row in the order they are set up and drawn in a frame.
template <class... Effect> Effects make() {
    Effects effects;
    (effects.emplace_back(new Effect()), ...);
    return effects;
}

struct Trigger {
    int effect;
    const char* name;
    const char* value;
};

// Every effect that makes GL objects outside the texture manager (or holds a
// GLU quadric), drawn over a clear, alone or after what it reads.
struct RawNamesCase {
    const char* name;
    Effects (*make)();
    std::vector<Trigger> triggers; // given after setup
    // What it carries from frame to frame lives in its GL objects and goes
    // with the context: after the loss it draws as on its first frame.
    bool startsAgain;
};

const RawNamesCase kCases[] = {
    {"twister", make<TwisterScene>, {}, false},
    {"ball", make<Ball>, {{0, "speed", "1000"}, {0, "move", ""}, {0, "layers", "0"}}, false},
    {"blur over the twister", make<TwisterScene, RadialBlur>, {}, true},
    {"twister captured and crashed", make<TwisterScene, Render2Texture, CrashScene>, {}, false},
    {"lines", make<LinesScene>, {{0, "count", "40"}}, false},
    {"boolean read back by pixels", make<Boolean, Pixels>, {}, false},
    {"circle", make<Circle>, {}, false},
    {"particles", make<ParticlesScene>, {}, false},
    {"static", make<Static>, {}, false},
};

// Objects of others in the new context: the names the effects of a lost
// context knew are given out again, to these.
class OtherObjects {
public:
    static const int kCount = 64;

    OtherObjects() : mTextures(kCount), mLists(glGenLists(kCount)) {
        glGenTextures(kCount, mTextures.data());
        for (GLuint texture : mTextures)
            glBindTexture(GL_TEXTURE_2D, texture); // a name is a texture once bound
        glBindTexture(GL_TEXTURE_2D, 0);
        for (int i = 0; i < kCount; ++i) {
            glNewList(mLists + i, GL_COMPILE);
            glEndList();
        }
    }
    ~OtherObjects() {
        glDeleteTextures(kCount, mTextures.data());
        glDeleteLists(mLists, kCount);
    }
    OtherObjects(const OtherObjects&) = delete;
    OtherObjects& operator=(const OtherObjects&) = delete;

    // How many of them are gone.
    int deleted() const {
        int gone = 0;
        for (int i = 0; i < kCount; ++i)
            gone += (glIsTexture(mTextures[i]) ? 0 : 1) + (glIsList(mLists + i) ? 0 : 1);
        return gone;
    }

private:
    std::vector<GLuint> mTextures;
    GLuint mLists;
};

class RawNamesAfterContextLoss : public EffectTest::EffectFramesLosingContext {
protected:
    static const unsigned kSetupSeed = 7;
    static const unsigned kFrameSeed = 8;
    static constexpr float kBefore = 0.5f;
    static constexpr float kAfter = 1.0f;
    static constexpr float kStep = 0.5f;
    static constexpr float kProgress = 0.3f;

    Effects setUpCase(const RawNamesCase& c) {
        Effects effects = c.make();
        for (std::unique_ptr<Tolvenhark::Effect3D>& effect : effects)
            setUpSeeded(*effect, kSetupSeed);
        for (const Trigger& trigger : c.triggers)
            effects[trigger.effect]->executeTrigger(0.0f, trigger.name, trigger.value);
        return effects;
    }

    AM::Image frame(Effects& effects, float time) {
        beginOverClear(120, 100, 80);
        std::srand(kFrameSeed);
        for (std::unique_ptr<Tolvenhark::Effect3D>& effect : effects)
            effect->update(time, kStep, kProgress);
        return finish();
    }
};

// The frame after the loss is the one that effects set up afresh in the new
// context draw, byte for byte; and effects of the lost context, destroyed
// without drawing again, delete nothing of the new one.
TEST_F(RawNamesAfterContextLoss, EachEffectDrawsAsAFreshOneAndDeletesNothingOfTheNewContext) {
    beginOverClear(120, 100, 80);
    const AM::Image cleared = finish();
    for (const RawNamesCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh context, whose first names go to these effects: the objects
        // of others below then take the very names they knew (the renderer
        // gives no deleted name out again within one context).
        loseContext();
        Effects lost = setUpCase(c);
        Effects drawn = setUpCase(c);
        frame(drawn, kBefore);
        loseContext();
        {
            const OtherObjects others;
            lost.clear();
            EXPECT_EQ(0, others.deleted()) << "deleted by the destructors of the lost context's effects";
        }

        const AM::Image after = frame(drawn, kAfter);
        Effects fresh = setUpCase(c);
        if (!c.startsAgain)
            frame(fresh, kBefore);
        const AM::Image expected = frame(fresh, kAfter);
        EXPECT_FALSE(EffectTest::sameFrame(expected, cleared)) << "the effect draws nothing here";
        EXPECT_TRUE(EffectTest::sameFrame(after, expected));
    }
}

} // namespace
