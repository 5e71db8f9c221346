// fontmaker: renders a scalable font into the HUD's 1-bit bitmap font file
// ("YBF!", glyph width, glyph height, then one bit per glyph pixel for codes 0 to
// 255, most significant bit first, running on across rows and glyphs).
//
//   fontmaker <font.ttf> <output> [width height pixel-size baseline]
//
// Codes 32 to 126 and 160 to 255 take the font's glyphs for the same code points;
// the rest stay blank. Each glyph is rendered hinted and monochrome, thresholded to
// one bit, its baseline on the given row, its ink from column 0 on and kept inside
// the cell. The
// file is written beside the target first and renamed over it, so a failed run
// never leaves half a font behind.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string fontPath;
    std::string outputPath;
    int width = 8;
    int height = 8;
    int pixelSize = 8;
    int baseline = 6; // cell row of the baseline: rows above it carry the ink over the line
    bool preview = false;
};

struct Cell {
    std::vector<unsigned char> pixels; // width x height, 1 for ink
};

bool parseInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool renderGlyph(FT_Face face, unsigned long code, const Options& options, Cell& cell) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0)
        return true; // the font has no such glyph: the cell stays blank
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The ink starts in column 0: the canvas spaces glyphs by their rightmost ink
    // column, so a left bearing would only widen every text.
    const int left = 0;
    const int top = options.baseline - slot->bitmap_top;
    for (unsigned int r = 0; r < bitmap.rows; ++r) {
        const unsigned char* row = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        for (unsigned int c = 0; c < bitmap.width; ++c) {
            bool ink = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                ink = (row[c / 8] >> (7 - c % 8)) & 1;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                ink = row[c] >= 128;
            const int x = left + static_cast<int>(c);
            const int y = top + static_cast<int>(r);
            if (ink && x >= 0 && x < options.width && y >= 0 && y < options.height)
                cell.pixels[y * options.width + x] = 1;
        }
    }
    return true;
}

bool wantedCode(int code) {
    return (code >= 32 && code <= 126) || (code >= 160 && code <= 255);
}

std::vector<unsigned char> packFont(const std::vector<Cell>& cells, const Options& options) {
    std::vector<unsigned char> file = {'Y',
                                       'B',
                                       'F',
                                       '!',
                                       static_cast<unsigned char>(options.width),
                                       static_cast<unsigned char>(options.height)};
    const long bits = 256L * options.width * options.height;
    file.resize(6 + static_cast<size_t>((bits + 7) / 8), 0);
    long n = 0;
    for (const Cell& cell : cells)
        for (unsigned char pixel : cell.pixels) {
            if (pixel)
                file[6 + n / 8] |= static_cast<unsigned char>(0x80 >> (n % 8));
            ++n;
        }
    return file;
}

bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "fontmaker: cannot create '%s'\n", temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "fontmaker: cannot write '%s'\n", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void printPreview(const std::vector<Cell>& cells, const Options& options, const char* sample) {
    for (int r = 0; r < options.height; ++r) {
        for (const char* p = sample; *p; ++p) {
            const Cell& cell = cells[static_cast<unsigned char>(*p)];
            for (int c = 0; c < options.width; ++c)
                std::putchar(cell.pixels[r * options.width + c] ? '#' : '.');
            std::putchar(' ');
        }
        std::putchar('\n');
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc >= 2 && std::string(argv[argc - 1]) == "--preview") {
        options.preview = true;
        --argc;
    }
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr,
                     "usage: fontmaker <font.ttf> <output> [width height pixel-size baseline] [--preview]\n");
        return 2;
    }
    options.fontPath = argv[1];
    options.outputPath = argv[2];
    if (argc == 7 &&
        !(parseInt(argv[3], 1, 255, options.width) && parseInt(argv[4], 1, 255, options.height) &&
          parseInt(argv[5], 1, 255, options.pixelSize) &&
          parseInt(argv[6], 0, options.height, options.baseline))) {
        std::fprintf(stderr,
                     "fontmaker: width and height 1 to 255, pixel size 1 to 255, baseline 0 to height\n");
        return 2;
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fontmaker: the font engine does not start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, options.fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fontmaker: '%s' is not a font the engine can read\n", options.fontPath.c_str());
        FT_Done_FreeType(library);
        return 1;
    }
    int status = 0;
    std::vector<Cell> cells(256);
    for (Cell& cell : cells)
        cell.pixels.assign(static_cast<size_t>(options.width) * options.height, 0);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
        std::fprintf(stderr, "fontmaker: '%s' has no size of %d pixels\n", options.fontPath.c_str(),
                     options.pixelSize);
        status = 1;
    }
    for (int code = 0; status == 0 && code < 256; ++code) {
        if (wantedCode(code) && !renderGlyph(face, static_cast<unsigned long>(code), options, cells[code])) {
            std::fprintf(stderr, "fontmaker: glyph %d of '%s' does not render\n", code,
                         options.fontPath.c_str());
            status = 1;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (status != 0)
        return status;

    if (options.preview)
        printPreview(cells, options, "Hgjyld0:9.|(Q");
    return writeWhole(options.outputPath, packFont(cells, options)) ? 0 : 1;
}
