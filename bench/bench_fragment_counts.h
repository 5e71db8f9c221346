#ifndef BENCH_FRAGMENT_COUNTS_H
#define BENCH_FRAGMENT_COUNTS_H

// What llvmpipe's rasterizer is given to do between begin() and end(), counted
// by the GL's own queries: the samples that pass the depth test, the fragments
// the fragment stage runs for (whole 4 x 4 blocks wherever a triangle touches
// one, so small triangles run it for many pixels they do not cover), and the
// triangles left after clipping. Counting waits for the GPU, so it belongs in
// a pass of its own, never in a timed frame. Without the pipeline statistics
// extension only the samples are counted.

#include "tn_glinclude.h"

#include <SDL/SDL.h>

#include <cstring>

namespace BenchFragments {

struct Counts {
    double passed = 0;    // samples through the depth test
    double shaded = 0;    // fragments the fragment stage ran for
    double triangles = 0; // primitives out of the clipper
};

class FragmentCounter {
public:
    FragmentCounter() {
        mGen = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
        mDelete = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
        mBegin = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
        mEnd = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
        mResult = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        mStatistics =
            extensions != nullptr && std::strstr(extensions, "GL_ARB_pipeline_statistics_query") != nullptr;
        if (available())
            mGen(kKinds, mQueries);
    }
    ~FragmentCounter() {
        if (available())
            mDelete(kKinds, mQueries);
    }
    FragmentCounter(const FragmentCounter&) = delete;
    FragmentCounter& operator=(const FragmentCounter&) = delete;

    bool available() const { return mGen && mDelete && mBegin && mEnd && mResult; }
    bool statistics() const { return mStatistics; }

    void begin() {
        for (int k = 0; k < used(); ++k)
            mBegin(kTargets[k], mQueries[k]);
    }

    // Waits for the frame's rasterization and adds its counts to the sum.
    void end() {
        for (int k = used() - 1; k >= 0; --k)
            mEnd(kTargets[k]);
        GLuint values[kKinds] = {0, 0, 0};
        for (int k = 0; k < used(); ++k)
            mResult(mQueries[k], GL_QUERY_RESULT, &values[k]);
        mSum.passed += values[0];
        mSum.shaded += values[1];
        mSum.triangles += values[2];
        ++mFrames;
    }

    // The mean per counted frame, the fragment counts in windows of the given size.
    Counts perFrame(double windowPixels) const {
        Counts mean;
        if (mFrames == 0 || windowPixels <= 0)
            return mean;
        mean.passed = mSum.passed / mFrames / windowPixels;
        mean.shaded = mSum.shaded / mFrames / windowPixels;
        mean.triangles = mSum.triangles / mFrames;
        return mean;
    }

private:
    static const int kKinds = 3;
    static constexpr GLenum kTargets[kKinds] = {GL_SAMPLES_PASSED, GL_FRAGMENT_SHADER_INVOCATIONS_ARB,
                                                GL_CLIPPING_OUTPUT_PRIMITIVES_ARB};
    int used() const { return mStatistics ? kKinds : 1; }

    PFNGLGENQUERIESPROC mGen = nullptr;
    PFNGLDELETEQUERIESPROC mDelete = nullptr;
    PFNGLBEGINQUERYPROC mBegin = nullptr;
    PFNGLENDQUERYPROC mEnd = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC mResult = nullptr;
    bool mStatistics = false;
    GLuint mQueries[kKinds] = {0, 0, 0};
    Counts mSum;
    long mFrames = 0;
};

} // namespace BenchFragments

#endif
