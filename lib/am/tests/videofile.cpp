// The frame-sequence writer: names, refusals and frames that cannot be written.
#include "am.h"
#include "am_videofile_imagedumper.h"
#include "support_am.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using amtest::messageOf;

namespace {

AM::VideoFile::Format format(int w, int h, int rate, int base) {
    AM::VideoFile::Format f;
    f.width = w;
    f.height = h;
    f.frameRate = rate;
    f.frameRateBase = base;
    return f;
}

// All 24 bytes (3 by 2 pixels, four bytes each) hold the value, so a test can recognise a frame by
// its first byte.
AM::Image picture(unsigned char value) {
    AM::Image image(new AM::ImageObject);
    image->resize(3, 2);
    memset(image->getWriteData(), value, 3 * 2 * 4);
    return image;
}

} // namespace

TEST(VideoFile, FormatDefaults) {
    AM::VideoFile::Format f;
    EXPECT_EQ(f.frameRateBase, 1);
}

// The format is declared as 800 by 600 while the frames are 3 by 2: it is handed back as given,
// and the frames need not match it.
TEST(VideoFile, WritesNumberedFramesIntoFirstArchive) {
    amtest::ScratchDir dir;
    AM::ArchiveManager am;
    am.addArchive(dir.path());
    std::unique_ptr<AM::VideoFile> video(
        AM::VideoFile::createForWrite("movie.png", format(800, 600, 25, 1), &am));
    ASSERT_NE(video, nullptr);
    EXPECT_NE(dynamic_cast<AM::VideoFileImageDumper*>(video.get()), nullptr);
    AM::VideoFile::Format f = video->getFormat();
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 600);
    EXPECT_EQ(f.frameRate, 25);
    EXPECT_EQ(f.frameRateBase, 1);
    EXPECT_EQ(video->getWidth(), 800);
    EXPECT_EQ(video->getHeight(), 600);
    EXPECT_FALSE(video->readFrame());

    AM::Image frame = picture(0);
    // Attached once, then repainted in place before each call: writeFrame must take the pixels as
    // they stand at that moment. A copy made at attach time would put 0 in all three files.
    video->attach(frame);
    for (unsigned char value : {10, 20, 30}) {
        memset(frame->getWriteData(), value, 3 * 2 * 4);
        video->writeFrame();
    }
    const char* kNames[] = {"movie.0000000000.png", "movie.0000000001.png", "movie.0000000002.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(amtest::fileExists(dir / kNames[i])) << kNames[i];
        AM::Image back = am.loadImage(kNames[i], -1, true);
        // Frame i was painted with 10 * (i + 1), so file number 2 must read back as 30.
        EXPECT_EQ(back->getData()[0], 10 * (i + 1));
    }
}

// The last dot splits the name: a.b.png gives the base a.b, then the padded number, then .png.
TEST(VideoFile, BaseNameKeepsInnerDotsAndFrameNumbersHaveTenDigits) {
    amtest::ScratchDir dir;
    AM::ArchiveManager am;
    am.addArchive(dir.path());
    std::unique_ptr<AM::VideoFile> video(AM::VideoFile::createForWrite("a.b.png", format(3, 2, 30, 1), &am));
    AM::Image frame = picture(1);
    video->attach(frame);
    for (int i = 0; i <= 42; ++i)
        video->writeFrame();
    EXPECT_TRUE(amtest::fileExists(dir / "a.b.0000000000.png"));
    EXPECT_TRUE(amtest::fileExists(dir / "a.b.0000000042.png"));
}

TEST(VideoFile, RefusedNames) {
    AM::ArchiveManager am;
    am.addArchive("./");
    struct Case {
        const char* name;
        AM::ArchiveManager* archive;
    };
    // In turn: extension in capitals, no extension, nothing before the extension, an empty name,
    // another image type, and a good name with no archive to write to.
    const Case kCases[] = {{"movie.PNG", &am}, {"movie", &am},     {".png", &am},
                           {"", &am},          {"movie.jpg", &am}, {"movie.png", nullptr}};
    for (const Case& c : kCases) {
        // Should a name be accepted after all, delete frees the writer and messageOf returns its
        // nothing-thrown text, so the comparison fails without a leak.
        EXPECT_EQ(
            messageOf([&] { delete AM::VideoFile::createForWrite(c.name, format(1, 1, 1, 1), c.archive); }),
            std::string("Could not find something that could write to '") + c.name + "'")
            << c.name;
    }
    EXPECT_EQ(messageOf([] { delete AM::VideoFile::createForRead("movie.png"); }),
              "Could not find something that could read from 'movie.png'");
    const unsigned char buffer[4] = {};
    EXPECT_EQ(messageOf([&] { delete AM::VideoFile::createForRead(buffer, 4); }),
              "Could not find something that could read from buffer");
}

