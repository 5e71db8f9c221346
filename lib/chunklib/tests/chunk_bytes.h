#ifndef CHUNKLIB_TESTS_CHUNK_BYTES_H
#define CHUNKLIB_TESTS_CHUNK_BYTES_H

#include <cstdint>
#include <vector>

// The 30-byte container with tag "ABCD", version 0.4 and flags 1: chunk 0x1000
// holding 0x2000, which holds the name chunk 0xF010 ("ab") and the one-byte typed
// chunk 0x2011.
inline std::vector<std::uint8_t> workedExample() {
    return {'A',  'B',  'C',  'D',  0x00, 0x04,                   // header
            0x00, 0x10, 0x12, 0x00, 0x00, 0x00,                   // 0x1000, 18 bytes
            0x00, 0x20, 0x0C, 0x00, 0x00, 0x00,                   // 0x2000, 12 bytes
            0x10, 0xF0, 0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x00, // 0xF010, 3 bytes
            0x11, 0x20, 0x01};                                    // 0x2011, 1 byte
}

inline void appendChunkHeader(std::vector<std::uint8_t>& bytes, std::uint16_t id, std::uint32_t length) {
    bytes.push_back(static_cast<std::uint8_t>(id));
    bytes.push_back(static_cast<std::uint8_t>(id >> 8));
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
}

#endif
