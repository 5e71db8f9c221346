// The overlay's ring: the hole is where the picture lets everything through,
// and the quads around it cover the rest of the screen once, each mapping the
// picture as the one full-screen quad does.
#include "overlayring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A square picture, transparent within radius (texture units) of its centre.
std::vector<unsigned char> holedPicture(int size, float radius) {
    std::vector<unsigned char> bgra(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float ds = (x + 0.5f) / size - 0.5f, dt = (y + 0.5f) / size - 0.5f;
            bgra[(static_cast<size_t>(y) * size + x) * 4 + 3] =
                std::sqrt(ds * ds + dt * dt) < radius ? 0 : 40;
        }
    return bgra;
}

double signedArea(const OverlayRing::Corner* c) {
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const OverlayRing::Corner& a = c[i];
        const OverlayRing::Corner& b = c[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

bool convex(const OverlayRing::Corner* c) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const OverlayRing::Corner &a = c[i], &b = c[(i + 1) % 4], &d = c[(i + 2) % 4];
        const double turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        (turn > 0 ? positive : negative) += turn != 0 ? 1 : 0;
    }
    return positive == 0 || negative == 0;
}

TEST(OverlayRing, TheHoleStaysTwoTexelDiagonalsInsideTheFirstOpaqueTexel) {
    const int size = 64;
    const float texel = 1.0f / size, margin = 2.0f * std::sqrt(2.0f) * texel;
    for (float radius : {0.1f, 0.3f}) {
        const std::vector<unsigned char> picture = holedPicture(size, radius);
        const float clear = OverlayRing::clearRadius(picture.data(), size, size);
        EXPECT_LT(clear, radius - margin + texel) << radius;
        EXPECT_GT(clear, radius - margin - texel) << radius;
    }
    // Nothing to leave out of an opaque picture, nor of one too small to filter.
    const std::vector<unsigned char> opaque = holedPicture(size, 0.0f);
    EXPECT_EQ(OverlayRing::clearRadius(opaque.data(), size, size), 0.0f);
    EXPECT_EQ(OverlayRing::clearRadius(opaque.data(), 1, 1), 0.0f);
    EXPECT_EQ(OverlayRing::clearRadius(nullptr, size, size), 0.0f);
    // A wholly transparent picture still keeps the ring inside the screen.
    const std::vector<unsigned char> clearPicture = holedPicture(size, 2.0f);
    EXPECT_LE(OverlayRing::clearRadius(clearPicture.data(), size, size), 0.5f);
}

TEST(OverlayRing, QuadsCoverTheScreenButTheHoleAndMapThePictureAsOneQuad) {
    const float radius = 0.27f;
    const std::vector<OverlayRing::Corner> ring = OverlayRing::quads(radius);
    ASSERT_EQ(ring.size(), 4u * OverlayRing::kSides);
    double covered = 0;
    for (size_t q = 0; q < ring.size(); q += 4) {
        EXPECT_TRUE(convex(&ring[q])) << q / 4;
        covered += std::fabs(signedArea(&ring[q]));
        for (int k = 0; k < 4; ++k) {
            const OverlayRing::Corner& c = ring[q + k];
            EXPECT_FLOAT_EQ(c.x, c.s * 2 - 1);
            EXPECT_FLOAT_EQ(c.y, 1 - c.t * 2);
            EXPECT_LE(std::fabs(c.x), 1.0f + 1e-6f);
            EXPECT_LE(std::fabs(c.y), 1.0f + 1e-6f);
        }
        // The two inner corners lie on the hole's circle.
        for (int k = 2; k < 4; ++k)
            EXPECT_NEAR(std::hypot(ring[q + k].s - 0.5f, ring[q + k].t - 0.5f), radius, 1e-5f);
    }
    // The screen is 2 x 2; the hole a regular polygon in the circle, scaled by 2 on each axis.
    const double pi = 3.14159265358979;
    const int n = OverlayRing::kSides;
    const double hole = 0.5 * n * std::sin(2 * pi / n) * (2 * radius) * (2 * radius);
    EXPECT_NEAR(covered, 4.0 - hole, 1e-4);

    const std::vector<OverlayRing::Corner> whole = OverlayRing::quads(0.0f);
    ASSERT_EQ(whole.size(), 4u);
    const float expected[4][4] = {{0, 0, -1, 1}, {1, 0, 1, 1}, {1, 1, 1, -1}, {0, 1, -1, -1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(whole[k].s, expected[k][0]);
        EXPECT_EQ(whole[k].t, expected[k][1]);
        EXPECT_EQ(whole[k].x, expected[k][2]);
        EXPECT_EQ(whole[k].y, expected[k][3]);
    }
}

} // namespace
