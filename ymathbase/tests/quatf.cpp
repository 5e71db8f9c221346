#include "support_mathexpect.h"

#include <cmath>

using MathBase::Matrix4x4Col;
using MathBase::Quatf;
using MathBase::Vector3f;

namespace {

const float kPi = 3.14159265358979f;
const float kC45 = std::cos(kPi / 4.0f);
const float kS45 = std::sin(kPi / 4.0f);

struct EulerCase {
    const char* name;
    Vector3f euler;
    Quatf expected;
};

// Expected values in the demo's Y-up axes: the tool's X stays X, its Z turns
// into our Y and its Y into our -Z.
const EulerCase kEulerCases[] = {
    {"zero", {0, 0, 0}, {1, 0, 0, 0}},
    {"quarter about tool Z", {0, 0, kPi / 2}, {kC45, 0, kS45, 0}},
    {"quarter about tool X", {kPi / 2, 0, 0}, {kC45, kS45, 0, 0}},
    {"quarter about tool Y", {0, kPi / 2, 0}, {kC45, 0, 0, -kS45}},
    {"half about tool X", {kPi, 0, 0}, {0, 1, 0, 0}},
    {"negative quarter about tool Z", {0, 0, -kPi / 2}, {kC45, 0, -kS45, 0}},
    // X then Y, both quarter turns: qy * qx = (1/2, 1/2, 1/2, -1/2) in the
    // tool's axes.
    {"quarter X then quarter Y", {kPi / 2, kPi / 2, 0}, {0.5f, 0.5f, -0.5f, -0.5f}},
};

TEST(QuatfFromBlenderEuler, KnownRotations) {
    for (const EulerCase& c : kEulerCases) {
        Quatf q(9, 9, 9, 9);
        q.fromBlenderEuler(c.euler);
        expectQuat(q, c.expected, 1e-6f, c.name);
    }
}

// Rotation matrix in the tool's Z-up axes: Rz * Ry * Rx (X applied first).
Vector3f rotateInToolAxes(const Vector3f& e, const Vector3f& v) {
    Vector3f p = v;
    p = Vector3f(p.x, std::cos(e.x) * p.y - std::sin(e.x) * p.z, std::sin(e.x) * p.y + std::cos(e.x) * p.z);
    p = Vector3f(std::cos(e.y) * p.x + std::sin(e.y) * p.z, p.y, -std::sin(e.y) * p.x + std::cos(e.y) * p.z);
    p = Vector3f(std::cos(e.z) * p.x - std::sin(e.z) * p.y, std::sin(e.z) * p.x + std::cos(e.z) * p.y, p.z);
    return p;
}

Vector3f toolToOurs(const Vector3f& v) {
    return Vector3f(v.x, v.z, -v.y);
}

// The quaternion must rotate a vector, seen in our axes, exactly as the
// tool's Euler rotation rotates it in its own.
TEST(QuatfFromBlenderEuler, AgreesWithToolRotationForMixedAngles) {
    const Vector3f angles[] = {
        {0.3f, -1.1f, 2.0f}, {-2.5f, 0.7f, -0.4f}, {1.0f, 1.0f, 1.0f}, {3.0f, -3.0f, 0.1f}};
    const Vector3f probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5f, -2.0f, 1.5f}};
    for (const Vector3f& e : angles) {
        Quatf q;
        q.fromBlenderEuler(e);
        EXPECT_NEAR(q.length(), 1.0f, 1e-6f);
        Matrix4x4Col r;
        r.setFromQuat(q);
        for (const Vector3f& v : probes) {
            const Vector3f expected = toolToOurs(rotateInToolAxes(e, v));
            expectVec(r.transformVector(toolToOurs(v)), expected, 2e-5f, "rotated probe");
        }
    }
}

TEST(Quatf, DefaultIsIdentity) {
    EXPECT_EQ(Quatf(), Quatf(1, 0, 0, 0));
}

TEST(Quatf, NormalizeAndInvert) {
    Quatf q(0, 3, 0, 4);
    q.normalize();
    expectQuat(q, Quatf(0, 0.6f, 0, 0.8f), 1e-7f, "normalised");

    // A quaternion that is not of unit length inverts through its squared norm.
    Quatf r(2, 0, 0, 0);
    r.invert();
    expectQuat(r, Quatf(0.5f, 0, 0, 0), 0, "inverse of 2");

    Quatf a;
    a.fromBlenderEuler(Vector3f(0.4f, -0.9f, 1.3f));
    Quatf inv = a;
    inv.invert();
    expectQuat(a * inv, Quatf(1, 0, 0, 0), 1e-6f, "q * q^-1");
}

TEST(QuatfDeathTest, NormalizeOfTinyQuaternionStops) {
    Quatf q(1e-11f, 0, 0, 0);
    EXPECT_DEATH(q.normalize(), "length>1E-10.*mb_quatf\\.h.*void MathBase::Quatf::normalize\\(\\)");
}

TEST(QuatfDeathTest, InvertOfTinyQuaternionStops) {
    Quatf q(1e-7f, 0, 0, 0); // norm2 1E-14
    EXPECT_DEATH(q.invert(), "norm2>1E-13.*mb_quatf\\.h.*void MathBase::Quatf::invert\\(\\)");
    Quatf nan(std::nanf(""), 0, 0, 0);
    EXPECT_DEATH(nan.invert(), "norm2>1E-13");
}

} // namespace
