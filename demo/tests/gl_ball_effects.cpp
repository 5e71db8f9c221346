#include "ball.h"
#include "preball.h"
#include "twister.h"

#include "support_effects.h"

#include "tn_glinclude.h"

#include <vector>

namespace {

using EffectTest::kOverSceneFrame;
using EffectTest::sameFrame;

class BallFrames : public EffectTest::EffectFrames {
protected:
    // The sprite pass clears to the clear colour in force: the skin's ground.
    static const int kRed = 30, kGreen = 40, kBlue = 90;

    // The sphere flown in from the right for `frames` frames of 1 / 10 s.
    void flyIn(Ball& ball, int frames, float duration, int red = kRed, int green = kGreen, int blue = kBlue) {
        for (int i = 1; i <= frames; ++i) {
            const float t = 0.1f * i;
            beginOverClear(red, green, blue);
            ball.update(t, 0.1f, t / duration);
            finish();
        }
    }

    AM::Image ballFrame(Ball& ball, float time, float progress, int red = kRed, int green = kGreen,
                        int blue = kBlue) {
        beginOverClear(red, green, blue);
        ball.update(time, 0.0f, progress);
        return finish();
    }

    AM::Image preballFrame(PreBall& preball, float progress) {
        beginOverClear(0, 0, 0);
        preball.update(progress * 4.0f, 0.0f, progress);
        return finish();
    }
};

TEST_F(BallFrames, TheSpriteTextureHoldsTheTable) {
    Ball ball;
    setUp(ball);
    glBindTexture(GL_TEXTURE_2D, ball.particle);
    std::vector<unsigned char> alpha(32 * 32);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            ASSERT_EQ(Ball::spriteTexel(i, j), alpha[i * 32 + j]) << i << ", " << j;
    ball.background.release();
}

TEST_F(BallFrames, FliesInFromTheRightOverThePanningPicture) {
    Ball ball;
    setUp(ball);
    EXPECT_TRUE(matches(ballFrame(ball, 0.0f, 0.0f), "ball_start")) << "at speed 0 the sphere waits outside";
    ball.executeTrigger(0, "speed", "2000");
    flyIn(ball, 3, 8.0f);
    EXPECT_TRUE(matches(ballFrame(ball, 0.3f, 0.3f / 8.0f), "ball_arriving"));
    flyIn(ball, 20, 8.0f);
    ball.executeTrigger(0, "layers", "10");
    EXPECT_TRUE(matches(ballFrame(ball, 5.0f, 0.9f), "ball_ten_shells"));
}

// Its sprite pass clears the frame twice: nothing drawn before it remains.
// (The state those effects leave still counts: a scene player may leave the
// front face clockwise, depending on the order of its last draw jobs.)
TEST_F(BallFrames, ErasesWhatWasDrawnBefore) {
    Ball ball;
    TwisterScene twister;
    setUp(ball);
    setUp(twister);
    ball.executeTrigger(0, "speed", "1000");
    flyIn(ball, 10, 8.0f);
    const AM::Image alone = ballFrame(ball, 2.0f, 0.25f);
    beginOverClear(kRed, kGreen, kBlue);
    twister.update(1.0f, 0.0f, 0.0f);
    ball.update(2.0f, 0.0f, 0.25f);
    EXPECT_TRUE(sameFrame(finish(), alone)) << "over the twister";

    ball.executeTrigger(0, "layers", "0"); // the solid sphere stays within the band
    beginOverScene("avgrund.xml", 13.0f);
    ball.update(2.0f, 0.0f, 0.25f);
    const AM::Image overScene = finish();
    // Above and below the picture's band only the clear colour (black) shows.
    const unsigned char* p = overScene->getData();
    for (int y : {0, 20, 579, 599})
        for (int x = 0; x < 800; x += 7)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(0, p[(static_cast<size_t>(y) * 800 + x) * 4 + c]) << x << ", " << y;
}

TEST_F(BallFrames, NoSpritesGiveAPlainSkin) {
    Ball ball;
    setUp(ball);
    ball.executeTrigger(0, "count", "0");
    ballFrame(ball, 1.0f, 0.0f, 51, 102, 153);
    glBindTexture(GL_TEXTURE_2D, ball.skin);
    std::vector<unsigned char> skin(128 * 128 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, skin.data());
    for (size_t i = 0; i < skin.size(); i += 3) {
        ASSERT_EQ(51, skin[i]) << i / 3;
        ASSERT_EQ(102, skin[i + 1]) << i / 3;
        ASSERT_EQ(153, skin[i + 2]) << i / 3;
    }
}

TEST_F(BallFrames, PreBallBuildsThePictureOutOfTiles) {
    PreBall preball;
    setUp(preball);
    beginOverClear(0, 0, 0);
    const AM::Image cleared = finish();
    EXPECT_TRUE(sameFrame(preballFrame(preball, 0.0f), cleared)) << "nothing shows at progress 0";
    EXPECT_TRUE(matches(preballFrame(preball, 0.2f), "preball_wave"));
    EXPECT_TRUE(matches(preballFrame(preball, 0.5f), "preball_late"));
    EXPECT_TRUE(matches(preballFrame(preball, 1.0f), "preball_end"));
    // The scene leaves face culling on, under which the tiles would all be hidden.
    beginOverScene("katedral.xml", 14.0f);
    glEnable(GL_CULL_FACE);
    preball.update(2.0f, 0.0f, 0.4f);
    EXPECT_TRUE(matches(finish(), "preball_over_katedral", kOverSceneFrame));
}

// One can follow the other: the finished pre-ball with its black bars is the
// ball's first background over black, and both share one texture.
TEST_F(BallFrames, PreBallEndsWhereTheBallBegins) {
    PreBall preball;
    Ball ball;
    setUp(preball);
    setUp(ball);
    EXPECT_EQ(preball.background.get(), ball.background.get());
    ball.executeTrigger(0, "layers", "0");
    const AM::Image end = preballFrame(preball, 1.0f);
    const AM::Image start = ballFrame(ball, 0.0f, 0.0f, 0, 0, 0);
    const TestSupport::Difference d = TestSupport::compareImages(end->getData(), start->getData(),
                                                                 end->getWidth(), end->getHeight(), nullptr);
    EXPECT_LT(d.meanDifference, 0.5) << "max " << d.maxDifference;
}

TEST_F(BallFrames, AMissingPanoramaFailsSetupNamingIt) {
    AM::ArchiveManager empty;
    empty.addArchive(std::string(YD_OUTPUT_DIR) + "/no_such_folder/");
    Ball ball;
    PreBall preball;
    for (Tolvenhark::Effect3D* effect :
         {static_cast<Tolvenhark::Effect3D*>(&ball), static_cast<Tolvenhark::Effect3D*>(&preball)}) {
        try {
            effect->setupInternal(&device(), &empty);
            ADD_FAILURE() << "set up without its picture";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("ballbg.jpg"), std::string::npos) << error.what();
        }
        EXPECT_FALSE(effect->isInitialised());
    }
}

using BallAfterContextLoss = EffectTest::EffectFramesLosingContext;

TEST_F(BallAfterContextLoss, SpritesAndSkinAreMadeAgain) {
    Ball ball;
    setUp(ball);
    loseContext();
    EXPECT_FALSE(glIsTexture(ball.particle));
    beginOverClear(30, 40, 90);
    ball.update(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(glIsTexture(ball.particle));
    EXPECT_TRUE(glIsTexture(ball.skin));
    EXPECT_TRUE(matches(finish(), "ball_start"));
}

} // namespace
