// PNG and JPEG decoding through the registry, PNG encoding, the TGA refusal.
#include "am.h"
#include "am_imagecodec_jpeg.h"
#include "am_imagecodec_png.h"
#include "support_am.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

using amtest::Bytes;
using amtest::ScratchDir;

namespace {

// Gives the raw bytes a file name as well, since the registry picks its decoder by the extension
// of the name.
AM::File fileOf(const std::string& name, const Bytes& bytes) {
    return AM::makeFile(name, bytes.data(), bytes.size());
}

// The codec's own words in the message the registry's decoding throws, or "" when
// it decodes. The registry puts the picture's name in front of them.
std::string decodeError(const std::string& name, const Bytes& bytes) {
    // A new registry for each call means the size check below sees this decode alone, and no
    // earlier picture of the same name can be returned in its place.
    AM::ImageManager registry;
    try {
        registry.loadImage(name, fileOf(name, bytes), false);
    } catch (const AM::Exception& e) {
        EXPECT_EQ(registry.size(), 0u) << "a failed decode leaves nothing in the registry";
        const std::string message = e.what();
        const std::string named = "'" + name + "': ";
        // The prefix is checked before it is cut off. If it is missing, the whole message is
        // returned, so the caller's comparison fails too and shows the full text.
        EXPECT_EQ(message.substr(0, named.size()), named) << message;
        return message.substr(0, named.size()) == named ? message.substr(named.size()) : message;
    }
    return "";
}

// Repeatable sample bytes, so a failing pixel can be worked out by hand. With seed 3, byte 0 is 33
// and byte 7 is (259 + 33 + 3) & 0xFF = 39. The i / 7 term shifts the sequence after every seven
// bytes, so neighbouring rows differ.
Bytes pattern(size_t count, int seed) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>((i * 37 + seed * 11 + (i / 7) * 3) & 0xFF);
    return bytes;
}

const char kBadFormat[] = "[AM::loadPNG] Bad color format of image (type %d, %d bits per channel)";

// The type is printed as libpng's numeric constant, so RGB at 16 bits reads "type 2, 16 bits per
// channel".
std::string badFormat(int type, int depth) {
    char text[256];
    snprintf(text, sizeof(text), kBadFormat, type, depth);
    return text;
}

} // namespace

TEST(PngCodec, ColourTypesAndDepths) {
    struct Case {
        int type;
        int depth;
        int channels;
        std::string expected;
    };
    // An empty expected text means the picture must decode. Only 8-bit RGB and RGBA do. Grey at 8
    // bits has a message of its own, while grey at 1 or 16 bits falls under the general format
    // message.
    const Case kCases[] = {
        {PNG_COLOR_TYPE_RGB, 8, 3, ""},
        {PNG_COLOR_TYPE_RGBA, 8, 4, ""},
        {PNG_COLOR_TYPE_GRAY, 8, 1, "[AM::loadPNG] No support for grayscale images yet"},
        {PNG_COLOR_TYPE_GRAY, 16, 2, badFormat(0, 16)},
        {PNG_COLOR_TYPE_GRAY, 1, 1, badFormat(0, 1)},
        {PNG_COLOR_TYPE_PALETTE, 8, 1, badFormat(3, 8)},
        {PNG_COLOR_TYPE_PALETTE, 4, 1, badFormat(3, 4)},
        {PNG_COLOR_TYPE_RGB, 16, 6, badFormat(2, 16)},
        {PNG_COLOR_TYPE_RGBA, 16, 8, badFormat(6, 16)},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, badFormat(4, 8)},
    };
    // The largest case, 16-bit RGBA, takes 8 bytes per pixel, so 5 * 3 * 8 = 120 bytes is enough
    // for each row of the table. makePng throws when it gets fewer samples than the picture needs.
    for (const Case& c : kCases) {
        // Palette samples must stay inside the two-colour palette.
        Bytes samples = c.type == PNG_COLOR_TYPE_PALETTE ? Bytes(64, 0x11) : pattern(5 * 3 * 8, c.type);
        // At 4 bits the byte 0x11 holds two samples of index 1. At 8 bits the same byte would be
        // index 17, outside the palette, so plain ones are used instead.
        if (c.type == PNG_COLOR_TYPE_PALETTE && c.depth == 8)
            samples = Bytes(64, 1);
        Bytes png = amtest::makePng(5, 3, c.type, c.depth, samples);
        EXPECT_EQ(decodeError("p.png", png), c.expected) << "type " << c.type << " depth " << c.depth;
    }
}

