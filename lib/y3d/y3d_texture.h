#ifndef Y3D_TEXTURE_H
#define Y3D_TEXTURE_H

#include <string>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

// A material attribute's reference to an image of the same file, by name.
class Texture {
public:
    Texture();
    Texture(const std::string& name, const std::string& image, int flags = 0);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void clear();
    // Reads the items of the texture chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    std::string mName;
    std::string mImage;
    // Kept and written back; only its low byte survives a file.
    int mFlags;
};

} // namespace y3d

#endif
