// The texture layer's rules that need no GL context: format and key order,
// the choice of target, the counted handle and the engine's error type.
#include "pk_exception.h"
#include "pk_texture.h"
#include "pk_texturebase_standard.h"
#include "pk_texturemanager.h"

#include "tn_exception.h"

#include <GL/glu.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Pelkar::TextureFormat;

// The table pins the comparison as width, then height, then depth, then type, with the first
// differing field deciding. {1, 0, 0, 0} is not less than {0, 9, 9, 9} because the larger width
// settles it before the smaller remaining fields count. The two rows with -1 would fail if a field
// were compared as unsigned, since -1 would then be the largest value.
TEST(TextureFormat, OrdersFieldByFieldAsSignedIntegers) {
    struct Case {
        TextureFormat a;
        TextureFormat b;
        bool less;
    };
    const Case cases[] = {
        {{0, 0, 0, 2}, {0, 0, 0, 2}, false}, {{0, 0, 0, 2}, {0, 0, 0, 0x22}, true},
        {{1, 0, 0, 0}, {0, 9, 9, 9}, false}, {{0, 1, 0, 0}, {0, 2, 0, 0}, true},
        {{0, 0, 5, 0}, {0, 0, 4, 9}, false}, {{-1, 0, 0, 0}, {0, 0, 0, 0}, true},
        {{0, 0, 0, -1}, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.width << " " << c.a.height << " " << c.a.depth << " " << c.a.type;
    }
}

// The name decides before the format: the first check passes although its left key has the larger
// format, with MIPMAPS added to TEXTURE2D. Only equal names let the format decide, as in the
// second check. A key must not be less than itself, because an ordered container treats two keys
// as equal when neither is less.
TEST(TextureKey, OrdersByNameThenFormat) {
    using Key = Pelkar::TextureManager::TextureKey;
    const TextureFormat mip(0, 0, 0, TextureFormat::TEXTURE2D | TextureFormat::MIPMAPS);
    const TextureFormat plain(0, 0, 0, TextureFormat::TEXTURE2D);
    EXPECT_TRUE(Key("a.png", mip) < Key("b.png", plain));
    EXPECT_TRUE(Key("a.png", plain) < Key("a.png", mip));
    EXPECT_FALSE(Key("a.png", mip) < Key("a.png", mip));
    EXPECT_TRUE(Key("B.png", mip) < Key("a.png", mip)) << "plain byte order";
}

TEST(TextureTarget, OneRowPicturesMayBecome1D) {
    const int T1 = TextureFormat::TEXTURE1D;
    const int T2 = TextureFormat::TEXTURE2D;
    struct Case {
        int type;
        int width;
        int height;
        GLenum target;
    };
    // These rows fix three rules. With both dimension flags set, 2D wins even for a 16x1 picture.
    // The 1D flag alone accepts a height of 1 only, so 16x2 gives 0. A zero width or height, or a
    // type without a dimension flag such as MIPMAPS alone, also gives 0, meaning no target.
    const Case cases[] = {
        {T1, 16, 1, GL_TEXTURE_1D},
        {T1 | T2, 16, 1, GL_TEXTURE_2D},
        {T2, 16, 1, GL_TEXTURE_2D},
        {T1, 16, 2, 0},
        {T2 | TextureFormat::MIPMAPS, 4, 4, GL_TEXTURE_2D},
        {0, 4, 4, 0},
        {T2, 0, 4, 0},
        {T2, 4, 0, 0},
        {T1, 0, 1, 0},
        {TextureFormat::MIPMAPS, 4, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pelkar::TextureBaseStandard::chooseTarget(TextureFormat(c.width, c.height, 1, c.type)),
                  c.target)
            << c.type << " " << c.width << "x" << c.height;
    }
}

TEST(TextureUpload, AFailedMipmapBuildIsAnErrorLikeAGLError) {
    EXPECT_NO_THROW(Pelkar::TextureBaseStandard::checkGluResult(0, 1, "gluBuild2DMipmaps()"));
    // The exception is caught by hand rather than with EXPECT_THROW because its text is checked
    // too. FAIL ends the test if the call returns normally.
    try {
        Pelkar::TextureBaseStandard::checkGluResult(GLU_INVALID_VALUE, 42, "gluBuild2DMipmaps()");
        FAIL() << "a failed mipmap build passed";
    } catch (const Tolvenhark::Exception& error) {
        const std::string text = error.what();
        // A find result of 0 means that the message begins with this prefix, not merely that it
        // contains it. The 42 passed in as the line must appear between the brackets.
        EXPECT_EQ(
            text.find("[Tolvenhark] GL-error at [42] pk_texturebase_standard\nLine: gluBuild2DMipmaps()\n"
                      "Error: '"),
            0u)
            << text;
        EXPECT_NE(text.find(reinterpret_cast<const char*>(gluErrorString(GLU_INVALID_VALUE))),
                  std::string::npos)
            << text;
    }
    EXPECT_THROW(Pelkar::TextureBaseStandard::checkGluResult(GL_OUT_OF_MEMORY, 7, "gluBuild1DMipmaps()"),
                 Tolvenhark::Exception);
}

// A texture object without GL, to watch the counting.
class CountedTexture : public Pelkar::TextureBase {
public:
    // The null manager and default format suffice because the overrides here touch neither.
    explicit CountedTexture(bool* destroyed) : TextureBase(nullptr, TextureFormat()), mDestroyed(destroyed) {}
    ~CountedTexture() override { *mDestroyed = true; }
    void bind() const override {}
    void unbind() const override {}
    int getSortableID() const override { return 7; }
    void restore() override {}
    void dispatch() override {}

private:
    // Points at a flag in the test's own scope, which must outlive the object because the
    // destructor writes through it.
    bool* mDestroyed;
};

TEST(TextureHandle, CountsCopiesAndDeletesWithTheLast) {
    bool destroyed = false;
    CountedTexture* object = new CountedTexture(&destroyed);
    {
        // The handle takes the count from 0 to 1, so the raw pointer may be read only while some
        // handle remains.
        Pelkar::Texture first(object);
        EXPECT_EQ(object->mRefCount, 1);
        Pelkar::Texture second(first);
        EXPECT_EQ(object->mRefCount, 2);
        Pelkar::Texture& alias = first; // self-assignment, without the compiler's warning
        first = alias;
        second = first;
        EXPECT_EQ(object->mRefCount, 2) << "assigning the same object changes no count";
        Pelkar::Texture empty;
        EXPECT_TRUE(empty.isNull());
        // Assigning an empty handle gives up the reference held by second, taking the count from 2
        // to 1, while first keeps the object alive.
        second = empty;
        EXPECT_EQ(object->mRefCount, 1);
        EXPECT_TRUE(second.isNull());
        EXPECT_EQ(first.getSortableID(), 7);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(TextureHandle, AssigningOverTheLastReferenceDeletesTheOldObject) {
    bool firstGone = false;
    bool secondGone = false;
    Pelkar::Texture handle(new CountedTexture(&firstGone));
    // Two things happen in this statement: the old object loses its only reference and is deleted,
    // and the temporary dies at the end. The new object survives that because handle now refers to
    // it.
    handle = Pelkar::Texture(new CountedTexture(&secondGone));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    handle.release();
    EXPECT_TRUE(secondGone);
    EXPECT_TRUE(handle.isNull());
}

TEST(EngineException, FormatsAndCutsLongTextsAtItsBuffer) {
    const Pelkar::Exception plain("Could not load %dx%d image", 2, 16);
    EXPECT_STREQ(plain.what(), "Could not load 2x16 image");

    // The text is far longer than the buffer, so the result must stop at kMessageSize - 1
    // characters, leaving one byte for the terminating zero. The leading bracket shows that the
    // end is cut, not the start.
    const std::string huge(30000, 'x');
    const Pelkar::Exception cut("[%s]", huge.c_str());
    EXPECT_EQ(std::strlen(cut.what()), static_cast<size_t>(Pelkar::Exception::kMessageSize - 1));
    EXPECT_EQ(cut.what()[0], '[');

    // Outside text goes in as an argument: its own percent signs stay text.
    const Pelkar::Exception outside("%s", "100%d done");
    EXPECT_STREQ(outside.what(), "100%d done");
}

using EngineDeath = ::testing::Test;

// EXPECT_DEATH runs the block in a child process, so the abort and the count set by hand do not
// disturb the other tests. The string is a pattern looked for in what the child writes to standard
// error.
TEST(EngineDeath, DestroyingAnObjectStillReferencedIsAProgrammingError) {
    EXPECT_DEATH(
        {
            bool destroyed = false;
            CountedTexture* object = new CountedTexture(&destroyed);
            object->mRefCount = 1;
            delete object;
        },
        "mRefCount==0");
}

TEST(EngineDeath, LoadingWithoutArchiveManagerIsAProgrammingError) {
    EXPECT_DEATH(
        {
            Pelkar::TextureManager manager(nullptr);
            manager.loadTexture("a.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE2D), "");
        },
        "mArchiveManager!=0");
}

} // namespace
