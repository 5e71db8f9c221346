#ifndef AM_PERMISSIONS_H
#define AM_PERMISSIONS_H

#include <vector>

namespace AM {

// A plain file's permission bits, as far as the archive holding it has such bits.
struct Permissions {
    bool known = false; // false: no plain file of that name, or an archive without bits
    unsigned mode = 0;  // the nine permission bits
    bool writable = false;
};

// Whether the permission bits let a process write the file: the bits of the one
// class the process falls in (owner, else group, else others). Root, whom the bits
// do not stop, is held to any write bit at all, so that a file its owner made
// read-only stays read-only for root too. groups: the effective group and the
// supplementary ones.
bool writableByBits(unsigned mode, unsigned owner, unsigned group, unsigned uid,
                    const std::vector<unsigned>& groups);

// The process's effective group and its supplementary groups, as writableByBits
// takes them.
std::vector<unsigned> processGroups();

} // namespace AM

#endif
