// Pictures, their counted handles and the registry's sharing and release rules,
// counted with a codec that only records what it is asked.
#include "am.h"
#include "support_am.h"

#include <gtest/gtest.h>

#include <cstring>

using amtest::messageOf;

namespace {

// Stands in for a real decoder: it counts its calls and fills a 2 x 1 picture with the first input
// byte, so a test can tell from the pixels which load produced them.
struct FakeCodec : AM::ImageCodec {
    int* decodes;
    bool fail = false;
    explicit FakeCodec(int* counter) : decodes(counter) {}
    void decodeImage(const unsigned char* data, unsigned int length, AM::ImageObject& image) override {
        // Counted and resized before the possible throw, so a failed decode leaves a picture that
        // already has memory, which the registry then has to drop.
        ++*decodes;
        image.resize(2, 1);
        if (fail)
            throw AM::Exception("fake codec refuses");
        const unsigned char value = length ? data[0] : 0;
        // A picture that has a manager refuses getWriteData, even while it is being decoded, so
        // the bytes are reached through the const accessor. Eight bytes are 2 * 1 pixels of 4
        // bytes.
        memset(image.getManager() ? const_cast<unsigned char*>(image.getData()) : image.getWriteData(), value,
               8);
    }
    std::string getFormatString() const override { return "png"; }
};

AM::File bytes(const std::string& name, unsigned char value) {
    return AM::makeFile(name, &value, 1);
}

// The codec keeps a pointer to the counter. Members are destroyed in reverse order, so the
// counter, declared before the registry, outlives it. The raw codec pointer stays here only so
// that a test can switch failure on.
class Registry : public ::testing::Test {
protected:
    Registry() : codec(new FakeCodec(&decodes)) { registry.registerCodec("png", codec); }
    int decodes = 0;
    AM::ImageManager registry;
    FakeCodec* codec;
};

} // namespace

TEST_F(Registry, SharesWhileHeldAndForgetsAfterwards) {
    {
        AM::Image first = registry.loadImage("a.png", bytes("a.png", 7), false);
        // The name is already held, so the new bytes are ignored: no second decode takes place and
        // the pixels stay 7, not 9.
        AM::Image second = registry.loadImage("a.png", bytes("a.png", 9), false);
        EXPECT_EQ(decodes, 1);
        EXPECT_EQ(first.getObject(), second.getObject());
        EXPECT_EQ(first.getRefCount(), 3) << "two holders and the registry";
        EXPECT_EQ(first->getData()[0], 7);
        EXPECT_EQ(first->getManager(), &registry);
        EXPECT_EQ(first->getId(), "a.png");
        EXPECT_EQ(registry.getImage("a.png").getObject(), first.getObject());
        // Unlike the extension, the name itself is compared with its case.
        EXPECT_TRUE(registry.getImage("A.png").isNull());
        second.release();
        EXPECT_EQ(first.getRefCount(), 2);
        EXPECT_EQ(registry.size(), 1u);
    }
    // Both handles are gone by now. The registry's own reference does not keep a picture alive, so
    // the next load has to decode again and sees the new bytes.
    EXPECT_EQ(registry.size(), 0u);
    AM::Image again = registry.loadImage("a.png", bytes("a.png", 9), false);
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(again->getData()[0], 9);
}

TEST_F(Registry, KeyIsTheNameAsAsked) {
    AM::Image a = registry.loadImage("a.png", bytes("a.png", 1), false);
    // Names are not normalised: two spellings of one path are two keys and two pictures.
    AM::Image b = registry.loadImage("./a.png", bytes("./a.png", 1), false);
    EXPECT_NE(a.getObject(), b.getObject());
    EXPECT_EQ(registry.size(), 2u);
    AM::Image upper = registry.loadImage("logo.PNG", bytes("logo.PNG", 1), false);
    EXPECT_EQ(decodes, 3) << "the extension is matched in any case";
}

TEST_F(Registry, PrivateCopyIsNeitherSharedNorRegistered) {
    AM::Image shared = registry.loadImage("a.png", bytes("a.png", 1), false);
    // With true as the last argument the registry decodes again although the name is held. The
    // result has one holder and no manager, and is therefore writable.
    AM::Image own = registry.loadImage("a.png", bytes("a.png", 2), true);
    EXPECT_EQ(decodes, 2);
    EXPECT_NE(own.getObject(), shared.getObject());
    EXPECT_EQ(own->getManager(), nullptr);
    EXPECT_EQ(own.getRefCount(), 1);
    EXPECT_NE(own->getWriteData(), nullptr);
    EXPECT_EQ(registry.size(), 1u);
}