TEST(PngCodec, PixelsArriveAsBgraTopRowFirst) {
    // Interlaced files deliver their pixels in seven passes, yet must end in the same layout. The
    // 9 x 7 size is no multiple of the 8 x 8 Adam7 block, so partial blocks are covered as well.
    for (bool interlaced : {false, true}) {
        for (int channels : {3, 4}) {
            const int width = 9, height = 7;
            Bytes samples = pattern(width * height * channels, channels);
            Bytes png =
                amtest::makePng(width, height, channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, 8,
                                samples, interlaced);
            AM::ImageManager registry;
            AM::Image image = registry.loadImage("x.png", fileOf("x.png", png), false);
            ASSERT_EQ(image->getWidth(), width);
            ASSERT_EQ(image->getHeight(), height);
            const unsigned char* p = image->getData();
            // The same index i is used on both sides, which checks row order as well as channel
            // order. For RGB, i = 9 is the first pixel of the second row: sample byte 27 against
            // picture byte 36. Red and blue change places, and alpha is 255 when the file has
            // none.
            for (int i = 0; i < width * height; ++i) {
                const unsigned char* s = &samples[i * channels];
                ASSERT_EQ(p[i * 4 + 0], s[2]) << i;
                ASSERT_EQ(p[i * 4 + 1], s[1]) << i;
                ASSERT_EQ(p[i * 4 + 2], s[0]) << i;
                ASSERT_EQ(p[i * 4 + 3], channels == 4 ? s[3] : 255) << i;
            }
        }
    }
}

// The chunk names black as the transparent colour and all four pixels are black, so a decoder that
// applied it would give alpha 0 here.
TEST(PngCodec, TransparencyChunkInRgbStaysOpaque) {
    Bytes png = amtest::makePng(2, 2, PNG_COLOR_TYPE_RGB, 8, Bytes(12, 0), false, true);
    AM::ImageManager registry;
    AM::Image image = registry.loadImage("t.png", fileOf("t.png", png), false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image->getData()[i * 4 + 3], 255);
}

TEST(PngCodec, BrokenFiles) {
    Bytes good = amtest::makePng(64, 64, PNG_COLOR_TYPE_RGBA, 8, pattern(64 * 64 * 4, 3));
    const std::string header = "[AM::loadPNG] Not a png-file! Header is wrong!";
    const std::string broken = "[AM::loadPNG] Error when decoding png-file!";
    EXPECT_EQ(decodeError("a.png", Bytes()), header);
    // Seven bytes are one short of the PNG signature, so this must fail as a wrong header and not
    // as a decoding error.
    EXPECT_EQ(decodeError("a.png", Bytes(good.begin(), good.begin() + 7)), header);
    Bytes wrongSignature = good;
    wrongSignature[1] = 'Q';
    EXPECT_EQ(decodeError("a.png", wrongSignature), header);
    // A complete signature with nothing behind it passes the header check, so the failure has to
    // come from decoding.
    EXPECT_EQ(decodeError("a.png", Bytes(good.begin(), good.begin() + 8)), broken);
    // Thirty bytes end inside the first chunk: 8 of signature, 8 of chunk length and type, 13 of
    // header data and 1 of the 4 CRC bytes.
    EXPECT_EQ(decodeError("a.png", Bytes(good.begin(), good.begin() + 30)), broken);
    EXPECT_EQ(decodeError("a.png", Bytes(good.begin(), good.begin() + good.size() / 2)), broken);
    // The end chunk carries no data and is 12 bytes long: length, type and CRC at 4 bytes each.
    // All pixels are still present, but the file must be refused.
    EXPECT_EQ(decodeError("a.png", Bytes(good.begin(), good.end() - 12)), broken) << "no end chunk";
    Bytes corrupt = good;
    // Inverting a byte keeps the length, so this failure comes from damaged content and not from a
    // short file.
    corrupt[good.size() / 2] ^= 0xFF;
    EXPECT_EQ(decodeError("a.png", corrupt), broken);
}

