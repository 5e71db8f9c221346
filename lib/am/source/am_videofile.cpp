/*
 * Creates a video file object by trying the known implementations in order until one accepts the
 * name or buffer. The three factory methods differ only in the open call they pass to
 * firstThatOpens, and each throws when nothing accepts. The caller owns the object returned.
 */
#include "am_videofile.h"
#include "am_exception.h"
#include "am_videofile_imagedumper.h"

#include <memory>

namespace AM {

namespace {

// Must match the indices that getImpl answers.
const int kImplementationCount = 1;

VideoFile* getImpl(int index) {
    return index == 0 ? new VideoFileImageDumper : nullptr;
}

// A candidate that refuses, or whose open throws, is deleted by its unique_ptr; release hands over
// only the one that opened.
template <class Open> VideoFile* firstThatOpens(Open open) {
    for (int index = 0; index < kImplementationCount; ++index) {
        std::unique_ptr<VideoFile> candidate(getImpl(index));
        if (candidate && open(*candidate))
            return candidate.release();
    }
    return nullptr;
}

} // namespace

VideoFile* VideoFile::createForWrite(const std::string& filename, const Format& format,
                                     ArchiveManager* archive) {
    VideoFile* file = firstThatOpens([&](VideoFile& v) { return v.openForWrite(filename, format, archive); });
    if (!file)
        throw Exception("Could not find something that could write to '%s'", filename.c_str());
    return file;
}

VideoFile* VideoFile::createForRead(const std::string& filename) {
    VideoFile* file = firstThatOpens([&](VideoFile& v) { return v.openForRead(filename); });
    if (!file)
        throw Exception("Could not find something that could read from '%s'", filename.c_str());
    return file;
}

VideoFile* VideoFile::createForRead(const unsigned char* buffer, int bufferLength) {
    VideoFile* file = firstThatOpens([&](VideoFile& v) { return v.openForRead(buffer, bufferLength); });
    if (!file)
        throw Exception("Could not find something that could read from buffer");
    return file;
}

} // namespace AM
