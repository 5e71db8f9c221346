/*
 * Turns the vertex and index lists of a source submesh into static GL buffers and hands them to
 * the submesh that will draw them. addSubmeshJob() runs the whole path: it checks the lists,
 * decides between indexed and plain drawing, picks the interleaved format, compiles the bytes and
 * uploads them. The small static functions hold those decisions and need no GL context. clear()
 * puts the GL state back to no buffers and no arrays, which is the state Submesh::render() assumes
 * when it is given no previous submesh.
 */
#include "pk_submeshmanager.h"

#include "pk_bufferarb.h"
#include "pk_debug.h"
#include "pk_exception.h"
#include "pk_glextensions.h"
#include "pk_mesh.h"
#include "pk_submesh.h"

#include "y3d_submesh.h"
#include "ytd_utils.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace Pelkar {
namespace {

const char* const kSource = "pk_submeshmanager";

// Text for the debug line alone. The default stands for the one format left, since addSubmeshJob()
// refuses format 0 before it asks.
const char* formatName(GLenum format) {
    switch (format) {
    case GL_V3F:
        return " GL_V3F";
    case GL_N3F_V3F:
        return " GL_N3F_V3F";
    case GL_T2F_V3F:
        return " GL_T2F_V3F";
    default:
        return " GL_T2F_N3F_V3F";
    }
}

// The check texts of one upload, vertex buffer or index buffer.
struct UploadTexts {
    const char* gen;
    const char* bind;
    const char* data;
    const char* unbind;
};

const UploadTexts kVertexTexts = {
    "glGenBuffersARB( 1, &ID )", "glBindBufferARB( GL_ARRAY_BUFFER_ARB, ID )",
    "glBufferDataARB( GL_ARRAY_BUFFER_ARB, vertexBufferSize, vertexBuffer, GL_STATIC_DRAW_ARB )",
    "glBindBufferARB( GL_ARRAY_BUFFER_ARB, 0)"};
const UploadTexts kIndexTexts = {
    "glGenBuffersARB( 1, &ID)", "glBindBufferARB( GL_ELEMENT_ARRAY_BUFFER_ARB, ID)",
    "glBufferDataARB( GL_ELEMENT_ARRAY_BUFFER_ARB, indexBufferSize, indexBuffer, GL_STATIC_DRAW_ARB )",
    "glBindBufferARB( GL_ELEMENT_ARRAY_BUFFER_ARB, 0)"};

// A GL buffer filled with bytes and left unbound; the record holds its one reference.
BufferARB* upload(GLenum target, const std::vector<unsigned char>& bytes, GLenum format,
                  const UploadTexts& texts) {
    GLuint id = 0;
    GLExt::genBuffers(1, &id);
    // An error here leaves no record to release, because none has been made yet.
    PK_GL_CHECK(kSource, texts.gen);
    // From here the record owns the name, so an error below still deletes it.
    BufferARB* buffer = new BufferARB(id, format);
    try {
        GLExt::bindBuffer(target, id);
        PK_GL_CHECK(kSource, texts.bind);
        GLExt::bufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW_ARB);
        PK_GL_CHECK(kSource, texts.data);
        GLExt::bindBuffer(target, 0);
        PK_GL_CHECK(kSource, texts.unbind);
    } catch (...) {
        // Unbinds without a check, so that the error already on its way stays the one the caller
        // sees.
        GLExt::bindBuffer(target, 0);
        buffer->decRef();
        throw;
    }
    return buffer;
}

} // namespace

SubmeshManager::SubmeshManager() {
    DEBUG_STRING("SubmeshManager");
}