TEST(PngCodec, HugeHeaderIsRefusedBeforeAllocating) {
    // A real 1 x 1 file whose header then claims 70000 x 70000 (CRC fixed up).
    Bytes png = amtest::makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, Bytes(3, 9));
    // PNG stores numbers with the highest byte first, so 70000 is written as 00 01 11 70.
    auto put32 = [&](size_t at, unsigned long v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    // The first chunk follows the 8-byte signature: length at 8, type at 12, width at 16, height
    // at 20 and CRC at 29. The CRC covers the 17 bytes of type and data, so it must be computed
    // after both sizes are in place; otherwise the file would fail as corrupt before its size
    // mattered.
    put32(16, 70000);
    put32(20, 70000);
    put32(29, crc32(0, png.data() + 12, 17));
    EXPECT_EQ(decodeError("huge.png", png),
              "[AM::loadPNG] Picture too large (70000 x 70000 pixels, at most 16384 per side)");
    // One pixel over the limit on one side only. The area is tiny, so this shows that each side is
    // checked by itself.
    put32(16, 16385);
    put32(20, 1);
    put32(29, crc32(0, png.data() + 12, 17));
    EXPECT_NE(decodeError("wide.png", png).find("too large"), std::string::npos);
}

TEST(PngCodec, EncodeRoundTrip) {
    AM::ImageObject picture;
    picture.resize(2, 1);
    const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Writing is allowed because this picture belongs to no registry. The bytes are two pixels in
    // BGRA order.
    memcpy(picture.getWriteData(), pixels, 8);
    AM::ImageCodecPNG codec;
    unsigned char* data = nullptr;
    size_t length = 0;
    ASSERT_TRUE(codec.encodeImage(&data, &length, picture));
    Bytes encoded(data, data + length);
    // The encoder's buffer is owned by the caller and must be released with delete[], here after
    // its bytes were copied.
    delete[] data;

    // Decoded by bare libpng: RGBA rows.
    png_image read;
    memset(&read, 0, sizeof(read));
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, encoded.data(), encoded.size()));
    // The begin call fills in the size and the file's own format, so the wanted output format can
    // be set only after it.
    EXPECT_EQ(read.width, 2u);
    EXPECT_EQ(read.height, 1u);
    read.format = PNG_FORMAT_RGBA;
    unsigned char rgba[8];
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, rgba, 0, nullptr));
    // The stored pixel 1, 2, 3, 4 is blue, green, red, alpha, and so comes back as 3, 2, 1, 4 in
    // RGBA order.
    const unsigned char expected[8] = {3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_EQ(0, memcmp(rgba, expected, 8));

    // And by our own decoder: the same bytes as went in.
    AM::ImageObject back;
    codec.decodeImage(encoded.data(), static_cast<unsigned>(encoded.size()), back);
    ASSERT_EQ(back.getWidth(), 2);
    EXPECT_EQ(0, memcmp(back.getData(), pixels, 8));
}

TEST(PngCodec, EncodeRefusals) {
    AM::ImageCodecPNG codec;
    unsigned char* data = nullptr;
    size_t length = 0;
    AM::ImageObject empty;
    // A picture without pixels is reported by the return value, whereas the registry picture below
    // is refused by an exception.
    EXPECT_FALSE(codec.encodeImage(&data, &length, empty));
    AM::ImageManager registry;
    Bytes png = amtest::makePng(1, 1, PNG_COLOR_TYPE_RGB, 8, Bytes(3, 1));
    AM::Image shared = registry.loadImage("s.png", fileOf("s.png", png), false);
    try {
        codec.encodeImage(&data, &length, *shared);
        FAIL() << "a registry picture must be refused";
    } catch (const AM::Exception& e) {
        // The text is that of getWriteData, without a picture name in front, because the codec is
        // called directly and not through the registry.
        EXPECT_STREQ(e.what(), "ImageObbject::getWriteData, Access not allowed!");
    }
}

