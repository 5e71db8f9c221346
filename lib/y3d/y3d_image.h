#ifndef Y3D_IMAGE_H
#define Y3D_IMAGE_H

#include <string>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

// A picture that textures name: the renderer looks the file name up under its
// texture path.
class Image {
public:
    Image();
    Image(const std::string& name, const std::string& filename);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void clear();
    // Reads the items of the image chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    std::string mName;
    std::string mFilename;
};

} // namespace y3d

#endif
