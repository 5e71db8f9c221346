#ifndef AM_COPYNAME_H
#define AM_COPYNAME_H

#include <string>

namespace AM {

// Copies of a user's file never replace one another: each takes the first of
// these names that no file has.
const int kCopyNames = 1000;

// The name of copy number n (0 to kCopyNames - 1) of name: "<name><suffix>" for
// 0, then "<name>.1<suffix>", "<name>.2<suffix>", ...
std::string copyName(const std::string& name, const std::string& suffix, int number);

} // namespace AM

#endif