TEST_F(Registry, ExtensionsWithoutDecoder) {
    struct Case {
        const char* name;
        const char* message;
    };
    // The first three names have no codec, and loadImage itself throws with the name at the end.
    // For the last one a codec is found and refuses, so its message gets the quoted name in front.
    const Case kCases[] = {
        {"photo.jpeg", "AM::ImageManager::loadImage, No decoder found for photo.jpeg"},
        {"dir.old/file", "AM::ImageManager::loadImage, No decoder found for dir.old/file"},
        {"noextension", "AM::ImageManager::loadImage, No decoder found for noextension"},
        {"x.tga", "'x.tga': [AM::ImageCodec] TGA-reader is not done yet!"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(messageOf([&] { registry.loadImage(c.name, bytes(c.name, 1), false); }), c.message);
        EXPECT_EQ(registry.size(), 0u) << c.name;
    }
    EXPECT_EQ(registry.getExtension("a.b/c.d.PnG"), "PnG");
    // The extension is whatever follows the last dot, and slashes are not considered. A dot in a
    // directory name therefore gives "old/file", which matches no codec.
    EXPECT_EQ(registry.getExtension("dir.old/file"), "old/file");
    EXPECT_EQ(registry.getExtension("plain"), "");
}

TEST_F(Registry, FailedDecodeLeavesNothing) {
    codec->fail = true;
    EXPECT_EQ(messageOf([&] { registry.loadImage("bad.png", bytes("bad.png", 1), false); }),
              "'bad.png': fake codec refuses");
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_TRUE(registry.getImage("bad.png").isNull());
    codec->fail = false;
    // The earlier failure is not remembered, so the same name loads once the codec works.
    EXPECT_FALSE(registry.loadImage("bad.png", bytes("bad.png", 1), false).isNull());
}

TEST_F(Registry, RegistryPicturesAreReadOnly) {
    AM::Image shared = registry.loadImage("a.png", bytes("a.png", 1), false);
    EXPECT_EQ(messageOf([&] { shared->getWriteData(); }), "ImageObbject::getWriteData, Access not allowed!");
    // Made without a manager, so it may be written to, unlike the shared picture above.
    AM::ImageObject made(0, 0, nullptr, nullptr, "");
    made.resize(3, 2);
    EXPECT_NE(made.getWriteData(), nullptr);
    EXPECT_EQ(made.getWidth(), 3);
    EXPECT_EQ(made.getHeight(), 2);
    // A zero side is allowed and leaves the picture without pixel memory, so getData returns null.
    made.resize(0, 5);
    EXPECT_EQ(made.getData(), nullptr);
}

TEST_F(Registry, EmptyMakesHeldPicturesPrivate) {
    AM::Image held = registry.loadImage("a.png", bytes("a.png", 4), false);
    { AM::Image dropped = registry.loadImage("b.png", bytes("b.png", 5), false); }
    // The second picture left the registry with its handle, so only the held one remains to be let
    // go.
    EXPECT_EQ(registry.size(), 1u);
    registry.empty();
    EXPECT_EQ(registry.size(), 0u);
    // Emptying gives up the registry's reference and clears the back pointer. The count drops from
    // 2 to 1, and the remaining holder may now write.
    EXPECT_EQ(held->getManager(), nullptr);
    EXPECT_EQ(held.getRefCount(), 1);
    EXPECT_NE(held->getWriteData(), nullptr);
}

TEST_F(Registry, RemoveImage) {
    AM::Image held = registry.loadImage("a.png", bytes("a.png", 4), false);
    EXPECT_EQ(messageOf([&] { registry.removeImage("zzz.png"); }),
              "AM::ImageManager::removeImage, Image zzz.png not found!");
    // Removal takes away the registry's reference only; the handle keeps its picture.
    EXPECT_EQ(registry.removeImage("a.png"), 0);
    EXPECT_EQ(held.getRefCount(), 1);
    EXPECT_EQ(held->getManager(), nullptr);
    // Loading the name again makes a new picture; releasing the old one leaves it alone.
    AM::Image fresh = registry.loadImage("a.png", bytes("a.png", 6), false);
    // The old picture has the same name as the new entry but no manager any more. If it still
    // reported to the registry, this release would drop the wrong picture.
    held.release();
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(fresh->getData()[0], 6);
}

TEST(ArchiveManagerPictures, PictureOutlivesItsManager) {
    amtest::ScratchDir dir;
    amtest::writeText(dir / "a.png", "x");
    int decodes = 0;
    // Declared outside the block, so that it is still held when the manager and its registry are
    // destroyed.
    AM::Image kept;
    {
        AM::ArchiveManager am;
        am.addArchive(dir.path());
        am.getImageManager()->registerCodec("png", new FakeCodec(&decodes));
        kept = am.loadImage("a.png", -1, false);
        // One reference for the handle and one for the registry, which goes with the manager
        // below.
        EXPECT_EQ(kept.getRefCount(), 2);
        EXPECT_EQ(messageOf([&] { am.loadImage("missing.png", -1, false); }),
                  "AM::loadImage, File not found (missing.png)");
    }
    EXPECT_EQ(kept.getRefCount(), 1);
    EXPECT_EQ(kept->getManager(), nullptr);
    // The fake codec fills the pixels with the first byte of the file, here the letter written
    // above.
    EXPECT_EQ(kept->getData()[0], 'x');
    kept.release(); // AddressSanitizer watches that the gone registry is not touched
}

TEST(ImageHandle, CountsAndSamePointer) {
    AM::ImageObject* object = new AM::ImageObject;
    AM::Image a(object);
    AM::Image b = a;
    EXPECT_EQ(a.getRefCount(), 2);
    AM::Image& alias = a;
    // Assigning a handle to itself, or to another handle of the same picture, must leave the count
    // at 2. The raw pointer assignments below must not count the picture twice either.
    a = alias;
    a = b;
    EXPECT_EQ(a.getRefCount(), 2);
    a = object;
    a.assign(object);
    EXPECT_EQ(a.getRefCount(), 2) << "assigning the picture already held keeps it";
    EXPECT_EQ(a.getObject(), object);
    // The handle gives up the old picture, leaving b as its only holder.
    a = new AM::ImageObject;
    EXPECT_EQ(b.getRefCount(), 1);
    EXPECT_NE(a.getObject(), b.getObject());
    // A null picture pointer empties the handle, which was the only holder of the object made
    // above.
    a = static_cast<AM::ImageObject*>(nullptr);
    EXPECT_TRUE(a.isNull());
}

TEST(ImageHandle, EmptyHandleThrows) {
    AM::Image empty;
    // The const reference selects the const versions of the operators, which have to throw just
    // like the others.
    const AM::Image& constant = empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(messageOf([&] { empty->getWidth(); }),
              "Image::operator->() - Attempt to dereference (NULL)ImageObject!");
    EXPECT_EQ(messageOf([&] { constant->getWidth(); }),
              "Image::operator->() - Attempt to dereference (NULL)ImageObject!");
    EXPECT_EQ(messageOf([&] { (*empty).getWidth(); }),
              "Image::operator*() Attempt to dereference (NULL)ImageObject!");
    EXPECT_EQ(messageOf([&] { (*constant).getWidth(); }),
              "Image::operator*() Attempt to dereference (NULL)ImageObject!");
}

TEST(ImageManagerEncode, WhatCanBeWritten) {
    AM::ImageManager registry;
    AM::Image picture(new AM::ImageObject(2, 2));
    // A format that cannot be written gives a null file and no exception, so callers have to test
    // the result.
    EXPECT_TRUE(registry.encodeImage("shot.jpg", picture).isNull());
    EXPECT_TRUE(registry.encodeImage("shot.tga", picture).isNull());
    EXPECT_TRUE(registry.encodeImage("shot", picture).isNull());
    AM::File file = registry.encodeImage("shot.PNG", picture);
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(file->filename, "shot.PNG");
    // More than 8 bytes means that there is something beyond the PNG signature.
    EXPECT_GT(file->length, 8);
    AM::Image empty;
    EXPECT_EQ(messageOf([&] { registry.encodeImage("shot.png", empty); }),
              "Image::operator*() Attempt to dereference (NULL)ImageObject!");
}

TEST(ImageObjectDeathTest, NegativeSizeIsAProgrammingError) {
    AM::ImageObject picture;
    // The call runs in a child process, which must die with this condition in its error output. It
    // therefore needs a build in which assertions are active.
    EXPECT_DEATH(picture.resize(-1, 4), "width >= 0");
}

TEST(ImageObject, SizeLimits) {
    // The largest picture takes 2 to the power of 30 bytes, which still fits 32 bits. 70000 x
    // 70000 pixels would not, and gives 0 like every refused size here.
    EXPECT_EQ(AM::ImageObject::byteSize(16384, 16384), 16384u * 16384u * 4u);
    EXPECT_EQ(AM::ImageObject::byteSize(16385, 1), 0u);
    EXPECT_EQ(AM::ImageObject::byteSize(70000, 70000), 0u);
    // A negative side gives 0 here, whereas resize treats it as a programming error and aborts.
    EXPECT_EQ(AM::ImageObject::byteSize(-1, 1), 0u);
    AM::ImageObject picture;
    // Resizing past the limit throws, so a caller cannot go on with a picture that has no memory
    // for its size.
    EXPECT_NE(messageOf([&] { picture.resize(20000, 1); }).find("too large"), std::string::npos);
    const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    AM::ImageObject copied(2, 1, pixels);
    EXPECT_EQ(0, memcmp(copied.getData(), pixels, 8));
}
