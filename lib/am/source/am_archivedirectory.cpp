#include "am_archivedirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace AM {

namespace {

// Reads the whole regular file behind `stream`; anything else (a folder, a size
// that cannot be told, a read that ends early) is no file at all.
File readStream(FILE* stream, const std::string& name) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode))
        return File();
    if (fseek(stream, 0, SEEK_END) != 0)
        return File();
    long size = ftell(stream);
    if (size < 0 || fseek(stream, 0, SEEK_SET) != 0)
        return File();
    unsigned char* data = new (std::nothrow) unsigned char[size ? static_cast<size_t>(size) : 1];
    if (!data)
        return File();
    FileStructure* structure = new FileStructure;
    structure->filename = name;
    structure->length = size;
    structure->data = data;
    File file(structure);
    if (fread(data, 1, static_cast<size_t>(size), stream) != static_cast<size_t>(size))
        return File();
    return file;
}

// A fresh name beside the target; O_EXCL makes sure no file of someone else is reused.
int openTemporary(const std::string& target, std::string& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        snprintf(suffix, sizeof(suffix), ".tmp.%ld.%u", static_cast<long>(getpid()), counter++);
        temporary = target + suffix;
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// The file a write must replace: a symbolic link is followed, so the link stays and
// its target gets the new contents. Anything that exists but is not a regular file
// (a folder, a device, a pipe) is never replaced by a rename.
bool resolveTarget(const std::string& path, std::string& target) {
    target = path;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    if (S_ISLNK(status.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved)
            return false;
        target = resolved;
        free(resolved);
        if (stat(target.c_str(), &status) != 0)
            return false;
    }
    return S_ISREG(status.st_mode);
}

} // namespace

ArchiveDirectory::ArchiveDirectory(const std::string& pPath) : mPath(pPath) {}

File ArchiveDirectory::read(const std::string& pFilename) {
    // Opened without blocking so that a pipe under a data name cannot stall the
    // program; readStream then refuses everything but a regular file.
    int descriptor = open((mPath + pFilename).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return File();
    FILE* stream = fdopen(descriptor, "rb");
    if (!stream) {
        close(descriptor);
        return File();
    }
    File file = readStream(stream, pFilename);
    fclose(stream);
    return file;
}

bool ArchiveDirectory::write(File pFile) {
    if (pFile.isNull() || pFile->length < 0 || (pFile->length > 0 && !pFile->data))
        return false;
    std::string target;
    if (!resolveTarget(mPath + pFile->filename, target))
        return false;
    std::string temporary;
    int descriptor = openTemporary(target, temporary);
    if (descriptor < 0)
        return false;
    FILE* stream = fdopen(descriptor, "wb");
    if (!stream) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    const size_t length = static_cast<size_t>(pFile->length);
    bool ok = length == 0 || fwrite(pFile->data, 1, length, stream) == length;
    ok = fflush(stream) == 0 && ok;
    ok = fclose(stream) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

} // namespace AM
