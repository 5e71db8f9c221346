#ifndef BENCH_REFERENCE_H
#define BENCH_REFERENCE_H

// The frame the benchmarks hold the demo's frames against, drawn in the same
// run so that the machine's load divides out of the ratio.

#include "screen2d.h"

#include "tn_glinclude.h"

#include <cmath>
#include <vector>

namespace BenchReference {

// A textured quad over the whole window and, in front of it, a 25 x 20 grid of
// quads (1000 triangles) lit by one light and depth tested: a frame of a
// simple scene, drawn in the device's frame like the demo's.
class ReferenceFrame {
public:
    ReferenceFrame() : mTexture(0) {
        const int size = 256;
        std::vector<unsigned char> texels(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                unsigned char* t = &texels[(static_cast<size_t>(y) * size + x) * 4];
                t[0] = static_cast<unsigned char>(x);
                t[1] = static_cast<unsigned char>(y);
                t[2] = static_cast<unsigned char>(((x / 32) + (y / 32)) % 2 ? 200 : 60);
                t[3] = 255;
            }
        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);

        const int columns = 25, rows = 20;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const float x0 = -1.0f + 2.0f * i / columns, x1 = -1.0f + 2.0f * (i + 1) / columns;
                const float y0 = -0.75f + 1.5f * j / rows, y1 = -0.75f + 1.5f * (j + 1) / rows;
                addVertex(x0, y0);
                addVertex(x1, y0);
                addVertex(x1, y1);
                addVertex(x0, y0);
                addVertex(x1, y1);
                addVertex(x0, y1);
            }
    }
    ~ReferenceFrame() { glDeleteTextures(1, &mTexture); }
    ReferenceFrame(const ReferenceFrame&) = delete;
    ReferenceFrame& operator=(const ReferenceFrame&) = delete;

    void draw() const {
        Screen2D::begin();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glColor4f(1, 1, 1, 1);
        Screen2D::drawTexturedQuad();
        glDisable(GL_TEXTURE_2D);
        Screen2D::end();

        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float position[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glTranslatef(0, 0, -1.9f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, mPositions.data());
        glNormalPointer(GL_FLOAT, 0, mNormals.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mPositions.size() / 3));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

private:
    // A gently waved sheet, so that the light falls differently on every quad.
    void addVertex(float x, float y) {
        const float z = 0.08f * std::sin(x * 7.0f) * std::cos(y * 5.0f);
        mPositions.insert(mPositions.end(), {x, y, z});
        const float nx = -0.56f * std::cos(x * 7.0f) * std::cos(y * 5.0f);
        const float ny = 0.4f * std::sin(x * 7.0f) * std::sin(y * 5.0f);
        const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
        mNormals.insert(mNormals.end(), {nx / length, ny / length, 1.0f / length});
    }

    GLuint mTexture;
    std::vector<float> mPositions;
    std::vector<float> mNormals;
};

} // namespace BenchReference

#endif
