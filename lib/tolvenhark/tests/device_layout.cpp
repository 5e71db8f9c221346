// The OpenGL device's arithmetic, apart from GL: overlay placement, the loading
// bar's filling, extension names and the screenshot's row order.
#include "tn_device_sdl3d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tolvenhark::DeviceSDL3D;

// Turns a GL coordinate from -1 to 1 into window pixels counted from the left or the bottom edge:
// -0.64 across 800 pixels gives 0.36 * 400 = 144.
float toPixel(float ndc, int size) {
    return (ndc + 1.0f) * static_cast<float>(size) / 2.0f;
}

TEST(OverlayLayout, EditingHudIsCentredOnePixelPerPixel) {
    // The quad reaches 512 / 800 = 0.64 and 512 / 600 = 0.8533 to either side of the centre. That
    // leaves margins of 144 pixels left and right and 44 above and below.
    const DeviceSDL3D::Quad quad = DeviceSDL3D::hudQuad(800, 600, 512, 512);
    EXPECT_FLOAT_EQ(quad.left, -0.64f);
    EXPECT_FLOAT_EQ(quad.right, 0.64f);
    EXPECT_NEAR(quad.bottom, -0.853333f, 1e-5);
    EXPECT_NEAR(quad.top, 0.853333f, 1e-5);
    EXPECT_FLOAT_EQ(toPixel(quad.left, 800), 144.0f);
    EXPECT_FLOAT_EQ(toPixel(quad.right, 800), 656.0f);
    EXPECT_NEAR(toPixel(quad.bottom, 600), 44.0f, 1e-3);
    EXPECT_NEAR(toPixel(quad.top, 600), 556.0f, 1e-3);
}

TEST(OverlayLayout, EditingHudTallerThanTheWindowFillsItsHeight) {
    // 512 rows don't fit in 400, so both sides shrink by 400 / 512 = 0.78125. The right edge
    // becomes 0.64 * 0.78125 = 0.5, which is pixel 600, and the left edge is pixel 200.
    const DeviceSDL3D::Quad quad = DeviceSDL3D::hudQuad(800, 400, 512, 512);
    EXPECT_FLOAT_EQ(quad.top, 1.0f);
    EXPECT_FLOAT_EQ(quad.bottom, -1.0f);
    EXPECT_FLOAT_EQ(quad.right, 0.64f * 400.0f / 512.0f);
    EXPECT_FLOAT_EQ(quad.left, -quad.right);
    // Proportions kept: 400 pixels wide, 400 high.
    EXPECT_NEAR(toPixel(quad.right, 800) - toPixel(quad.left, 800), 400.0f, 1e-3);
}

TEST(OverlayLayout, MiniHudSitsFivePixelsFromTheBottomRight) {
    // Across, the right edge is 800 - 5 = 795 and the left 795 - 64 = 731. Upwards from the
    // bottom, the quad runs from 5 to 5 + 32 = 37.
    const DeviceSDL3D::Quad quad = DeviceSDL3D::miniHudQuad(800, 600, 64, 32);
    EXPECT_NEAR(toPixel(quad.left, 800), 731.0f, 1e-3);
    EXPECT_NEAR(toPixel(quad.right, 800), 795.0f, 1e-3);
    EXPECT_NEAR(toPixel(quad.bottom, 600), 5.0f, 1e-3);
    EXPECT_NEAR(toPixel(quad.top, 600), 37.0f, 1e-3);
}

TEST(OverlayLayout, MiniHudHalvesTheWindowInIntegers) {
    // W2 = 801 / 2 = 400, so the quad ends slightly past the window's own half.
    const DeviceSDL3D::Quad quad = DeviceSDL3D::miniHudQuad(801, 601, 64, 32);
    // 796 / 400 - 1 = 0.99, where a half of 400.5 would give about 0.9875. The height is halved
    // the same way: 601 / 2 = 300.
    EXPECT_FLOAT_EQ(quad.right, (801.0f - 5.0f) / 400.0f - 1.0f);
    EXPECT_FLOAT_EQ(quad.bottom, 5.0f / 300.0f - 1.0f);
}

TEST(LoadingBar, FillingFollowsTheFraction) {
    struct Case {
        float delta;
        float top;
    };
    // The top rises by 4 units over the whole load, starting at -2.04: a quarter gives -2.04 + 1 =
    // -1.04.
    const Case cases[] = {{0.0f, -2.04f}, {0.5f, -0.04f}, {1.0f, 1.96f}, {0.25f, -1.04f}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeviceSDL3D::loadingBarFillTop(c.delta), c.top, 1e-6) << c.delta;
}

TEST(Extensions, WholeNamesOnly) {
    // A longer name that begins with the wanted one stands before it, so the search must go on
    // after a partial match instead of giving up.
    const char* list = "GL_ARB_multitexture GL_EXT_texture_env_add GL_ARB_vertex_buffer_object_rgb32 "
                       "GL_ARB_texture_cube_map GL_ARB_vertex_buffer_object";
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true},         // first
        {"GL_ARB_vertex_buffer_object", true}, // last, also the start of a longer name before it
        {"GL_ARB_texture_cube_map", true},     // middle
        {"GL_ARB_texture_cube", false},        // only the beginning of a name
        {"ARB_multitexture", false},           // only the end of a name
        {"GL_EXT_texture_env_add GL", false},  // spans two names
        {"", false},
        {"GL_ARB_multitexture ", false},
    };
    // A plain substring search would find each of the names expected to be absent; what rules them
    // out is that a match has to be one whole, non-empty word between spaces.
    for (const Case& c : cases)
        EXPECT_EQ(DeviceSDL3D::extensionListHas(list, c.name), c.found) << "'" << c.name << "'";
    // The same rule in its smallest form, with the match at the very end of the list. A null list
    // counts as one without names.
    EXPECT_TRUE(DeviceSDL3D::extensionListHas("GL_A_x GL_A", "GL_A"));
    EXPECT_FALSE(DeviceSDL3D::extensionListHas("GL_A_x GL_Ab", "GL_A"));
    EXPECT_FALSE(DeviceSDL3D::extensionListHas(nullptr, "GL_A"));
    EXPECT_FALSE(DeviceSDL3D::extensionListHas("", "GL_A"));
}

TEST(Screenshot, RowsAreMirroredAroundAnOddMiddle) {
    const int width = 3;
    // With 601 rows the middle one, row 300, maps to itself. 600 has no middle row, 1 leaves
    // nothing to swap and 2 needs a single swap.
    for (int height : {601, 600, 1, 2}) {
        std::vector<unsigned char> rows(static_cast<size_t>(width) * 4 * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 4; ++x)
                rows[static_cast<size_t>(y) * width * 4 + x] = static_cast<unsigned char>(y * 7 + x);
        // flipRows works in place, so the comparison needs a copy taken beforehand.
        const std::vector<unsigned char> original = rows;
        DeviceSDL3D::flipRows(rows.data(), width * 4, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 4; ++x)
                ASSERT_EQ(rows[static_cast<size_t>(y) * width * 4 + x],
                          original[static_cast<size_t>(height - 1 - y) * width * 4 + x])
                    << "height " << height << " row " << y;
    }
}

TEST(Screenshot, EveryPixelBecomesOpaque) {
    std::vector<unsigned char> pixels = {1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255};
    // The second argument counts pixels, not bytes: 3 for these 12. Alpha values of 0, 128 and 255
    // all end as 255, and the colour bytes stay as they were.
    DeviceSDL3D::setOpaque(pixels.data(), 3);
    const std::vector<unsigned char> expected = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    EXPECT_EQ(pixels, expected);
}

} // namespace
