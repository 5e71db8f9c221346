#ifndef AM_VIDEOFILE_IMAGEDUMPER_H
#define AM_VIDEOFILE_IMAGEDUMPER_H

#include "am_videofile.h"

namespace AM {

// Writes each frame as a numbered PNG file ("dump.0000000042.png") into the first
// archive of an archive manager. A frame that cannot be written throws
// AM::Exception naming its file: a dump with a frame missing is no dump.
class VideoFileImageDumper : public VideoFile {
public:
    VideoFileImageDumper() = default;
    ~VideoFileImageDumper() override;
    void attach(Image& image) override;
    void writeFrame() override;
    Format getFormat() const override { return mFormat; }
    int getWidth() const override { return mFormat.width; }
    int getHeight() const override { return mFormat.height; }
    bool openForWrite(const std::string& filename, const Format& format, ArchiveManager* archive) override;
    void close();

    int getFrameNumber() const { return mFrameNumber; }

private:
    ArchiveManager* mArchive = nullptr;
    Format mFormat;
    int mFrameNumber = 0;
    std::string mFilename;
    std::string mExtension;
    Image mImage;
};

} // namespace AM

#endif
