// Textures in a real GL context: sharing, release and re-read, target choice,
// refusals, dispatch and restore around a lost context, and the uploaded bytes.
#include "pk_exception.h"
#include "pk_texturebase_standard.h"
#include "pk_texturemanager.h"

#include "am.h"
#include "tn_exception.h"
#include "tn_glinclude.h"
#include "ts_golden.h"
#include "ts_gltest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Pelkar::Texture;
using Pelkar::TextureBaseStandard;
using Pelkar::TextureFormat;

// The zero sizes are filled in from the picture: a 4x4 file requested this way reports width 4 and
// depth 1 once loaded.
const TextureFormat kDemoFormat(0, 0, 0, TextureFormat::TEXTURE2D | TextureFormat::MIPMAPS);
// Differs from kDemoFormat by the MIPMAPS bit alone, which is enough to make a second object of
// the same file.
const TextureFormat kPlain2D(0, 0, 0, TextureFormat::TEXTURE2D);

// Four texels B, G, R, A: red, green / blue, white-ish with alpha, top row first.
const unsigned char kTwoByTwo[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 200, 150, 100, 50};

// Fixture that gives each test its own picture folder, mounted as an archive, and a manager
// reading from it. The Texture handles are locals of the test bodies, so they are released before
// TearDown() deletes the manager that counts them.
class GLTextures : public TestSupport::GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // mkdir() makes one level at a time, so the parent comes first. Its result is ignored
        // because both folders already exist from the second run on; pictures of an earlier run
        // may then still lie there.
        mkdir(YD_OUTPUT_DIR "/gl_textures", 0755);
        // The closing slash matters: file names are appended to mFolder as they are.
        mFolder = std::string(YD_OUTPUT_DIR) + "/gl_textures/" + test + "/";
        mkdir(mFolder.c_str(), 0755);
        // Mounted before the test writes its pictures, so the tests depend on files being looked
        // up when a texture is requested, not when the archive is added.
        ASSERT_EQ(mArchives.addArchive(mFolder), 0);
        mManager.reset(new Pelkar::TextureManager(&mArchives));
    }
    void TearDown() override {
        // Deleted ahead of the base class's teardown, while the GL context is still there for
        // whatever the manager deletes.
        mManager.reset();
        GLDeviceTest::TearDown();
    }

    // Takes width * height * 4 bytes, top row first. A failed ASSERT leaves just this helper, and
    // the calling test runs on with the failure recorded.
    void writePicture(const std::string& name, int width, int height, const unsigned char* bgra) {
        ASSERT_TRUE(TestSupport::writePng(mFolder + name, bgra, width, height)) << name;
    }
    // Sets all four channels, alpha included, to one value, so a single byte read back tells which
    // version of a picture was loaded.
    void writeFilled(const std::string& name, int width, int height, unsigned char value) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, value);
        writePicture(name, width, height, pixels.data());
    }
    void removePicture(const std::string& name) { ASSERT_EQ(std::remove((mFolder + name).c_str()), 0); }

    // Gives access to the target, GL name and image behind a handle. The cast throws std::bad_cast
    // if the object is of another class, and the reference is good only as long as some handle
    // keeps the object alive.
    static const TextureBaseStandard& standard(const Texture& texture) {
        return dynamic_cast<const TextureBaseStandard&>(*texture.get());
    }
    // Starts at -1, so a failed query cannot look like "nothing bound". Any target but
    // GL_TEXTURE_1D is answered with the 2D binding.
    static GLint boundOn(GLenum target) {
        GLint bound = -1;
        glGetIntegerv(target == GL_TEXTURE_1D ? GL_TEXTURE_BINDING_1D : GL_TEXTURE_BINDING_2D, &bound);
        return bound;
    }
    // Reads a mipmap level back as B, G, R, A bytes. The caller must pass at least the level's
    // full size, such as 2 * 2 * 4 = 16, because GL writes without knowing the length of the
    // buffer. Bytes that GL did not write keep 0xEE and show up in a comparison.
    static std::vector<unsigned char> readLevel(const Texture& texture, int level, size_t bytes) {
        const TextureBaseStandard& object = standard(texture);
        std::vector<unsigned char> out(bytes, 0xEE);
        // Pack alignment 1 rules out padding between rows; it stays set afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        object.bind();
        glGetTexImage(object.getTarget(), level, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
        object.unbind();
        return out;
    }

    std::string mFolder;
    AM::ArchiveManager mArchives;
    std::unique_ptr<Pelkar::TextureManager> mManager;
};

