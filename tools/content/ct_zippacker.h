#pragma once
// Packs files into a zip archive with minizip's writer. Entries carry a fixed date
// so the same content always gives the same archive bytes. The archive is written
// beside its target and renamed over it only when whole.
#include <string>
#include <vector>

namespace Content {

struct ZipEntry {
    std::string name;                 // the name inside the archive, '/'-separated
    std::vector<unsigned char> bytes;
};

bool packZip(const std::string& path, const std::vector<ZipEntry>& entries, std::string& error);

} // namespace Content
