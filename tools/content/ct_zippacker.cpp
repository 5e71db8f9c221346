/*
 * Writes the entries in the order given to a temporary file through minizip, closes it, then
 * renames it to the target. The first failure decides the error text, and any failure removes the
 * temporary file.
 */
#include "ct_zippacker.h"

#include <minizip/zip.h>

#include <cstdio>
#include <cstring>

namespace Content {
namespace {

bool addEntry(zipFile zip, const ZipEntry& entry) {
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.tmz_date.tm_year = 2026;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    if (zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_BEST_COMPRESSION) != ZIP_OK)
        return false;
    // An empty entry skips the write but still gets its place in the archive.
    bool ok = entry.bytes.empty() ||
              zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) == ZIP_OK;
    // The close stands left of && so that it runs even after a failed write.
    return (zipCloseFileInZip(zip) == ZIP_OK) && ok;
}

} // namespace

bool packZip(const std::string& path, const std::vector<ZipEntry>& entries, std::string& error) {
    const std::string temp = path + ".tmp";
    zipFile zip = zipOpen(temp.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        error = "cannot create '" + temp + "'";
        return false;
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        if (!addEntry(zip, entry)) {
            error = "cannot add '" + entry.name + "' to '" + temp + "'";
            ok = false;
            break;
        }
    }
    // Closed after a failed entry too, to release the handle; testing ok keeps the earlier error.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        error = "cannot finish '" + temp + "'";
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename '" + temp + "' to '" + path + "'";
        ok = false;
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}

} // namespace Content
