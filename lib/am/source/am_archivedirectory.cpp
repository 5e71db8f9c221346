#include "am_archivedirectory.h"

#include "am_copyname.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace AM {

namespace {

std::string describe(const char* what, const std::string& path, int error) {
    return what + std::string(" '") + path + "': " + std::strerror(error);
}

// Reads the whole regular file behind `stream`; anything else (a folder, a size
// that cannot be told) is no file at all, and a read that ends early says so.
File readStream(FILE* stream, const std::string& name, const std::string& path, std::string& error) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || !S_ISREG(status.st_mode))
        return File();
    if (fseek(stream, 0, SEEK_END) != 0)
        return File();
    long size = ftell(stream);
    if (size < 0 || fseek(stream, 0, SEEK_SET) != 0)
        return File();
    unsigned char* data = new (std::nothrow) unsigned char[size ? static_cast<size_t>(size) : 1];
    if (!data) {
        error = "'" + path + "' is too large to hold in memory";
        return File();
    }
    FileStructure* structure = new FileStructure;
    structure->filename = name;
    structure->length = size;
    structure->data = data;
    File file(structure);
    if (fread(data, 1, static_cast<size_t>(size), stream) != static_cast<size_t>(size)) {
        error = ferror(stream) ? describe("cannot read", path, errno) : "'" + path + "' ended early";
        return File();
    }
    return file;
}

// A fresh name beside the target; O_EXCL makes sure no file of someone else is reused.
// Made with mode (less the umask), so that it is never more open than the file it
// is to become: others could open it while it is written.
int openTemporary(const std::string& target, std::string& temporary, unsigned mode) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        snprintf(suffix, sizeof(suffix), ".tmp.%ld.%u", static_cast<long>(getpid()), counter++);
        temporary = target + suffix;
        int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// The file a write must replace, found through any symbolic links: the links stay
// and the file they lead to gets the new contents, also when it does not exist yet.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status;
};

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
    return path.substr(folderOf(path).size());
}

