#ifndef DOVIK64K_POINT3D_H
#define DOVIK64K_POINT3D_H

namespace dovik64k {

// A position, normal or texture coordinate of three floats.
struct Point3D {
    float x, y, z;

    Point3D() : x(0), y(0), z(0) {}
    Point3D(float x, float y, float z) : x(x), y(y), z(z) {}

    void set(float nx, float ny, float nz) {
        x = nx;
        y = ny;
        z = nz;
    }

    Point3D operator+(const Point3D& o) const { return Point3D(x + o.x, y + o.y, z + o.z); }
    Point3D operator-(const Point3D& o) const { return Point3D(x - o.x, y - o.y, z - o.z); }
    Point3D operator*(float f) const { return Point3D(x * f, y * f, z * f); }

    // Change the point and return a copy of it (not a reference).
    Point3D operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    Point3D operator+=(const Point3D& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }

    bool operator==(const Point3D& o) const { return x == o.x && y == o.y && z == o.z; }

    // The point must not be (0, 0, 0).
    void normalize();
};

// Arrays of points are handed to OpenGL as packed vertex arrays.
static_assert(sizeof(Point3D) == 3 * sizeof(float), "Point3D must be three packed floats");

} // namespace dovik64k

#endif
