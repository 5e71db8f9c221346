#ifndef AM_VIDEOFILE_H
#define AM_VIDEOFILE_H

#include "am_image.h"

#include <string>

namespace AM {

class ArchiveManager;

// An abstract frame stream: a picture is attached once and each writeFrame stores its
// current contents as the next frame. The factories try every implementation in turn
// and throw AM::Exception when none takes the name; the caller owns the stream.
class VideoFile {
public:
    struct Format {
        int width = 0;
        int height = 0;
        int frameRate = 0;
        int frameRateBase = 1;
    };

    VideoFile() = default;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    virtual ~VideoFile() = default;
    virtual void attach(Image& image) = 0;
    virtual bool readFrame() { return false; }
    virtual void writeFrame() {}
    virtual Format getFormat() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual bool openForRead(const std::string& /*filename*/) { return false; }
    virtual bool openForRead(const unsigned char* /*buffer*/, int /*bufferLength*/) { return false; }
    virtual bool openForWrite(const std::string& /*filename*/, const Format& /*format*/,
                              ArchiveManager* /*archive*/) {
        return false;
    }

    static VideoFile* createForWrite(const std::string& filename, const Format& format,
                                     ArchiveManager* archive);
    static VideoFile* createForRead(const std::string& filename);
    static VideoFile* createForRead(const unsigned char* buffer, int bufferLength);
};

} // namespace AM

#endif
