// Reading every entry of a 64 MB zip (stored and deflated entries) through the
// archive beside `unzip -p` of the same file and beside minizip's own reading; and
// looking names up in an archive of 10,000 entries beside minizip's linear
// unzLocateFile. Goals: at least as fast as unzip, lookups independent of the count.
#include "am_archivezip.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Two zip archives are built in a temporary directory with the zip command, then read back through
// AM::ArchiveZIP, minizip and the unzip command. Each archive is a function-local static: the
// first benchmark that asks for its path builds it, before its timed loop, and later ones reuse
// it. One archive has a few large entries and measures throughput; the other has many tiny ones
// and measures opening and finding names.
std::string scratch() {
    static std::string dir = [] {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a literal.
        char pattern[] = "/tmp/bench_am_XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return dir;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    }
} cleanup;

// Any non-zero status ends the program, so no benchmark goes on to time an archive that was not
// built or a command that failed.
void sh(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        fprintf(stderr, "failed: %s\n", command.c_str());
        std::abort();
    }
}

// 8 incompressible .bin entries (stored: zip -n) and 8 text entries (deflated), 4 MB each.
const std::string& bigZip() {
    static std::string path = [] {
        std::string dir = scratch() + "/big";
        std::filesystem::create_directories(dir);
        // The seed runs on from file to file, so the eight noise files differ from each other.
        unsigned seed = 7;
        for (int i = 0; i < 8; ++i) {
            std::vector<unsigned char> noise(4 << 20);
            for (unsigned char& c : noise) {
                seed = seed * 1664525u + 1013904223u;
                c = static_cast<unsigned char>(seed >> 24);
            }
            // The temporary stream closes at the end of the statement, so the file is complete on
            // disk before zip runs.
            std::ofstream(dir + "/n" + std::to_string(i) + ".bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(noise.data()),
                       static_cast<std::streamsize>(noise.size()));
            std::string text;
            while (text.size() < (4u << 20))
                text +=
                    "line " + std::to_string(text.size() * 2654435761u % 100000) + " of the timeline text\n";
            std::ofstream(dir + "/t" + std::to_string(i) + ".txt") << text;
        }
        // Changing into the directory first keeps folders out of the entry names: the first is
        // plain n0.bin.
        sh("cd " + dir + " && zip -q -X -n .bin ../big.zip *.bin *.txt");
        return scratch() + "/big.zip";
    }();
    return path;
}

const std::string& manyZip() {
    static std::string path = [] {
        std::string dir = scratch() + "/many";
        std::filesystem::create_directories(dir);
        for (int i = 0; i < 10000; ++i)
            std::ofstream(dir + "/entry" + std::to_string(i) + ".txt") << i;
        // Recursing from the current directory avoids a command line of 10,000 names. The entries
        // are still stored as entry0.txt and so on, the form the lookups ask for.
        sh("cd " + dir + " && zip -q -X -r ../many.zip .");
        return scratch() + "/many.zip";
    }();
    return path;
}

void BM_ZipReadAllEntries(benchmark::State& state) {
    const std::string& path = bigZip();
    int64_t bytes = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, so opening the archive is timed here as it is for unzip
        // and minizip.
        AM::ArchiveZIP zip(path);
        for (const std::string& name : zip.getEntryNames()) {
            AM::File file = zip.read(name);
            // An entry that could not be read adds nothing to the byte count.
            bytes += file.isNull() ? 0 : file->length;
        }
    }
    state.SetBytesProcessed(bytes);
}

void BM_ZipUnzipPipe(benchmark::State& state) {
    const std::string& path = bigZip();
    const std::string command = "unzip -p " + path + " > /dev/null";
    for (auto _ : state)
        sh(command);
    // The output goes to /dev/null uncounted, so the nominal 64 MB is used. The time includes
    // starting a shell and unzip.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (64 << 20));
}

void BM_ZipBareMinizip(benchmark::State& state) {
    const std::string& path = bigZip();
    int64_t bytes = 0;
    std::vector<unsigned char> buffer(4 << 20);
    for (auto _ : state) {
        unzFile zip = unzOpen64(path.c_str());
        for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
            unzOpenCurrentFile(zip);
            int got;
            // Zero marks the end of an entry and a negative value an error; both stop the loop. A
            // text entry is slightly longer than the buffer and takes more than one read.
            while ((got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
                bytes += got;
            unzCloseCurrentFile(zip);
        }
        unzClose(zip);
    }
    state.SetBytesProcessed(bytes);
}

void BM_ZipLookupIndexed(benchmark::State& state) {
    // Opened before the loop, so only finding and reading an entry is timed.
    AM::ArchiveZIP zip(manyZip());
    int i = 0;
    for (auto _ : state) {
        AM::File file = zip.read("entry" + std::to_string((i += 7919) % 10000) + ".txt");
        benchmark::DoNotOptimize(file.getObject());
    }
}

void BM_ZipLookupMinizipLinear(benchmark::State& state) {
    unzFile zip = unzOpen64(manyZip().c_str());
    int i = 0;
    // Entries hold their own number as text, at most the four digits of 9999, so one read takes a
    // whole entry.
    char buffer[16];
    for (auto _ : state) {
        std::string name = "entry" + std::to_string((i += 7919) % 10000) + ".txt";
        // The 1 asks for a case-sensitive match. A match becomes the current file, which the next
        // call opens.
        unzLocateFile(zip, name.c_str(), 1);
        unzOpenCurrentFile(zip);
        benchmark::DoNotOptimize(unzReadCurrentFile(zip, buffer, sizeof(buffer)));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
}

void BM_ZipOpenAndIndex(benchmark::State& state) {
    const std::string& path = manyZip();
    for (auto _ : state) {
        AM::ArchiveZIP zip(path);
        benchmark::DoNotOptimize(zip.isOpen());
    }
}

} // namespace

// Wall time is needed because unzip works in a child process, whose CPU time is not charged to
// this one. The two benchmarks compared with it use the same clock.
BENCHMARK(BM_ZipReadAllEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipUnzipPipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipBareMinizip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipLookupIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZipLookupMinizipLinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZipOpenAndIndex)->Unit(benchmark::kMillisecond);
