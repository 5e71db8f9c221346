/*
 * Comparison helpers for the math tests, checking vectors, quaternions and matrices element by
 * element within an absolute tolerance. A tolerance of 0 demands equal values. The checks do not
 * end the test on failure, so one call can report several wrong elements, each labelled with the
 * caller's text.
 */
#ifndef SUPPORT_MATHEXPECT_H
#define SUPPORT_MATHEXPECT_H

#include "ymathbase.h"

#include <gtest/gtest.h>

inline void expectVec(const MathBase::Vector3f& actual, const MathBase::Vector3f& expected, float tolerance,
                      const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

inline void expectQuat(const MathBase::Quatf& actual, const MathBase::Quatf& expected, float tolerance,
                       const char* what) {
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what << " w";
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

/* Taking the array by reference makes the compiler reject a table that does not have 16 elements. */
inline void expectMatrix(const MathBase::Matrix4x4Col& actual, const float (&expectedRowMajor)[16],
                         float tolerance, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.get(r, c), expectedRowMajor[r * 4 + c], tolerance)
                << what << " at (" << r << "," << c << ")";
}

#endif
