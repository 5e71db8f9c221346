/*
 * Translates values to and from the byte stream of a chunk, one component at a time. Composite
 * types are built from the two loadComponent helpers, which gives them all the same behaviour at
 * the end of a chunk. Each writeValue must emit components in the order its loadValue reads them,
 * since the stream carries no field names or types.
 */
#include "y3d_typedef.h"

namespace y3d {

namespace {

// Reads into a local first, so a failed read leaves the target alone. Callers rely on this when
// they preset defaults before loading.
void loadComponent(ChunkLib::ReadBuffer& buffer, float* component) {
    float value;
    if (buffer.read(value)) {
        *component = value;
    }
}

void loadComponent(ChunkLib::ReadBuffer& buffer, uint32* component) {
    unsigned int value;
    if (buffer.read(value)) {
        *component = value;
    }
}

} // namespace

void loadValue(ChunkLib::ReadBuffer& buffer, float* value) {
    loadComponent(buffer, value);
}

void loadValue(ChunkLib::ReadBuffer& buffer, MathBase::Vector2f* value) {
    loadComponent(buffer, &value->x);
    loadComponent(buffer, &value->y);
}

void loadValue(ChunkLib::ReadBuffer& buffer, MathBase::Vector3f* value) {
    loadComponent(buffer, &value->x);
    loadComponent(buffer, &value->y);
    loadComponent(buffer, &value->z);
}

// The file order is w first, then x, y and z.
void loadValue(ChunkLib::ReadBuffer& buffer, MathBase::Quatf* value) {
    loadComponent(buffer, &value->w);
    loadComponent(buffer, &value->x);
    loadComponent(buffer, &value->y);
    loadComponent(buffer, &value->z);
}

void loadValue(ChunkLib::ReadBuffer& buffer, Index* value) {
    loadComponent(buffer, &value->mIndex);
}

void loadValue(ChunkLib::ReadBuffer& buffer, Color4f* value) {
    loadComponent(buffer, &value->r);
    loadComponent(buffer, &value->g);
    loadComponent(buffer, &value->b);
    loadComponent(buffer, &value->a);
}

void loadValue(ChunkLib::ReadBuffer& buffer, BoneGroupWeight* value) {
    loadComponent(buffer, &value->mVertex);
    loadComponent(buffer, &value->mWeight);
}

void loadValue(ChunkLib::ReadBuffer& buffer, std::string* value) {
    char c;
    // The read must be tested first, since c has no value until it succeeds. The closing NUL is
    // consumed but not stored, so the next value starts right behind it.
    while (buffer.read(c) && c != '\0') {
        *value += c;
    }
}

void writeValue(ChunkLib::WriteBuffer& buffer, const float& value) {
    buffer.write(value);
}

void writeValue(ChunkLib::WriteBuffer& buffer, const MathBase::Vector2f& value) {
    buffer.write(value.x);
    buffer.write(value.y);
}

void writeValue(ChunkLib::WriteBuffer& buffer, const MathBase::Vector3f& value) {
    buffer.write(value.x);
    buffer.write(value.y);
    buffer.write(value.z);
}

void writeValue(ChunkLib::WriteBuffer& buffer, const MathBase::Quatf& value) {
    buffer.write(value.w);
    buffer.write(value.x);
    buffer.write(value.y);
    buffer.write(value.z);
}

void writeValue(ChunkLib::WriteBuffer& buffer, const Index& value) {
    const unsigned int index = value.mIndex;
    buffer.write(index);
}

void writeValue(ChunkLib::WriteBuffer& buffer, const Color4f& value) {
    buffer.write(value.r);
    buffer.write(value.g);
    buffer.write(value.b);
    buffer.write(value.a);
}

void writeValue(ChunkLib::WriteBuffer& buffer, const BoneGroupWeight& value) {
    const unsigned int vertex = value.mVertex;
    buffer.write(vertex);
    buffer.write(value.mWeight);
}

// No NUL is added here, so the one that loadValue stops at has to come from the buffer's own
// string write.
void writeValue(ChunkLib::WriteBuffer& buffer, const std::string& value) {
    buffer.write(value);
}

} // namespace y3d