TEST(JpegCodec, ColourGreyAndProgressive) {
    ScratchDir dir;
    const int width = 33, height = 17;
    // The colours change at x = 16 and y = 8, and the size is one pixel past a multiple of 16 both
    // ways, so the last blocks are only partly filled.
    Bytes colour(width * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &colour[(y * width + x) * 3];
            p[0] = static_cast<unsigned char>(x < 16 ? 230 : 20); // red left
            p[1] = 40;
            p[2] = static_cast<unsigned char>(y < 8 ? 30 : 210); // blue at the bottom
        }
    Bytes grey(width * height, 128);
    struct Case {
        const char* what;
        Bytes jpeg;
        bool isGrey;
    };
    // The three calls reuse the same file names in the scratch directory. Each result is read into
    // memory before the next call overwrites it.
    const Case kCases[] = {
        {"baseline", amtest::makeJpeg(dir, width, height, 3, colour, "-quality 95"), false},
        {"progressive", amtest::makeJpeg(dir, width, height, 3, colour, "-quality 95 -progressive"), false},
        {"grey", amtest::makeJpeg(dir, width, height, 1, grey, "-quality 95"), true},
    };
    for (const Case& c : kCases) {
        AM::ImageManager registry;
        AM::Image image = registry.loadImage("photo.jpg", fileOf("photo.jpg", c.jpeg), false);
        ASSERT_EQ(image->getWidth(), width) << c.what;
        ASSERT_EQ(image->getHeight(), height) << c.what;
        const unsigned char* p = image->getData();
        auto at = [&](int x, int y) { return p + (y * width + x) * 4; };
        // JPEG is lossy, so colours are compared within a margin. It stays far below the
        // differences between the halves, such as 230 against 20.
        const int tolerance = 24;
        // One point in each quarter, away from the colour edges where compression blurs most. At
        // (2, 2) the expected bytes are about 30, 40, 230 and exactly 255 for alpha.
        for (auto xy :
             {std::make_pair(2, 2), std::make_pair(30, 2), std::make_pair(2, 15), std::make_pair(30, 15)}) {
            const unsigned char* q = at(xy.first, xy.second);
            EXPECT_EQ(q[3], 255) << c.what;
            if (c.isGrey) {
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(q[ch], 128, tolerance) << c.what;
                continue;
            }
            EXPECT_NEAR(q[2], xy.first < 16 ? 230 : 20, tolerance) << c.what << " red";
            EXPECT_NEAR(q[1], 40, tolerance) << c.what << " green";
            EXPECT_NEAR(q[0], xy.second < 8 ? 30 : 210, tolerance) << c.what << " blue";
        }
    }
}

TEST(JpegCodec, BrokenFiles) {
    ScratchDir dir;
    Bytes jpeg = amtest::makeJpeg(dir, 64, 64, 3, pattern(64 * 64 * 3, 5), "-quality 90");
    const std::string prefix = "Internal jpeglib error; ";
    // Cut short: the premature-end warning fails the file; nothing past the end is read
    // (the copy below is exactly as long as the cut, so AddressSanitizer would see it).
    std::string cut = decodeError("c.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
    EXPECT_EQ(cut, prefix + "Premature end of JPEG file");
    // An rfind from position 0 tests only that the message begins with the prefix, leaving the
    // rest of libjpeg's text open.
    EXPECT_EQ(decodeError("c.jpg", Bytes()).rfind(prefix, 0), 0u);
    EXPECT_EQ(decodeError("c.jpg", Bytes(jpeg.begin(), jpeg.begin() + 3)).rfind(prefix, 0), 0u);
    EXPECT_EQ(decodeError("c.jpg", Bytes(100, 0x42)), prefix + "Not a JPEG file: starts with 0x42 0x42");
}

TEST(JpegCodec, HugeHeaderIsRefused) {
    ScratchDir dir;
    Bytes jpeg = amtest::makeJpeg(dir, 8, 8, 3, pattern(8 * 8 * 3, 1), "-baseline");
    // The frame header (SOF0) holds height and width after its length and precision.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 0xEA; // height 60000
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xEA; // width 60000
            jpeg[i + 8] = 0x60;
            break;
        }
    }
    EXPECT_EQ(decodeError("h.jpg", jpeg),
              "[AM::loadJPEG] Picture too large (60000 x 60000 pixels, at most 16384 per side)");
}

TEST(TgaCodec, RefusesEveryFile) {
    // The same message for 18 zero bytes and for no bytes shows that the content plays no part.
    // The upper-case name must reach the same codec.
    EXPECT_EQ(decodeError("x.tga", Bytes(18, 0)), "[AM::ImageCodec] TGA-reader is not done yet!");
    EXPECT_EQ(decodeError("X.TGA", Bytes()), "[AM::ImageCodec] TGA-reader is not done yet!");
}
