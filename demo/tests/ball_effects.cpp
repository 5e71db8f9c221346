#include "ball.h"
#include "preball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using dovik64k::Point3D;

struct TexelCase {
    int row, column;
    int value;
};
// Distance d from the centre texel 16 is d x 16 texels.
const TexelCase kTexels[] = {
    {16, 16, 255}, {16, 20, 212}, {12, 16, 212}, {16, 24, 109}, {8, 16, 109}, {16, 28, 38}, {4, 16, 38},
    {16, 0, 0},    {0, 16, 0},    {0, 0, 5},     {0, 1, 1},     {1, 0, 1},    {0, 31, 1},   {31, 0, 1},
};

TEST(Ball, SpriteTexels) {
    for (const TexelCase& c : kTexels)
        EXPECT_EQ(c.value, Ball::spriteTexel(c.row, c.column)) << c.row << ", " << c.column;
    // Every other texel at distance 1 or more is 0.
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            // These five texels are the farthest from the centre: (0, 0) at about 22.6 texels and
            // the other four at about 21.9. The table above expects 5 and 1 there, while (1, 1),
            // at about 21.2, is already 0.
            const bool corner = (i == 0 && (j == 0 || j == 1 || j == 31)) || (j == 0 && (i == 1 || i == 31));
            if (!corner && std::hypot(i - 16, j - 16) >= 16.0) {
                EXPECT_EQ(0, Ball::spriteTexel(i, j)) << i << ", " << j;
            }
        }
}

// The sphere closes deltaTime / 1000 x speed of the way each frame, but never
// more than the whole way: a stalled frame or a large speed must not overshoot.
TEST(Ball, TheApproachNeverPassesTheTarget) {
    // 0.05 / 1000 x 1000 is 0.05 of the way. The last two cases would come to 2 and 20000 and are
    // held at 1.
    EXPECT_FLOAT_EQ(0.05f, Ball::approachFactor(0.05f, 1000.0f));
    EXPECT_FLOAT_EQ(0.0f, Ball::approachFactor(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, Ball::approachFactor(2.0f, 1000.0f));
    EXPECT_FLOAT_EQ(1.0f, Ball::approachFactor(0.02f, 1e9f));

    Ball ball;
    // At speed 1000 the factor equals deltaTime, so 0.25 moves the sphere from 10 to 10 - 0.25 x
    // 10 = 7.5.
    ball.executeTrigger(0, "speed", "1000");
    ball.approach(0.25f);
    EXPECT_TRUE(ball.position == Point3D(7.5f, 0, 0)) << "a quarter of the way";
    ball.approach(0.0f);
    ball.approach(-1.0f);
    EXPECT_TRUE(ball.position == Point3D(7.5f, 0, 0)) << "no step while paused or after a seek back";
    ball.executeTrigger(0, "speed", "4000");
    ball.approach(0.5f);
    EXPECT_TRUE(ball.position == ball.target) << "twice the way would swing past to -7.5";
    ball.approach(0.5f);
    EXPECT_TRUE(ball.position == ball.target);
}

// A negative speed used to fling the sphere out to infinity and beyond (inf -
// inf), after which no "move" could find a target and the frame never ended.
TEST(Ball, NoSpeedFlingsTheSphereAwayAndMoveEndsFromAnyPosition) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(0.0f, Ball::approachFactor(0.25f, -1000.0f));
    EXPECT_EQ(0.0f, Ball::approachFactor(0.25f, -inf));
    EXPECT_EQ(0.0f, Ball::approachFactor(0.25f, nan));
    EXPECT_EQ(1.0f, Ball::approachFactor(0.25f, inf));

    // A hostile speed for a while, then an ordinary one, then a move.
    for (const char* speed : {"-1e39", "-inf", "-1e30", "nan", "1e39"}) {
        Ball ball;
        ball.executeTrigger(0, "speed", speed);
        for (int frame = 0; frame < 40; ++frame)
            ball.approach(0.25f);
        ball.executeTrigger(0, "speed", "1500");
        ball.approach(0.25f);
        const Point3D& p = ball.position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << speed;
        ball.executeTrigger(0, "move", "");
    }

    std::srand(3);
    for (const Point3D& p : {Point3D(nan, 0, 0), Point3D(inf, -inf, 0), Point3D(1e30f, 0, 0)}) {
        const Point3D t = Ball::pickTarget(p);
        EXPECT_TRUE(std::fabs(t.x) <= 4.0f && std::fabs(t.y) <= 4.0f && std::fabs(t.z) <= 8.0f);
    }
}

