// musicmaker <out.ogg>: renders the demo's song and writes it as Ogg Vorbis,
// through a temporary file that replaces the target only when it is whole.
#include "mu_oggwriter.h"
#include "mu_song.h"

#include <cstdio>
#include <string>

namespace {

bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: musicmaker <out.ogg>\n");
        return 2;
    }
    const int rate = 44100;
    Music::Song song;
    std::vector<unsigned char> ogg;
    std::string error;
    if (!Music::encodeOggVorbis(song.render(rate), rate, 0.45f, "Hallows of Quenmar", ogg, error)) {
        std::fprintf(stderr, "musicmaker: %s\n", error.c_str());
        return 1;
    }
    if (!writeWhole(argv[1], ogg)) {
        std::fprintf(stderr, "musicmaker: could not write '%s'\n", argv[1]);
        return 1;
    }
    std::printf("musicmaker: %s, %.1f s, %zu bytes\n", argv[1], song.lengthSeconds(), ogg.size());
    return 0;
}
