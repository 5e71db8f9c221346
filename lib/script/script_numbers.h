#ifndef SCRIPT_NUMBERS_H
#define SCRIPT_NUMBERS_H

#include <string>

namespace Script {

// Numbers from attribute text, read as strtod and strtol read them (the leading
// number, 0 when there is none), but held within their type: a value beyond float
// becomes an infinity and one beyond int its limit, where a plain conversion would
// be undefined. The runner reads its configuration with them as well.
float readFloat(const std::string& text);
int readInt(const std::string& text);

} // namespace Script

#endif
