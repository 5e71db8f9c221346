#include "am_permissions.h"

#include <algorithm>

namespace AM {

bool writableByBits(unsigned mode, unsigned owner, unsigned group, unsigned uid,
                    const std::vector<unsigned>& groups) {
    if (uid == 0)
        return (mode & 0222) != 0;
    if (uid == owner)
        return (mode & 0200) != 0;
    if (std::find(groups.begin(), groups.end(), group) != groups.end())
        return (mode & 0020) != 0;
    return (mode & 0002) != 0;
}

} // namespace AM