struct LimitCase {
    const char* name;
    const char* value;
    int count, layers;
};
const LimitCase kLimits[] = {
    {"count", "10000", 10000, 40},
    {"count", "10001", Ball::kMostSprites, 40},
    {"count", "99999999999", Ball::kMostSprites, 40}, // read as INT_MAX
    {"count", "-5", -5, 40},                          // no sprites
    {"layers", "1000", 10, 1000},
    {"layers", "1001", 10, Ball::kMostLayers},
    {"layers", "99999999999", 10, Ball::kMostLayers},
};

TEST(Ball, CountAndLayersPlayAtMostTheirLimits) {
    for (const LimitCase& c : kLimits) {
        Ball ball;
        ball.executeTrigger(0, c.name, c.value);
        EXPECT_EQ(c.count, ball.count) << c.name << " " << c.value;
        EXPECT_EQ(c.layers, ball.layers) << c.name << " " << c.value;
    }
}

TEST(Ball, ResetPutsTheSphereRightOfThePicture) {
    Ball ball;
    EXPECT_TRUE(ball.position == Point3D(10, 0, 0));
    EXPECT_TRUE(ball.target == Point3D(0, 0, 0));
    ball.position.set(1, 2, 3);
    ball.target.set(4, 5, 6);
    ball.resetTriggers();
    EXPECT_TRUE(ball.position == Point3D(10, 0, 0));
    EXPECT_TRUE(ball.target == Point3D(0, 0, 0));
}

TEST(Ball, TriggersAndSplines) {
    Ball ball;
    EXPECT_EQ(24.0f, ball.size);
    EXPECT_EQ(0.0f, ball.speed);
    EXPECT_EQ(0.025f, ball.alphastep);
    EXPECT_EQ(0.035f, ball.step);
    EXPECT_EQ(10, ball.count);
    EXPECT_EQ(40, ball.layers);
    ball.executeTrigger(0, "speed", "2.5");
    // The fraction is cut off, not rounded: 12.9 gives 12 layers.
    ball.executeTrigger(0, "layers", "12.9");
    ball.executeTrigger(0, "count", "3");
    // Names are compared exactly, so this leaves count at 3, as "Size" below leaves size at 40.
    ball.executeTrigger(0, "Count", "30");
    // "alphastep" and "step" arrive in hundredths, so 5 becomes 0.05 and 10 becomes 0.1; "size" is
    // taken as it is.
    ball.updateSpline(0, "alphastep", 5.0f);
    ball.updateSpline(0, "step", 10.0f);
    ball.updateSpline(0, "size", 40.0f);
    ball.updateSpline(0, "Size", 1.0f);
    EXPECT_EQ(2.5f, ball.speed);
    EXPECT_EQ(12, ball.layers);
    EXPECT_EQ(3, ball.count);
    EXPECT_FLOAT_EQ(0.05f, ball.alphastep);
    EXPECT_FLOAT_EQ(0.1f, ball.step);
    EXPECT_EQ(40.0f, ball.size);
}

