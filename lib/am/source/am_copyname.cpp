#include "am_copyname.h"

namespace AM {

std::string copyName(const std::string& name, const std::string& suffix, int number) {
    if (number == 0)
        return name + suffix;
    return name + "." + std::to_string(number) + suffix;
}

} // namespace AM
