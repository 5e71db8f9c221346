#include "clipbatch.h"
#include "stackmatrix.h"

#include "ts_gltest.h"
#include "ts_golden.h"

#include "tn_glinclude.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

typedef TestSupport::GLDeviceTest ClipBatchTest;

// A linear congruential step, whose unsigned overflow wraps by definition. Bits 8 to 23 are used,
// giving 0 to 1 with both ends included. The caller owns the state, so an extra or a missing call
// shifts all later values.
float unit(unsigned& state) {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
}

// One step of a matrix built the way the effects build theirs.
struct Step {
    char call; // 't'ranslate, 'x' / 'y' / 'z' rotate, 's'cale
    float a, b, c;
};

void applyGL(const Step& s) {
    switch (s.call) {
    case 't':
        glTranslatef(s.a, s.b, s.c);
        break;
    case 's':
        glScalef(s.a, s.b, s.c);
        break;
    default:
        // The comparisons become 1 or 0, which makes the axis a unit vector along x, y or z.
        glRotatef(s.a, s.call == 'x', s.call == 'y', s.call == 'z');
    }
}

// Has to mirror applyGL case by case, or the matrices would differ for reasons that have nothing
// to do with rounding.
void applyCPU(const Step& s, StackMatrix& m) {
    switch (s.call) {
    case 't':
        m.translate(s.a, s.b, s.c);
        break;
    case 's':
        m.scale(s.a, s.b, s.c);
        break;
    default:
        m.rotate(s.a, s.call == 'x', s.call == 'y', s.call == 'z');
    }
}

// The effects' chains of calls, with angles and places drawn at random.
std::vector<Step> randomChain(unsigned& state) {
    // The letters are step codes, run in this order up to the terminating zero. Braces evaluate
    // their elements from left to right, so the numbers drawn for a step fall in a fixed order.
    // Angles lie between -2000 and 2000 degrees, which takes in several full turns either way.
    const char calls[] = "txyzsxt";
    std::vector<Step> chain;
    for (const char* c = calls; *c; ++c)
        chain.push_back(Step{*c, 4000.0f * unit(state) - 2000.0f, 6.0f * unit(state) - 3.0f,
                             *c == 's' ? 3.0f * unit(state) : -40.0f * unit(state)});
    chain.push_back(Step{'z', 0.0f, 0, 0}); // no angle: the stack leaves the matrix alone
    return chain;
}

TEST_F(ClipBatchTest, TheStacksMatricesAreBuiltBitForBit) {
    unsigned state = 7;
    int differing = 0;
    for (int n = 0; n < 2000; ++n) {
        const std::vector<Step> chain = randomChain(state);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        StackMatrix m = StackMatrix::identity();
        for (const Step& s : chain) {
            applyGL(s);
            applyCPU(s, m);
        }
        // Both matrices are column-major, so the bytes can be compared directly. memcmp allows no
        // tolerance and even tells 0 from -0. Counting the differing chains, not stopping at the
        // first, shows how widespread a deviation is.
        float gl[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, gl);
        if (std::memcmp(gl, m.m, sizeof gl) != 0)
            ++differing;
    }
    EXPECT_EQ(0, differing) << "of 2000 chains";
}

// Quads on a perspective view, each on a matrix of its own, with a soft
// texture and colours of their own, some crossing the edge of the view and
// some beyond it: drawn one draw each, then batched.
class Speckled {
public:
    // Needs a current GL context, as does the destructor. The texture falls off with the squared
    // distance from its middle: 255 in the centre, 30 at a distance of 15, and clamped to 0 from
    // 16 on, so the quads have no hard edge.
    Speckled() {
        std::vector<unsigned char> texels(32 * 32 * 4);
        for (int i = 0; i < 32 * 32; ++i) {
            const int x = i % 32 - 16, y = i / 32 - 16;
            const int v = std::max(0, 255 - (x * x + y * y));
            for (int c = 0; c < 4; ++c)
                texels[i * 4 + c] = static_cast<unsigned char>(v);
        }
        glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        // The default minifying filter reads mipmaps. With level 0 alone the texture would be
        // incomplete and the quads would be drawn without it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    ~Speckled() { glDeleteTextures(1, &mTexture); }
    // A copy would hold the same texture name and delete it a second time.
    Speckled(const Speckled&) = delete;
    Speckled& operator=(const Speckled&) = delete;

    static constexpr int kQuads = 1500;

    // Both ways of drawing start here, so that the frames can differ only by how the quads are
    // submitted. The translation is the base under each quad's own matrix and has to be in place
    // before the batch begins.
    void beginState() const {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.3f, -0.2f, -3.0f);
    }

