// contactsheet <output.png> <frame.png>...: shrinks the frames and tiles them,
// four to a row, into one PNG (the README's picture of the demo).
#include "cs_sheet.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// The folder part of a path, with its slash ("" for a bare name).
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    return path.substr(folderOf(path).size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contactsheet <output.png> <frame.png>...\n");
        return 2;
    }
    try {
        std::vector<AM::Image> frames;
        for (int i = 2; i < argc; ++i) {
            AM::ArchiveManager folder;
            folder.addArchive(folderOf(argv[i]).empty() ? "./" : folderOf(argv[i]));
            frames.push_back(folder.loadImage(nameOf(argv[i]), -1, true));
        }
        AM::Image sheet = ContactSheet::tile(frames, ContactSheet::Layout());
        AM::ArchiveManager out;
        out.addArchive(folderOf(argv[1]).empty() ? "./" : folderOf(argv[1]));
        if (!out.writeImage(nameOf(argv[1]), sheet)) {
            std::fprintf(stderr, "contactsheet: cannot write '%s'\n", argv[1]);
            return 1;
        }
        std::printf("contactsheet: %s, %d x %d, %d frames\n", argv[1], sheet->getWidth(), sheet->getHeight(),
                    argc - 2);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contactsheet: %s\n", error.what());
        return 1;
    }
    return 0;
}
