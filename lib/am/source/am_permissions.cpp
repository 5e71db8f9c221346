#include "am_permissions.h"

#include <unistd.h>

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

std::vector<unsigned> processGroups() {
    std::vector<unsigned> groups(1, getegid());
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> more(static_cast<size_t>(count));
        const int got = getgroups(count, more.data());
        for (int i = 0; i < got; ++i)
            groups.push_back(more[static_cast<size_t>(i)]);
    }
    return groups;
}

} // namespace AM