    struct Quad {
        float x, y, angle, half, colour[4];
    };
    // Takes seven numbers from the state per quad. Places reach 3 to either side and 2 up and
    // down, and half-sizes run from 0.02 to 0.22.
    static Quad quad(unsigned& state) {
        Quad q;
        q.x = 6.0f * unit(state) - 3.0f;
        q.y = 4.0f * unit(state) - 2.0f;
        q.angle = 720.0f * unit(state);
        q.half = 0.2f * unit(state) + 0.02f;
        q.colour[0] = unit(state);
        q.colour[1] = 0.22f;
        q.colour[2] = unit(state);
        q.colour[3] = 0.5f * unit(state);
        return q;
    }

    // Each quad's corners in the order a quad or a strip of two triangles
    // takes them.
    static void corners(ClipBatch::Shape shape, float h, ClipBatch::Corner (&c)[4]) {
        const ClipBatch::Corner quad[4] = {
            {-h, -h, 0, 0, 0}, {h, -h, 0, 1, 0}, {h, h, 0, 1, 1}, {-h, h, 0, 0, 1}};
        const int strip[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i)
            c[i] = quad[shape == ClipBatch::kStrips ? strip[i] : i];
    }

    void oneDrawEach(ClipBatch::Shape shape) const {
        beginState();
        unsigned state = 11;
        for (int n = 0; n < kQuads; ++n) {
            const Quad q = quad(state);
            ClipBatch::Corner c[4];
            corners(shape, q.half, c);
            glPushMatrix();
            glTranslatef(q.x, q.y, 0);
            glRotatef(q.angle, 0, 0, 1);
            glColor4fv(q.colour);
            glBegin(shape == ClipBatch::kStrips ? GL_TRIANGLE_STRIP : GL_QUADS);
            for (const ClipBatch::Corner& corner : c) {
                glTexCoord2f(corner.s, corner.t);
                glVertex3f(corner.x, corner.y, corner.z);
            }
            glEnd();
            glPopMatrix();
        }
    }

    void batched(ClipBatch& batch, ClipBatch::Shape shape) const {
        beginState();
        unsigned state = 11;
        batch.begin();
        for (int n = 0; n < kQuads; ++n) {
            const Quad q = quad(state);
            StackMatrix m = batch.modelview();
            m.translate(q.x, q.y, 0);
            m.rotate(q.angle, 0, 0, 1);
            ClipBatch::Corner c[4];
            corners(shape, q.half, c);
            batch.add(batch.through(m), c, q.colour[0], q.colour[1], q.colour[2], q.colour[3]);
        }
        batch.draw(true);
    }

private:
    GLuint mTexture = 0;
};

TEST_F(ClipBatchTest, ABatchDrawsTheQuadsOfOneDrawEachToWithinRounding) {
    device().beginFrame();
    const Speckled scene;
    scene.oneDrawEach(ClipBatch::kQuads);
    const AM::Image reference = readFrame();
    for (ClipBatch::Colouring colouring : {ClipBatch::kInterpolated, ClipBatch::kPerPrimitive}) {
        ClipBatch batch(ClipBatch::kQuads, colouring);
        scene.batched(batch, ClipBatch::kQuads);
        const AM::Image frame = readFrame();
        const size_t bytes = static_cast<size_t>(frame->getWidth()) * frame->getHeight() * 4;
        size_t differing = 0;
        int most = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const int d = std::abs(frame->getData()[i] - reference->getData()[i]);
            differing += d != 0;
            most = std::max(most, d);
        }
        // Quads under perspective are exact in neither colouring: interpolated,
        // a colour now and then ends a step off; flat, this renderer textures
        // the quads otherwise. Either way few pixels, within the tolerance of
        // a golden of this renderer.
        EXPECT_LE(most, TestSupport::kExactFrame.maxDifference) << "colouring " << colouring;
        EXPECT_LT(differing, bytes / 500) << "colouring " << colouring;
        EXPECT_LT(batch.primitives(), int{Speckled::kQuads}) << "the quads beyond the view are left out";
        EXPECT_LT(batch.draws(), batch.primitives() * 3 / 4) << "the quads inside the view share draws";
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }
    endFrameAndCapture();
}

// The same quads as strips of two triangles, flat: every byte the same, also
// where strips cross the edge of the view.
TEST_F(ClipBatchTest, FlatStripsDrawTheStripsOfOneDrawEachExactly) {
    device().beginFrame();
    const Speckled scene;
    scene.oneDrawEach(ClipBatch::kStrips);
    const AM::Image reference = readFrame();
    ClipBatch batch(ClipBatch::kStrips, ClipBatch::kPerPrimitive);
    scene.batched(batch, ClipBatch::kStrips);
    const AM::Image frame = readFrame();
    const TestSupport::Difference d = TestSupport::compareImages(
        frame->getData(), reference->getData(), frame->getWidth(), frame->getHeight(), nullptr);
    EXPECT_EQ(0, d.maxDifference) << d.differingPixels << " pixels differ";
    EXPECT_LT(batch.draws(), batch.primitives() * 3 / 4) << "the strips inside the view share draws";
    endFrameAndCapture();
}

} // namespace
