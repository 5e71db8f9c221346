// Opens arbitrary bytes as a zip archive and reads every entry it lists.
#include "am_archivezip.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An anonymous file in memory gives the archive class a path to open without touching the
    // disk.
    int descriptor = memfd_create("fuzz_zip", MFD_CLOEXEC);
    if (descriptor < 0)
        return 0;
    // After a short write the input is skipped. The archive's scope ends before the descriptor is
    // closed.
    if (write(descriptor, data, size) == static_cast<ssize_t>(size)) {
        AM::ArchiveZIP zip("/proc/self/fd/" + std::to_string(descriptor));
        for (const std::string& name : zip.getEntryNames()) {
            AM::File file = zip.read(name);
            // Reading the last byte lets a sanitizer notice a length larger than the buffer.
            if (!file.isNull() && file->length > 0) {
                volatile unsigned char last = file->data[file->length - 1];
                (void)last;
            }
        }
        zip.read("missing");
    }
    close(descriptor);
    return 0;
}
