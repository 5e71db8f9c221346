/*
 * Parses with the wider types of strtod and strtol, then clamps before narrowing.
 */
#include "script_numbers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Script {

float readFloat(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // "1e39" fits a double but not a float, so it becomes infinity. A NaN fails both comparisons
    // and passes through unchanged.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

int readInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace Script
