#ifndef Y3D_CHUNKID_H
#define Y3D_CHUNKID_H

namespace y3d {

// Chunk identifiers of the scene file. An identifier means what its parent
// chunk says, so one number may stand for different items under different
// parents (0xF020 is a bounding box in a mesh and a file name in an image).
// The low nibble names the payload type for the chunk container: 1 is a byte,
// 7 four floats, 0 a chunk with a length field.
namespace ChunkId {

enum : unsigned short {
    Main = 0x1000,
    Mesh = 0x2000,
    Image = 0x4000,
    Scene = 0x5000,
    Material = 0x6000,

    Name = 0xF010,

    MeshFlags = 0x2011,
    BoundingBox = 0xF020,
    Submesh = 0x2200,

    SubmeshMaterial = 0xF050,
    Indices = 0xFF30,
    Positions = 0xFF00,
    Normals = 0xFF50,
    UVWs = 0xFF10,
    Colors = 0xFF20,
    BoneGroup = 0x2300,
    BoneGroupWeights = 0x2310,

    ImageFilename = 0xF020,

    Attribute = 0x6100,
    MaterialShadeless = 0x6101,
    MaterialSecondFlag = 0x6111,
    AttributeValue = 0xF007,
    Texture = 0x7000,
    TextureImage = 0xF030,
    TextureFlags = 0x7001,

    Camera = 0x5110,
    MeshInstance = 0x5120,
    Dummy = 0x5130,
    Light = 0x5140,
    Armature = 0x5180,

    Location = 0xFA00,
    Rotation = 0xFA10,
    Scale = 0xFA20,
    Lens = 0xFA40,
    LightColor = 0xFA30,
    LightDistance = 0x5150,
    LightEnergy = 0x5160,
    LightFlag = 0x5151,
    MeshName = 0xF040,
    MeshInstanceMaterial = 0xFF80,

    Bone = 0x5190,
};

} // namespace ChunkId
} // namespace y3d

#endif
