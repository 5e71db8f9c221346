#ifndef Y3D_TYPEDEF_H
#define Y3D_TYPEDEF_H

// How every value inside a scene-file chunk is encoded: little-endian numbers,
// floats bit for bit, vectors component by component, strings with a closing NUL.

#include "y3d_bonegroupweight.h"
#include "y3d_color4f.h"
#include "y3d_index.h"

#include "cl_readbuffer.h"
#include "cl_types.h"
#include "cl_writebuffer.h"
#include "mb_quatf.h"
#include "mb_vector2f.h"
#include "mb_vector3f.h"

#include <string>

namespace y3d {

using ChunkLib::uint16;
using ChunkLib::uint32;
using ChunkLib::uint8;

// Reads one value at the read position. Each 4-byte component that still fits is
// read; one that does not keeps the value it had. A string gets the bytes up to a
// NUL, or up to the chunk's end, appended.
void loadValue(ChunkLib::ReadBuffer& buffer, float* value);
void loadValue(ChunkLib::ReadBuffer& buffer, MathBase::Vector2f* value);
void loadValue(ChunkLib::ReadBuffer& buffer, MathBase::Vector3f* value);
void loadValue(ChunkLib::ReadBuffer& buffer, MathBase::Quatf* value);
void loadValue(ChunkLib::ReadBuffer& buffer, Index* value);
void loadValue(ChunkLib::ReadBuffer& buffer, Color4f* value);
void loadValue(ChunkLib::ReadBuffer& buffer, BoneGroupWeight* value);
void loadValue(ChunkLib::ReadBuffer& buffer, std::string* value);

void writeValue(ChunkLib::WriteBuffer& buffer, const float& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const MathBase::Vector2f& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const MathBase::Vector3f& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const MathBase::Quatf& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const Index& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const Color4f& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const BoneGroupWeight& value);
void writeValue(ChunkLib::WriteBuffer& buffer, const std::string& value);

// Bytes that one value of a fixed-size type takes in the file.
template <class T> struct FileSize;
template <> struct FileSize<float> { static const uint32 value = 4; };
template <> struct FileSize<MathBase::Vector2f> { static const uint32 value = 8; };
template <> struct FileSize<MathBase::Vector3f> { static const uint32 value = 12; };
template <> struct FileSize<MathBase::Quatf> { static const uint32 value = 16; };
template <> struct FileSize<Index> { static const uint32 value = 4; };
template <> struct FileSize<Color4f> { static const uint32 value = 16; };
template <> struct FileSize<BoneGroupWeight> { static const uint32 value = 8; };

} // namespace y3d

// The list type is part of the value rules; whoever includes them gets it too.
#include "y3d_structlist.h"

#endif