TEST_F(GLTextures, EqualRequestsShareOneObjectAndReadThePictureOnce) {
    writeFilled("a.png", 4, 4, 90);
    Texture first = mManager->loadTexture("a.png", kDemoFormat, "");
    // Gone from the archive: an equal request must not read it again.
    removePicture("a.png");
    Texture second = mManager->loadTexture("a.png", kDemoFormat, "");
    // Two handles, one object: the count of 2 belongs to the handles, while the manager's table
    // has a single entry.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->mRefCount, 2);
    EXPECT_EQ(mManager->getTextureCount(), 1u);
    EXPECT_EQ(first->getFormat().width, 4);
    EXPECT_EQ(first->getFormat().depth, 1);
}

TEST_F(GLTextures, TwoFormatsOfOneFileAreTwoObjects) {
    writeFilled("a.png", 4, 4, 90);
    Texture mipmapped = mManager->loadTexture("a.png", kDemoFormat, "");
    Texture plain = mManager->loadTexture("a.png", kPlain2D, "");
    EXPECT_NE(mipmapped.get(), plain.get());
    // The sortable ids must differ as well, or code ordering by them would take the two objects
    // for one texture.
    EXPECT_NE(mipmapped.getSortableID(), plain.getSortableID());
    EXPECT_EQ(mManager->getTextureCount(), 2u);
    EXPECT_EQ(mipmapped->mRefCount, 1);
}

TEST_F(GLTextures, AnIdKeepsTheFirstFileLoadedUnderIt) {
    writeFilled("a.png", 4, 4, 90);
    Texture first = mManager->loadTexture("a.png", kDemoFormat, "shared");
    // b.png does not exist: the request must not even look for it.
    Texture second = mManager->loadTexture("b.png", kDemoFormat, "shared");
    EXPECT_EQ(first.get(), second.get());
    // The image still names the file of the first request, although the second one asked for
    // another.
    EXPECT_EQ(standard(second).getImage()->getId(), "a.png");
}

TEST_F(GLTextures, ReleasingTheLastHandleRemovesTheEntryAndTheNextRequestReadsAgain) {
    writeFilled("a.png", 2, 2, 10);
    {
        Texture texture = mManager->loadTexture("a.png", kDemoFormat, "");
        EXPECT_EQ(mManager->getTextureCount(), 1u);
    }
    EXPECT_EQ(mManager->getTextureCount(), 0u);
    // Same name, new content: a first byte of 200 instead of 10 can come only from a second read.
    writeFilled("a.png", 2, 2, 200);
    Texture again = mManager->loadTexture("a.png", kPlain2D, "");
    EXPECT_EQ(readLevel(again, 0, 16)[0], 200) << "the new file was read";
    removePicture("a.png");
    // Once the last handle is gone, nothing may serve the name from memory: with the file removed
    // too, the request has to throw and must not leave an entry.
    again.release();
    EXPECT_THROW(mManager->loadTexture("a.png", kPlain2D, ""), AM::Exception);
    EXPECT_EQ(mManager->getTextureCount(), 0u);
}

