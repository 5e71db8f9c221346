#ifndef Y3D_COLOR4F_H
#define Y3D_COLOR4F_H

namespace y3d {

// A colour as OpenGL takes it (four floats r, g, b, a); 16 bytes in the file.
struct Color4f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color4f() = default;
    Color4f(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const Color4f& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4f& o) const { return !(*this == o); }
};

} // namespace y3d

#endif