TEST(Ball, MovePicksATargetFromRandNeverWithinTwo) {
    // The first draw: x and y within 4, z within 8, in the order x, y, z.
    std::srand(77);
    // The factor is about 1 / 2^31, which brings a rand() of up to 2^31 - 1 into 0 to 1. A braced
    // list is evaluated from left to right, so r[0] holds the first draw.
    const float r[3] = {std::rand() * 4.656613e-10f, std::rand() * 4.656613e-10f,
                        std::rand() * 4.656613e-10f};
    std::srand(77);
    // Every possible target is more than 2 away from here, so the first draw is accepted and
    // exactly three numbers are used.
    const Point3D far(20, 20, 20);
    const Point3D first = Ball::pickTarget(far);
    EXPECT_FLOAT_EQ((2 * r[0] - 1) * 4, first.x);
    EXPECT_FLOAT_EQ((2 * r[1] - 1) * 4, first.y);
    EXPECT_FLOAT_EQ((2 * r[2] - 1) * 8, first.z);

    std::srand(5);
    // These positions lie inside the range of the targets, so some draws can fall within 2 of them
    // and have to be refused.
    const Point3D positions[] = {{0, 0, 0}, {1, -1, 2}, {3.5f, 3.5f, 7}, {0, 0, -1}};
    for (const Point3D& p : positions)
        for (int i = 0; i < 500; ++i) {
            const Point3D t = Ball::pickTarget(p);
            const Point3D d = t - p;
            // The squared distance is compared with 2 squared, which needs no square root.
            ASSERT_GT(d.x * d.x + d.y * d.y + d.z * d.z, 4.0f);
            ASSERT_LE(std::fabs(t.x), 4.0f);
            ASSERT_LE(std::fabs(t.y), 4.0f);
            ASSERT_LE(std::fabs(t.z), 8.0f);
        }

    Ball ball;
    std::srand(9);
    ball.executeTrigger(0, "move", "anything");
    // Seeding again replays the numbers the trigger used; (10, 0, 0) is where a new ball stands.
    std::srand(9);
    EXPECT_TRUE(ball.target == Ball::pickTarget(Point3D(10, 0, 0)));
}

// The sizes checked here fit g = 10 x progress - row x column / 40, held at 1 from above but not
// at 0 from below. The last tile, with 14 x 19 / 40 = 6.65, is therefore complete at progress
// 0.765.
TEST(PreBall, TilesGrowInAlongADiagonalWave) {
    // At progress 0 nothing shows: row 0 and column 0 have size 0, the rest a
    // negative size.
    for (int r = 0; r < PreBall::kRows; ++r)
        for (int c = 0; c < PreBall::kColumns; ++c) {
            const PreBall::Tile t = PreBall::tile(r, c, 0.0f);
            if (r == 0 || c == 0)
                EXPECT_EQ(0.0f, t.g) << r << ", " << c;
            else
                EXPECT_LT(t.g, 0.0f) << r << ", " << c;
        }
    EXPECT_EQ(1.0f, PreBall::tile(0, 19, 0.1f).g);
    EXPECT_EQ(1.0f, PreBall::tile(14, 0, 0.1f).g);
    EXPECT_LT(PreBall::tile(14, 19, 0.76f).g, 1.0f);
    EXPECT_NEAR(1.0f, PreBall::tile(14, 19, 0.765f).g, 1e-5f);
    EXPECT_EQ(1.0f, PreBall::tile(14, 19, 0.766f).g);

    // Complete tiles cover the square from -1 to 1 and the ball's first window.
    const PreBall::Tile first = PreBall::tile(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(-1.0f, first.x0);
    EXPECT_FLOAT_EQ(1.0f, first.y0);
    EXPECT_FLOAT_EQ(0.0f, first.s0);
    EXPECT_FLOAT_EQ(0.0f, first.t0);
    const PreBall::Tile last = PreBall::tile(14, 19, 1.0f);
    EXPECT_NEAR(1.0f, last.x0 + last.w, 1e-6f);
    EXPECT_NEAR(-1.0f, last.y0 - last.h, 1e-6f);
    // s0 and t0 mark the tile's first corner; the added terms are one tile's share of the window,
    // 0.353515625 / 20 and 0.896484375 / 15.
    EXPECT_NEAR(0.353515625f, last.s0 + 0.01767578f, 1e-6f);
    EXPECT_NEAR(0.896484375f, last.t0 + 0.05976563f, 1e-6f);

    // A growing tile's window lies (1 - g) / 10 further along t.
    const PreBall::Tile growing = PreBall::tile(10, 10, 0.5f); // g = 5 - 2.5
    EXPECT_FLOAT_EQ(1.0f, growing.g);
    const PreBall::Tile half = PreBall::tile(10, 10, 0.3f); // g = 0.5
    EXPECT_FLOAT_EQ(0.5f, half.g);
    // A complete tile is 2 / 20 = 0.1 wide, so at g = 0.5 it is 0.05. The window's shift, (1 -
    // 0.5) / 10, happens to be 0.05 as well.
    EXPECT_FLOAT_EQ(0.05f, half.w);
    EXPECT_FLOAT_EQ(0.896484375f * 10 / 15 + 0.05f, half.t0);
}

} // namespace
