#ifndef AM_LOWERCASE_H
#define AM_LOWERCASE_H

#include <cctype>
#include <string>

namespace AM {

// Archive kinds and picture extensions match whatever their case: "ZIP://x" is a
// zip archive and "LOGO.PNG" a PNG. Bytes beyond ASCII stay as they are.
inline std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace AM

#endif
