#include "am.h"
#include "am_archivedirectory.h"
#include "am_archivezip.h"
#include "am_assert.h"
#include "am_lowercase.h"

namespace AM {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Splits "proto://path"; a separator before any "://" means there is no protocol.
void splitProtocol(const std::string& name, std::string& protocol, std::string& path) {
    protocol.clear();
    path = name;
    for (size_t i = 0; i + 3 < name.size(); ++i) {
        if (name.compare(i, 3, "://") == 0) {
            protocol = name.substr(0, i);
            path = name.substr(i + 3);
            return;
        }
        if (isSeparator(name[i]))
            return;
    }
}

} // namespace

ArchiveManager::ArchiveManager() : mImageManager(new ImageManager) {}

ArchiveManager::~ArchiveManager() {
    for (ArchiveBase* archive : mArchives)
        delete archive;
    mArchives.clear();
    delete mImageManager;
}

int ArchiveManager::addArchive(const std::string& pFilename) {
    if (pFilename.empty())
        return -1;
    std::string protocol, path;
    splitProtocol(pFilename, protocol, path);

    std::string kind = lowerCase(protocol);
    bool fileName = false;
    if (protocol.empty()) {
        size_t slash = path.find_last_of("/\\");
        std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        size_t dot = last.rfind('.');
        if (dot != std::string::npos) {
            kind = lowerCase(last.substr(dot + 1));
            fileName = true;
        }
    }

    if (kind.empty() && !fileName) {
        ArchiveDirectory* folder = new ArchiveDirectory(path);
        folder->setSpareFolder(mSpareFolder);
        mArchives.push_back(folder);
    } else if (kind == "zip")
        mArchives.push_back(new ArchiveZIP(path));
    else
        return -1;
    return static_cast<int>(mArchives.size()) - 1;
}

ArchiveBase* ArchiveManager::getArchive(int pArchiveID) const {
    // Negative indices must be resolved by the caller before this point; here they stop the
    // program.
    AM_ASSERT(pArchiveID >= 0 && pArchiveID < static_cast<int>(mArchives.size()));
    return mArchives[static_cast<size_t>(pArchiveID)];
}

std::string ArchiveManager::locate(const std::string& pFilename, int pArchiveID) const {
    if (pArchiveID < 0) {
        if (mArchives.empty())
            return pFilename;
        pArchiveID = 0;
    }
    return getArchive(pArchiveID)->locate(pFilename);
}

File ArchiveManager::readFile(const std::string& pFilename, int pArchiveID) {
    mError.clear();
    if (pArchiveID >= 0) {
        ArchiveBase* archive = getArchive(pArchiveID);
        File file = archive->read(pFilename);
        mError = archive->getError();
        return file;
    }
    // A later archive may still hold a good copy of an entry an earlier one holds
    // damaged; only when none has it does the damage become the answer.
    for (ArchiveBase* archive : mArchives) {
        File file = archive->read(pFilename);
        if (!file.isNull()) {
            mError.clear();
            return file;
        }
        // The first account is kept. A plain miss leaves it empty, so a later archive can still
        // fill it.
        if (mError.empty())
            mError = archive->getError();
    }
    return File();
}

bool ArchiveManager::writeFile(File pFile, int pArchiveID) {
    mError.clear();
    if (pArchiveID < 0) {
        if (mArchives.empty()) {
            mError = "there is no archive to write into";
            return false;
        }
        pArchiveID = 0;
    }
    ArchiveBase* archive = getArchive(pArchiveID);
    const bool written = archive->write(pFile);
    mError = archive->getError();
    return written;
}

std::string ArchiveManager::writeCopy(File pFile, const std::string& suffix, int mode, int pArchiveID) {
    mError.clear();
    if (pArchiveID < 0) {
        if (mArchives.empty()) {
            mError = "there is no archive to write into";
            return std::string();
        }
        pArchiveID = 0;
    }
    ArchiveBase* archive = getArchive(pArchiveID);
    const std::string written = archive->writeCopy(pFile, suffix, mode);
    mError = archive->getError();
    return written;
}

Permissions ArchiveManager::permissions(const std::string& pFilename, int pArchiveID) const {
    if (pArchiveID >= 0)
        return getArchive(pArchiveID)->permissions(pFilename);
    for (const ArchiveBase* archive : mArchives) {
        const Permissions found = archive->permissions(pFilename);
        if (found.known)
            return found;
    }
    return Permissions();
}

void ArchiveManager::setSpareFolder(const std::string& folder) {
    mSpareFolder = folder;
    for (ArchiveBase* archive : mArchives)
        if (ArchiveDirectory* directory = dynamic_cast<ArchiveDirectory*>(archive))
            directory->setSpareFolder(folder);
}

void ArchiveManager::flush(int pArchiveID) {
    if (pArchiveID >= 0) {
        getArchive(pArchiveID)->flush();
        return;
    }
    for (ArchiveBase* archive : mArchives)
        archive->flush();
}

Image ArchiveManager::loadImage(const std::string& pFileId, int pArchiveID, bool privateCopy) {
    // The file is read before the registry is asked, so a picture whose file is gone throws even
    // if it is still registered.
    File file = readFile(pFileId, pArchiveID);
    if (file.isNull()) {
        if (!mError.empty())
            throw Exception("AM::loadImage, Could not read (%s): %s", pFileId.c_str(), mError.c_str());
        throw Exception("AM::loadImage, File not found (%s)", pFileId.c_str());
    }
    return mImageManager->loadImage(pFileId, file, privateCopy);
}

bool ArchiveManager::writeImage(const std::string& filename, Image& image) {
    File file = mImageManager->encodeImage(filename, image);
    if (file.isNull()) {
        mError = "the picture for '" + filename + "' cannot be encoded";
        return false;
    }
    return writeFile(file, -1);
}

bool ArchiveManager::writeAllToArchive(const std::string& pFilename) {
    return addArchive(pFilename) >= 0;
}

} // namespace AM
