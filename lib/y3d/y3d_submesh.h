#ifndef Y3D_SUBMESH_H
#define Y3D_SUBMESH_H

#include "y3d_typedef.h"

#include "mb_aabbpointsf.h"

#include <string>
#include <vector>

namespace ChunkLib {
class ReadBuffer;
class WriteBuffer;
} // namespace ChunkLib

namespace y3d {

class BoneGroup;

// One material's part of a mesh: vertex streams indexed by one vertex number,
// and three indices per triangle. A null list is an absent stream. Every list
// and bone group is owned; the setters take ownership of what they are given.
class Submesh {
public:
    typedef StructList<Index> IndexList;
    typedef StructList<Color4f> ColorList;

    Submesh();
    explicit Submesh(const std::string& material);
    ~Submesh();
    Submesh(const Submesh&) = delete;
    Submesh& operator=(const Submesh&) = delete;

    // Deletes every stream and bone group and forgets the box; the material
    // name and the box corners stay.
    void clear();
    // Reads the items of the submesh chunk that the caller has opened.
    void loadChunk(ChunkLib::ReadBuffer& buffer);
    void writeChunk(ChunkLib::WriteBuffer& buffer) const;

    // Each replaces the held list (deleting it unless it is the same list).
    void setIndices(IndexList* list);
    void setPositions(UVWList* list);
    void setNormals(UVWList* list);
    // channel must be an existing channel (a programming error otherwise).
    void setUVW(int channel, UVWList* list);
    void setColors(int channel, ColorList* list);
    // Append a channel; return its number.
    int addUVW(UVWList* list);
    int addColors(ColorList* list);
    // The same from plain values, for scenes built in code; each returns the new
    // list or channel number.
    IndexList* setIndices(const std::vector<Index>& indices);
    UVWList* setPositions(const std::vector<MathBase::Vector3f>& positions);
    UVWList* setNormals(const std::vector<MathBase::Vector3f>& normals);
    int addUVW(const std::vector<MathBase::Vector3f>& uvws);
    int addColors(const std::vector<Color4f>& colors);
    // Takes ownership; returns the group.
    BoneGroup* addBoneGroup(BoneGroup* group);
    BoneGroup* addBoneGroup(const std::string& name);
    void setBoundingBox(const MathBase::AABBpointsf& box);

    bool mHasBoundingBox;
    MathBase::AABBpointsf mBoundingBox;
    std::string mMaterial;
    IndexList* mIndices;
    UVWList* mPositions;
    UVWList* mNormals;
    std::vector<UVWList*> mUVWs;
    std::vector<ColorList*> mColors;
    std::vector<BoneGroup*> mBoneGroups;
};

} // namespace y3d

#endif
