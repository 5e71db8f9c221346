/*
 * Writes a video as numbered PNG pictures into an archive. openForWrite splits the name and
 * restarts the numbering, attach sets the picture, and each writeFrame stores what that picture
 * holds at that moment. The archive is borrowed, so it must outlive the writing.
 */
#include "am_videofile_imagedumper.h"
#include "am.h"
#include "am_assert.h"
#include "am_exception.h"

#include <cstdio>

namespace AM {

VideoFileImageDumper::~VideoFileImageDumper() {
    close();
}

void VideoFileImageDumper::attach(Image& image) {
    mImage = image;
}

void VideoFileImageDumper::close() {
    mImage.release();
}

bool VideoFileImageDumper::openForWrite(const std::string& filename, const Format& format,
                                        ArchiveManager* archive) {
    if (!archive)
        return false;
    mArchive = archive;
    mExtension.clear();
    mFilename = filename;
    if (filename.empty())
        return false;
    // A dot in the first place starts a hidden name, not an extension.
    size_t dot = filename.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    // "shots/run.png" splits into "shots/run" and "png", so the first frame is
    // "shots/run.0000000000.png".
    mExtension = filename.substr(dot + 1);
    mFilename = filename.substr(0, dot);
    // The comparison is case-sensitive, so "run.PNG" is refused.
    if (mExtension != "png")
        return false;
    mFormat = format;
    mFrameNumber = 0;
    return true;
}

void VideoFileImageDumper::writeFrame() {
    AM_ASSERT(mArchive != nullptr);
    char name[1024];
    // Counted before the write, so a frame that fails still uses up its number.
    const int frame = mFrameNumber++;
    int needed = snprintf(name, sizeof(name), "%s.%010d.%s", mFilename.c_str(), frame, mExtension.c_str());
    // snprintf returns the full length without the terminator, so names of up to 1023 characters
    // fit.
    if (needed < 0 || static_cast<size_t>(needed) >= sizeof(name))
        throw Exception("Could not write frame %d: its name is too long (%s...)", frame,
                        mFilename.substr(0, 64).c_str());
    if (!mArchive->writeImage(name, mImage))
        throw Exception("Could not write frame '%s': %s", mArchive->locate(name).c_str(),
                        mArchive->getError().c_str());
}

} // namespace AM