SubmeshManager::~SubmeshManager() {
    DEBUG_STRING("~SubmeshManager");
    // An exception leaving a destructor would end the program, so an error from clear() is printed
    // instead.
    try {
        clear();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

// Indexing is chosen when the vertices number at most 93% of the indices. For 108 indices the
// limit is 100.44, so 100 vertices are indexed and 101 are not.
bool SubmeshManager::shouldIndex(unsigned int vertices, unsigned int indices) {
    // The product in extended precision with the single-precision constant, as
    // the threshold has always been taken.
    return static_cast<long double>(vertices) <=
           static_cast<long double>(indices) * static_cast<long double>(0.93f);
}

// The limits apply to the vertex count, not to the highest index: 255 vertices take 8 bits, while
// 256 already take 16, although their highest index is 255.
int SubmeshManager::indexBits(unsigned int vertices) {
    if (vertices < 256)
        return 8;
    if (vertices < 65536)
        return 16;
    return 32;
}

GLenum SubmeshManager::indexType(int bits) {
    return bits == 8 ? GL_UNSIGNED_BYTE : bits == 16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

// Bit 0x01 stands for positions, 0x02 for normals and 0x04 for texture coordinates. Positions have
// to be present, and a mask with a further bit has no entry; both cases give 0, which
// addSubmeshJob() turns into an exception.
GLenum SubmeshManager::interleavedFormat(unsigned int mask) {
    switch (mask) {
    case 0x01:
        return GL_V3F;
    case 0x03:
        return GL_N3F_V3F;
    case 0x05:
        return GL_T2F_V3F;
    case 0x07:
        return GL_T2F_N3F_V3F;
    default:
        return 0;
    }
}

// Returns the first fault as text, or an empty string when the lists fit together. Indices come
// first, then normals, then texture coordinates, so a submesh with several faults reports just
// one.
std::string SubmeshManager::checkStreams(const y3d::Submesh& source) {
    const size_t positions = source.mPositions ? source.mPositions->size() : 0;
    char text[200];
    if (source.mIndices) {
        for (size_t i = 0; i < source.mIndices->size(); ++i) {
            const unsigned int index = (*source.mIndices)[i].mIndex;
            // An index equal to the count is already out of range: with 3 positions the highest
            // allowed is 2. Without positions the first index fails.
            if (index >= positions) {
                std::snprintf(text, sizeof text, "index %zu is %u, but there are only %zu positions", i,
                              index, positions);
                return text;
            }
        }
    }
    // A missing or empty list is fine and means no normals; a list that is present needs one entry
    // for each position.
    if (source.mNormals && !source.mNormals->empty() && source.mNormals->size() != positions) {
        std::snprintf(text, sizeof text, "%zu normals for %zu positions", source.mNormals->size(), positions);
        return text;
    }
    // The same rule for the first set of texture coordinates; further sets are not compared.
    if (!source.mUVWs.empty() && source.mUVWs[0] && !source.mUVWs[0]->empty() &&
        source.mUVWs[0]->size() != positions) {
        std::snprintf(text, sizeof text, "%zu texture coordinates for %zu positions", source.mUVWs[0]->size(),
                      positions);
        return text;
    }
    return std::string();
}

// Does nothing for a submesh that is already uploaded. Otherwise submesh->source has to be set, as
// it is read without a test. The mesh serves only to name the culprit in messages and may be null.
void SubmeshManager::addSubmeshJob(Submesh* submesh, Mesh* mesh, Material*) {
    DEBUG_STRING("SubmeshManager::addSubmeshJob (inited=%s)", submesh->mInited ? "true" : "false");
    if (submesh->mInited)
        return;
    const y3d::Submesh* source = submesh->source;
    const char* meshName = mesh ? mesh->name.c_str() : "";
    submesh->mNumIndices = source->mIndices ? static_cast<unsigned int>(source->mIndices->size()) : 0;
    submesh->mNumVertices = source->mPositions ? static_cast<unsigned int>(source->mPositions->size()) : 0;
    submesh->mFirstVertex = 0;
    submesh->indexOffset = 0;
    // Has to come before the compile step, which follows the indices into the position, normal and
    // texture lists.
    const std::string fault = checkStreams(*source);
    if (!fault.empty())
        throw Exception("The mesh '%s' cannot be uploaded: %s!", meshName, fault.c_str());

    const bool indexed = shouldIndex(submesh->mNumVertices, submesh->mNumIndices);
    const unsigned int mask = ytd::Utils::getFormat(source);
    const GLenum format = interleavedFormat(mask);
    if (format == 0)
        throw Exception("The mesh '%s' has a submesh of vertex format 0x%X, which cannot be drawn!", meshName,
                        mask);
    DEBUG_STRING("%s", formatName(format));

    y3d::Submesh* writable = const_cast<y3d::Submesh*>(source);
    // Plain drawing reads mNumIndices vertices in a row, so the index list goes to the vertex
    // compiler here instead of into a buffer of its own.
    const y3d::Submesh::IndexList* remap = indexed ? nullptr : source->mIndices;
    std::vector<unsigned char> bytes(
        static_cast<size_t>(ytd::Utils::getVertexBufferSize(writable, mask, remap)));
    ytd::Utils::compileVertexBuffer(bytes.data(), source, mask, remap, 0);
    BufferARB* vertices = upload(GL_ARRAY_BUFFER_ARB, bytes, format, kVertexTexts);

    BufferARB* indices = nullptr;
    if (indexed) {
        // The same width has to size the bytes, fill them and choose the GL type, or the draw call
        // would read the indices wrongly.
        const int bits = indexBits(submesh->mNumVertices);
        try {
            bytes.assign(static_cast<size_t>(ytd::Utils::getIndexBufferSize(writable, bits)), 0);
            ytd::Utils::compileIndexBuffer(bytes.data(), source, bits, 0, 0);
            indices = upload(GL_ELEMENT_ARRAY_BUFFER_ARB, bytes, indexType(bits), kIndexTexts);
        } catch (...) {
            // The submesh does not hold the vertex buffer yet, so its one reference has to be
            // dropped here. A failed index buffer has already been released by upload().
            vertices->decRef();
            throw;
        }
    }
    // Handed over only after both uploads succeeded. A failure before this point leaves mInited
    // false and the source in place, so the job can be tried again.
    submesh->vertexBuffer = vertices;
    submesh->indexBuffer = indices;
    submesh->mInited = true;
    // The source is not needed once the buffers exist, and the test of mInited above keeps a
    // second call from reading it.
    submesh->source = nullptr;
}

void SubmeshManager::flush() {
    DEBUG_STRING("SubmeshManager::flush");
}

// Submesh::render() switches these arrays on through glInterleavedArrays() and leaves its buffers
// bound; later drawing from plain memory would otherwise read from them.
void SubmeshManager::clear() {
    DEBUG_STRING("SubmeshManager::clear");
    GLExt::bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    PK_GL_CHECK(kSource, "glBindBufferARB( GL_ELEMENT_ARRAY_BUFFER_ARB, 0)");
    GLExt::bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    PK_GL_CHECK(kSource, "glBindBufferARB( GL_ARRAY_BUFFER_ARB, 0)");
    glDisableClientState(GL_VERTEX_ARRAY);
    PK_GL_CHECK(kSource, "glDisableClientState( GL_VERTEX_ARRAY )");
    glDisableClientState(GL_NORMAL_ARRAY);
    PK_GL_CHECK(kSource, "glDisableClientState( GL_NORMAL_ARRAY )");
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    PK_GL_CHECK(kSource, "glDisableClientState( GL_TEXTURE_COORD_ARRAY )");
}

} // namespace Pelkar