// The count is the test's own handle plus one held by the dumper. Attaching the same picture again
// must leave it at 2, attaching another must let the first go, and close must release the second.
TEST(VideoFile, AttachKeepsOneReference) {
    AM::ArchiveManager am;
    am.addArchive("./");
    AM::VideoFileImageDumper dumper;
    ASSERT_TRUE(dumper.openForWrite("d.png", format(1, 1, 1, 1), &am));
    AM::Image first = picture(1);
    dumper.attach(first);
    dumper.attach(first);
    EXPECT_EQ(first.getRefCount(), 2);
    AM::Image second = picture(2);
    dumper.attach(second);
    EXPECT_EQ(first.getRefCount(), 1);
    EXPECT_EQ(second.getRefCount(), 2);
    dumper.close();
    EXPECT_EQ(second.getRefCount(), 1);
}

TEST(VideoFile, AFrameThatCannotBeWrittenStopsTheDumpNamingItsFile) {
    AM::ArchiveManager am;
    am.addArchive("/nonexistent-folder-for-frames/");
    AM::VideoFileImageDumper dumper;
    ASSERT_TRUE(dumper.openForWrite("lost.png", format(3, 2, 1, 1), &am));
    AM::Image frame = picture(3);
    dumper.attach(frame);
    const std::string report = messageOf([&] { dumper.writeFrame(); });
    EXPECT_EQ(report.rfind("Could not write frame '/nonexistent-folder-for-frames/lost.0000000000.png': ", 0),
              0u)
        << report;
    EXPECT_NE(report.find("No such file or directory"), std::string::npos) << report;
    // The frame number moves on even though the write failed, so a further call would use number
    // 1.
    EXPECT_EQ(dumper.getFrameNumber(), 1);
}

TEST(VideoFile, OverlongNameIsRefusedWithoutOverrun) {
    amtest::ScratchDir dir;
    AM::ArchiveManager am;
    am.addArchive(dir.path());
    AM::VideoFileImageDumper dumper;
    // Opening accepts the long name; the refusal comes with the first frame, and its message
    // quotes just the first 64 characters of the base name.
    ASSERT_TRUE(dumper.openForWrite(std::string(1100, 'n') + ".png", format(3, 2, 1, 1), &am));
    AM::Image frame = picture(3);
    dumper.attach(frame);
    const std::string report = messageOf([&] { dumper.writeFrame(); });
    EXPECT_EQ(report, "Could not write frame 0: its name is too long (" + std::string(64, 'n') + "...)");
}

TEST(VideoFile, EmptyOrSharedPictureThrows) {
    amtest::ScratchDir dir;
    amtest::writeBytes(dir / "shared.png", [] {
        AM::ImageManager registry;
        AM::Image p = picture(5);
        AM::File f = registry.encodeImage("x.png", p);
        return amtest::Bytes(f->data, f->data + f->length);
    }());
    AM::ArchiveManager am;
    am.addArchive(dir.path());
    AM::VideoFileImageDumper dumper;
    ASSERT_TRUE(dumper.openForWrite("f.png", format(3, 2, 1, 1), &am));
    // Nothing is attached yet, so writeFrame meets a null image handle.
    EXPECT_EQ(messageOf([&] { dumper.writeFrame(); }),
              "Image::operator*() Attempt to dereference (NULL)ImageObject!");
    // Loaded with false as the last argument, where the read-back above passes true, this picture
    // refuses write access, and the exception leaves writeFrame unchanged.
    AM::Image shared = am.loadImage("shared.png", -1, false);
    dumper.attach(shared);
    EXPECT_EQ(messageOf([&] { dumper.writeFrame(); }), "ImageObbject::getWriteData, Access not allowed!");
}