TEST_F(GLTextures, OneRowPicturesChooseTheirTarget) {
    writeFilled("row.png", 8, 1, 60);
    writeFilled("two.png", 4, 2, 60);
    Texture oneD = mManager->loadTexture("row.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D), "");
    EXPECT_EQ(standard(oneD).getTarget(), static_cast<GLenum>(GL_TEXTURE_1D));
    // With both targets allowed, 2D wins even for a picture of one row; asking for mipmaps as
    // well, as below, does not move a 1D request away from 1D.
    Texture both = mManager->loadTexture(
        "row.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D | TextureFormat::TEXTURE2D), "");
    EXPECT_EQ(standard(both).getTarget(), static_cast<GLenum>(GL_TEXTURE_2D));
    Texture oneDMipmapped = mManager->loadTexture(
        "row.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D | TextureFormat::MIPMAPS), "");
    EXPECT_EQ(standard(oneDMipmapped).getTarget(), static_cast<GLenum>(GL_TEXTURE_1D));

    try {
        mManager->loadTexture("two.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D), "");
        FAIL() << "a two-row picture became a 1D texture";
    } catch (const Pelkar::Exception& error) {
        // The message puts the height first: two.png is 4 wide and 2 high, which reads as 2x4.
        EXPECT_STREQ(error.what(), "Could not load 2x4 image");
    }
    // The three formats of row.png make three entries; the refused request adds none.
    EXPECT_EQ(mManager->getTextureCount(), 3u);
}

TEST_F(GLTextures, RenderTargetsAreRefusedAndLeaveTheTableAlone) {
    writeFilled("a.png", 4, 4, 90);
    Texture kept = mManager->loadTexture("a.png", kDemoFormat, "");
    try {
        mManager->loadTexture("a.png", TextureFormat(0, 0, 0, TextureFormat::RENDERTARGET), "");
        FAIL() << "a render target was built";
    } catch (const Pelkar::Exception& error) {
        // The whole text is compared, so message and test have to change together.
        EXPECT_STREQ(error.what(), "Could not creat render-target, proper extensions not found!");
    }
    EXPECT_EQ(mManager->getTextureCount(), 1u);
    // The refusal happened on a file already loaded in another format; that object must not have
    // gained or lost a holder.
    EXPECT_EQ(kept->mRefCount, 1);
}

TEST_F(GLTextures, MissingOrEmptyPicturesRegisterNothing) {
    EXPECT_THROW(mManager->loadTexture("nowhere.png", kDemoFormat, ""), AM::Exception);
    try {
        // This overload takes the picture itself instead of reading it from the archive, so it is
        // the way to pass in an empty image.
        mManager->loadTexture("empty", AM::Image(), kDemoFormat);
        FAIL() << "an empty picture became a texture";
    } catch (const AM::Exception& error) {
        // Only this part of the message is required; the text around it may vary.
        EXPECT_NE(std::strstr(error.what(), "Attempt to dereference"), nullptr) << error.what();
    }
    EXPECT_EQ(mManager->getTextureCount(), 0u);
}

TEST_F(GLTextures, BuildingLeavesNoTextureBound) {
    writeFilled("a.png", 4, 4, 90);
    writeFilled("row.png", 8, 1, 60);
    for (const TextureFormat& format : {kDemoFormat, kPlain2D}) {
        Texture texture = mManager->loadTexture("a.png", format, "");
        // Checked while the texture is alive: deleting a bound texture resets its binding to 0, so
        // after the loop pass the check would succeed even if building had left it bound.
        EXPECT_EQ(boundOn(GL_TEXTURE_2D), 0);
    }
    Texture row = mManager->loadTexture("row.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D), "");
    EXPECT_EQ(boundOn(GL_TEXTURE_1D), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTextures, TwoByTwoPictureIsUploadedByteForByte) {
    writePicture("four.png", 2, 2, kTwoByTwo);
    for (const TextureFormat& format : {kDemoFormat, kPlain2D}) {
        Texture texture = mManager->loadTexture("four.png", format, "");
        // Level 0 must equal the picture in both formats, so building mipmaps may not alter the
        // base level.
        EXPECT_EQ(std::memcmp(readLevel(texture, 0, 16).data(), kTwoByTwo, 16), 0) << format.type;
    }
    // The handles of the loop are gone by now, so this builds the texture afresh.
    Texture mipmapped = mManager->loadTexture("four.png", kDemoFormat, "");
    // GL reports width 0 for a level that does not exist. Halving 2 gives 1, so a 1 shows that
    // level 1 was made. The query works on the bound texture, hence the bind around it.
    GLint levelOneWidth = 0;
    mipmapped.bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
    mipmapped.unbind();
    EXPECT_EQ(levelOneWidth, 1) << "the mipmap levels were built";

    // Two texels of eight different values near both ends of the range, so swapped channels,
    // swapped texels or clamping would each change the bytes.
    const unsigned char row[8] = {1, 2, 3, 4, 250, 251, 252, 253};
    writePicture("row.png", 2, 1, row);
    Texture oneD = mManager->loadTexture("row.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D), "");
    EXPECT_EQ(std::memcmp(readLevel(oneD, 0, 8).data(), row, 8), 0);
}

TEST_F(GLTextures, DispatchTwiceThenRestoreGivesWorkingTexturesBack) {
    writePicture("four.png", 2, 2, kTwoByTwo);
    writeFilled("row.png", 8, 1, 60);
    Texture square = mManager->loadTexture("four.png", kDemoFormat, "");
    Texture row = mManager->loadTexture("row.png", TextureFormat(0, 0, 0, TextureFormat::TEXTURE1D), "");
    // Copied out now, because after dispatch() the texture no longer gives its old name, and the
    // test still has to ask GL about it.
    const GLuint squareName = standard(square).getID();
    ASSERT_NE(squareName, 0u);
    ASSERT_TRUE(glIsTexture(squareName));

    mManager->dispatch();
    // A sortable id of 0 means that the handle is valid but has no GL texture behind it.
    EXPECT_EQ(square.getSortableID(), 0);
    EXPECT_EQ(row.getSortableID(), 0);
    EXPECT_FALSE(glIsTexture(squareName));
    // A second dispatch finds nothing left to delete and must pass without a GL error.
    mManager->dispatch();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "each GL texture is deleted once";

    // The handles are not requested again: restore() has to give new GL textures to the same
    // objects, with the target each had before.
    mManager->restore();
    ASSERT_NE(square.getSortableID(), 0);
    ASSERT_NE(row.getSortableID(), 0);
    EXPECT_EQ(standard(square).getTarget(), static_cast<GLenum>(GL_TEXTURE_2D));
    EXPECT_EQ(standard(row).getTarget(), static_cast<GLenum>(GL_TEXTURE_1D));
    EXPECT_EQ(std::memcmp(readLevel(square, 0, 16).data(), kTwoByTwo, 16), 0);

    square.bind();
    GLint value = 0;
    // Filter and wrap settings belong to the GL texture and were lost with it, so restoring must
    // set them again. The minifying filter is GL_LINEAR although this format has mipmaps, so
    // drawing samples level 0.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_REPEAT);
    square.unbind();

    // Drawn across the whole viewport, each texel's centre lands on a quadrant's centre.
    device().beginFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    square.bind();
    // Under GL's default texture environment the colour multiplies the texel; white leaves it
    // unchanged.
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    // The top row of the picture is uploaded first and so lies at t = 0, which is why t = 0 goes
    // with y = 1, the top edge.
    glTexCoord2f(0, 0);
    glVertex2f(-1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, 1);
    glEnd();
    square.unbind();
    // The frame must be read before endFrame() closes it.
    AM::Image frame = readFrame();
    device().endFrame();
    const unsigned char* pixels = frame->getData();
    // Address of a pixel, four bytes each, with row 0 at the top: y counts whole rows of kWidth
    // pixels.
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * kWidth + x) * 4; };
    // In an 800 by 600 frame pixel 200 has its centre at 200.5 / 800 = 0.2506, almost exactly the
    // first texel's centre at 0.25, so linear filtering takes next to nothing from the neighbours.
    // Three bytes are compared, leaving alpha out; + 4, + 8 and + 12 step through the texels.
    EXPECT_EQ(std::memcmp(at(200, 150), kTwoByTwo + 0, 3), 0) << "top left";
    EXPECT_EQ(std::memcmp(at(600, 150), kTwoByTwo + 4, 3), 0) << "top right";
    EXPECT_EQ(std::memcmp(at(200, 450), kTwoByTwo + 8, 3), 0) << "bottom left";
    EXPECT_EQ(std::memcmp(at(600, 450), kTwoByTwo + 12, 3), 0) << "bottom right";
}

TEST_F(GLTextures, RestoreWithoutDispatchLosesNoName) {
    writeFilled("a.png", 2, 2, 10);
    Texture texture = mManager->loadTexture("a.png", kPlain2D, "");
    const GLuint before = standard(texture).getID();
    mManager->restore();
    // Two outcomes are right: the old name is deleted, or the texture still uses it. The failure
    // is an old name that is alive while the texture has moved to another, since nobody would ever
    // delete it.
    EXPECT_FALSE(glIsTexture(before) && standard(texture).getID() != before)
        << "the old name was left behind";
}

TEST_F(GLTextures, DestroyingATextureDeletesItsGLTexture) {
    writeFilled("a.png", 4, 4, 90);
    GLuint name = 0;
    {
        Texture texture = mManager->loadTexture("a.png", kDemoFormat, "");
        // The name is kept outside the block, because the object that knows it dies at the closing
        // brace.
        name = standard(texture).getID();
        ASSERT_TRUE(glIsTexture(name));
    }
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLTextures, DestroyingATextureLeavesAPendingGLErrorForTheNextCheck) {
    writeFilled("a.png", 2, 2, 90);
    Texture texture = mManager->loadTexture("a.png", kPlain2D, "");
    // glGetError() clears the flag it returns, so a check made during the release would swallow
    // this error or blame it on the texture. The release must neither throw nor print, and the
    // flag must still be there for GL_REPORT_ERROR below.
    glEnable(0x7FFF); // an unchecked call leaves GL_INVALID_ENUM behind
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(texture.release());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mManager->getTextureCount(), 0u);
    try {
        GL_REPORT_ERROR("gl_textures", 1, "the next check");
        ADD_FAILURE() << "the pending error must stop the next check";
    } catch (const Tolvenhark::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("GL_INVALID_ENUM"), std::string::npos) << error.what();
    }
}

// The error check reads GL's flag through a replaceable function: fail the
// third check of a build, the one after the upload, when the name is bound.
int gChecksBeforeFailure = 0;
// Stands in for glGetError(). With the counter at 2, the first two calls see 2 and 1 and return
// the real result, and the third sees 0 and reports GL_OUT_OF_MEMORY. The counter then goes
// negative, so later calls are real again until a test sets it anew.
GLenum failingCheck() {
    // Read even when the result is replaced, so GL's own flag is cleared as in a normal check.
    const GLenum real = glGetError();
    if (gChecksBeforeFailure-- == 0)
        return GL_OUT_OF_MEMORY;
    return real;
}

TEST_F(GLTextures, AFailedBuildFreesTheNameItMade) {
    writeFilled("a.png", 4, 4, 90);
    gChecksBeforeFailure = 2;
    const Tolvenhark::GlGetErrorFunction previous = Tolvenhark::setGlGetErrorFunction(failingCheck);
    EXPECT_THROW(mManager->loadTexture("a.png", kPlain2D, ""), Tolvenhark::Exception);
    // EXPECT_THROW catches the exception, so this line is reached and the checks that follow use
    // the previous function again.
    Tolvenhark::setGlGetErrorFunction(previous);
    EXPECT_EQ(mManager->getTextureCount(), 0u);
    // The context is this test's own: no name may be left as a texture.
    for (GLuint name = 1; name < 64; ++name)
        EXPECT_FALSE(glIsTexture(name)) << "name " << name << " was left behind";

    // The same failure during a restore frees the new name as well.
    Texture texture = mManager->loadTexture("a.png", kPlain2D, "");
    // Takes the GL texture away first, so that restore() has to make a new one, which is the build
    // that fails.
    mManager->dispatch();
    // The first failure left the counter below zero; without setting it again the restore would
    // succeed.
    gChecksBeforeFailure = 2;
    Tolvenhark::setGlGetErrorFunction(failingCheck);
    EXPECT_THROW(mManager->restore(), Tolvenhark::Exception);
    Tolvenhark::setGlGetErrorFunction(previous);
    // After the failed restore the object is back in its dispatched state, without a GL texture,
    // and the handle still holds it.
    EXPECT_EQ(texture.getSortableID(), 0);
    for (GLuint name = 1; name < 64; ++name)
        EXPECT_FALSE(glIsTexture(name)) << "name " << name << " was left behind";
}

} // namespace
