/*
 * A two-component float value type whose arithmetic operators return new vectors and leave both
 * operands unchanged. Equality compares the components exactly, so a NaN component makes a vector
 * unequal even to itself.
 */
#ifndef MB_VECTOR2F_H
#define MB_VECTOR2F_H

namespace MathBase {

struct Vector2f {
    float x;
    float y;

    Vector2f() : x(0.0f), y(0.0f) {}
    Vector2f(float px, float py) : x(px), y(py) {}

    Vector2f operator+(const Vector2f& o) const { return Vector2f(x + o.x, y + o.y); }
    Vector2f operator-(const Vector2f& o) const { return Vector2f(x - o.x, y - o.y); }
    Vector2f operator*(float s) const { return Vector2f(x * s, y * s); }
    bool operator==(const Vector2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2f& o) const { return !(*this == o); }
};

} // namespace MathBase

#endif
