#ifndef Y3D_TRACKFLOAT_H
#define Y3D_TRACKFLOAT_H

#include "y3d_trackblenderfloat.h"

namespace y3d {

// One animated float (a camera's lens angle, a light's distance or energy).
class TrackFloat {
public:
    static const uint16 kChannelID = 0xFB10;
    static const uint16 kBaseID = 0xF004;

    // Reads the items of the track chunk the caller has opened; the caller closes it.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer, uint16 id) const;

    TrackBlenderFloat mValue;
};

} // namespace y3d

#endif
