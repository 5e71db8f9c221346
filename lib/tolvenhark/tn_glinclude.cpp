/*
 * Turns a pending GL error into an exception: GL_REPORT_ERROR() reads one code through a
 * replaceable function pointer, looks up its name and throws if there is one.
 */
#include "tn_glinclude.h"

namespace {

const int kErrorCount = 8;

// Row n here pairs with row n of kErrorNames, so a new code needs an entry in both tables and a
// larger kErrorCount.
const unsigned int kErrorCodes[kErrorCount] = {
    0x0000, 0x0500, 0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x8031,
};

const char* const kErrorNames[kErrorCount] = {
    "GL_NO_ERROR",       "GL_INVALID_ENUM",    "GL_INVALID_VALUE", "GL_INVALID_OPERATION",
    "GL_STACK_OVERFLOW", "GL_STACK_UNDERFLOW", "GL_OUT_OF_MEMORY", "GL_TABLE_TOO_LARGE",
};

GLenum callGlGetError() {
    return glGetError();
}

Tolvenhark::GlGetErrorFunction gGetError = &callGlGetError;

} // namespace

namespace Tolvenhark {

const char* glErrorName(unsigned int code) {
    // Row 0 is "no error" and never reported.
    for (int row = 1; row < kErrorCount; ++row)
        if (kErrorCodes[row] == code)
            return kErrorNames[row];
    return nullptr;
}

GlGetErrorFunction setGlGetErrorFunction(GlGetErrorFunction function) {
    GlGetErrorFunction previous = gGetError;
    // Null puts the real glGetError back, so the pointer is never null when the check calls
    // through it.
    gGetError = function != nullptr ? function : &callGlGetError;
    return previous;
}

} // namespace Tolvenhark

void GL_REPORT_ERROR(const char* file, int line, const char* text) {
    const GLenum code = gGetError();
    if (code == GL_NO_ERROR)
        return;
    const char* name = Tolvenhark::glErrorName(code);
    if (name == nullptr)
        return;
    throw Tolvenhark::Exception("[Tolvenhark] GL-error at [%d] %s\nLine: %s\nError: '%s'", line,
                                file != nullptr ? file : "", text != nullptr ? text : "", name);
}