// Anything that exists but is not a regular file (a folder, a device, a pipe) is
// never replaced.
bool resolveTarget(const std::string& path, Target& target, std::string& error) {
    target.path = path;
    // As many links as the system itself follows before it gives up.
    for (int depth = 0; depth < 40; ++depth) {
        if (lstat(target.path.c_str(), &target.status) != 0) {
            if (errno == ENOENT)
                return true;
            error = describe("cannot look at", target.path, errno);
            return false;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            if (S_ISREG(target.status.st_mode))
                return true;
            error = "'" + target.path + "' is not a plain file";
            return false;
        }
        std::vector<char> link(PATH_MAX + 1);
        const ssize_t length = readlink(target.path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size()) {
            error = describe("cannot follow the link", target.path, length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string next(link.data(), static_cast<size_t>(length));
        target.path = next[0] == '/' ? next : folderOf(target.path) + next;
    }
    error = describe("cannot follow the link", path, ELOOP);
    return false;
}

bool writeAll(int descriptor, const unsigned char* data, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t wrote = pwrite(descriptor, data + done, length - done, static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Gives the open temporary file its permission bits (unless mode is -1) and the
// bytes, and closes it; on failure it is removed again. Errors name target: the
// temporary file is gone when they are read.
bool fillTemporary(int descriptor, const std::string& temporary, int mode, const unsigned char* data,
                   size_t length, const std::string& target, const char* permissionsError,
                   std::string& error) {
    bool ok = true;
    // Set before a byte is written; fchmod, unlike open, is not cut by the umask.
    if (mode >= 0 && fchmod(descriptor, static_cast<mode_t>(mode)) != 0) {
        error = describe(permissionsError, target, errno);
        ok = false;
    }
    if (ok && !writeAll(descriptor, data, length)) {
        error = describe("cannot write", target, errno);
        ok = false;
    }
    if (close(descriptor) != 0 && ok) {
        error = describe("cannot write", target, errno);
        ok = false;
    }
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

// Gives the finished file from its name to, unless a file (or a link) of that name
// exists: 0, or the errno of the failure, EEXIST when the name is taken.
int placeWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot rename without replacing can mostly still link.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    unlink(from.c_str());
    return 0;
}

// Writes the bytes as prefix + copyName(name, suffix, n) for the first n that no
// file has; returns that name (without the prefix), empty on failure.
std::string writeNewCopy(const std::string& prefix, const std::string& name, const std::string& suffix,
                         const unsigned char* data, size_t length, int mode, std::string& error) {
    const std::string first = prefix + copyName(name, suffix, 0);
    std::string temporary;
    const int descriptor = openTemporary(first, temporary, mode < 0 ? 0666u : static_cast<unsigned>(mode));
    if (descriptor < 0) {
        error = describe("cannot make a file beside", first, errno);
        return std::string();
    }
    if (!fillTemporary(descriptor, temporary, mode, data, length, first, "cannot give its permissions to",
                       error))
        return std::string();
    for (int number = 0; number < kCopyNames; ++number) {
        const std::string copy = copyName(name, suffix, number);
        const int failure = placeWithoutReplacing(temporary, prefix + copy);
        if (failure == 0)
            return copy;
        if (failure != EEXIST) {
            error = describe("cannot make", prefix + copy, failure);
            unlink(temporary.c_str());
            return std::string();
        }
    }
    unlink(temporary.c_str());
    error = "no free name for a copy: '" + first + "' to '" + prefix +
            copyName(name, suffix, kCopyNames - 1) + "' are all taken";
    return std::string();
}

// Keeps a whole copy of the old contents in the spare folder, with the file's
// permissions (it may be private); false, and nothing kept, when it cannot.
bool keepSpare(const Target& target, const std::vector<unsigned char>& old, const std::string& spareFolder,
               std::string& spare, std::string& error) {
    std::string why;
    const std::string name = writeNewCopy(spareFolder, baseNameOf(target.path), ".old", old.data(),
                                          old.size(), static_cast<int>(target.status.st_mode & 0777), why);
    if (name.empty()) {
        error = "cannot rewrite '" + target.path + "' in place: no copy of it can be kept meanwhile: " + why;
        return false;
    }
    spare = spareFolder + name;
    return true;
}

// Replaces the contents of an existing file without a second file beside it, for a
// folder that takes no new files. A copy of the old contents goes to the spare
// folder first, when there is one. The room is claimed next, so a full disk or a
// size limit fails before a byte of the old contents changes; should writing fail
// after that all the same, the old contents are put back.
bool writeInPlace(const Target& target, const unsigned char* data, size_t length,
                  const std::string& spareFolder, std::string& error) {
    const int descriptor = open(target.path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        error = describe("cannot open", target.path, errno);
        return false;
    }
    std::vector<unsigned char> old(static_cast<size_t>(target.status.st_size));
    bool ok = old.empty() || pread(descriptor, old.data(), old.size(), 0) == static_cast<ssize_t>(old.size());
    if (!ok)
        error = describe("cannot read", target.path, errno);
    std::string spare;
    if (ok && !spareFolder.empty())
        ok = keepSpare(target, old, spareFolder, spare, error);
    if (ok && length > 0) {
        const int room = posix_fallocate(descriptor, 0, static_cast<off_t>(length));
        ok = room == 0;
        if (!ok)
            error = describe("no room to write", target.path, room);
    }
    bool touched = false;
    if (ok) {
        touched = true;
        ok = writeAll(descriptor, data, length) && ftruncate(descriptor, static_cast<off_t>(length)) == 0;
        if (!ok) {
            error = describe("cannot write", target.path, errno);
            if (writeAll(descriptor, old.data(), old.size()) &&
                ftruncate(descriptor, static_cast<off_t>(old.size())) == 0) {
                error += " (the previous contents were put back)";
                touched = false;
            }
        }
    }
    if (close(descriptor) != 0 && ok) {
        error = describe("cannot write", target.path, errno);
        ok = false;
    }
    // The copy stays only while the file may not hold what it held.
    if (!spare.empty()) {
        if (ok || !touched)
            unlink(spare.c_str());
        else
            error += " (its previous contents are kept in '" + spare + "')";
    }
    return ok;
}

} // namespace

ArchiveDirectory::ArchiveDirectory(const std::string& pPath) : mPath(pPath) {}

std::string ArchiveDirectory::locate(const std::string& pFilename) const {
    return mPath + pFilename;
}

File ArchiveDirectory::read(const std::string& pFilename) {
    mError.clear();
    const std::string path = mPath + pFilename;
    // Opened without blocking so that a pipe under a data name cannot stall the
    // program; readStream then refuses everything but a regular file.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            mError = describe("cannot open", path, errno);
        return File();
    }
    FILE* stream = fdopen(descriptor, "rb");
    if (!stream) {
        mError = describe("cannot open", path, errno);
        close(descriptor);
        return File();
    }
    File file = readStream(stream, pFilename, path, mError);
    fclose(stream);
    return file;
}

bool ArchiveDirectory::write(File pFile) {
    mError.clear();
    if (pFile.isNull() || pFile->length < 0 || (pFile->length > 0 && !pFile->data)) {
        mError = "nothing to write";
        return false;
    }
    Target target;
    if (!resolveTarget(mPath + pFile->filename, target, mError))
        return false;
    const size_t length = static_cast<size_t>(pFile->length);
    // The new file stands in for the old one: it keeps the old one's permissions
    // (a private 0600 file stays private).
    const int mode = target.exists ? static_cast<int>(target.status.st_mode & 0777) : -1;
    std::string temporary;
    const int descriptor =
        openTemporary(target.path, temporary, mode < 0 ? 0666u : static_cast<unsigned>(mode));
    if (descriptor < 0) {
        // A file the user may write in a folder that takes no new files.
        if ((errno == EACCES || errno == EPERM) && target.exists)
            return writeInPlace(target, pFile->data, length, mSpareFolder, mError);
        mError = describe("cannot make a file beside", target.path, errno);
        return false;
    }
    if (!fillTemporary(descriptor, temporary, mode, pFile->data, length, target.path,
                       "cannot give the old permissions to the new", mError))
        return false;
    if (rename(temporary.c_str(), target.path.c_str()) != 0) {
        mError = describe("cannot replace", target.path, errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string ArchiveDirectory::writeCopy(File pFile, const std::string& suffix, int mode) {
    mError.clear();
    if (pFile.isNull() || pFile->length < 0 || (pFile->length > 0 && !pFile->data)) {
        mError = "nothing to write";
        return std::string();
    }
    return writeNewCopy(mPath, pFile->filename, suffix, pFile->data, static_cast<size_t>(pFile->length), mode,
                        mError);
}

Permissions ArchiveDirectory::permissions(const std::string& pFilename) const {
    Permissions result;
    struct stat status;
    if (stat((mPath + pFilename).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return result;
    result.known = true;
    result.mode = status.st_mode & 0777;
    result.writable = writableByBits(result.mode, status.st_uid, status.st_gid, geteuid(), processGroups());
    return result;
}

} // namespace AM
