/*
 * Builds BMP files byte by byte, decodes them and checks the pixels, the colour table or the
 * refusal. The codec tests work in memory: they take a valid description, change it where needed,
 * turn it into bytes and pass those to decodeBmp, or send an image through encodeBmp and back. The
 * LoadImage tests write such bytes to temporary files, load them through LoadImageA and look at
 * the bitmap with GDI calls. Those tests remove their files and delete the bitmaps they load.
 */
#include "GdiFixture.h"

#include <gdi/Bitmaps.h>
#include <gdi/BmpCodec.h>
#include <gdi/Colors.h>
#include <kernel32/Paths.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace gditest;
using standin::machine::PixelFormat;

namespace {

// A BMP file built field by field, so that single fields can be spoiled.
struct BmpFile {
    int32_t width = 3;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bits = 8;
    uint32_t compression = BI_RGB;
    // The size of a BITMAPINFOHEADER. Other values cut or extend the header that bytes writes.
    uint32_t headerSize = 40;
    uint32_t sizeImage = 0;
    std::vector<uint32_t> masks;  // written after the header
    std::vector<uint32_t> colors; // written as the colour table; biClrUsed = its size
    int64_t offset = -1;          // bfOffBits; -1: just after the table
    std::vector<uint8_t> pixels;  // as stored

    // Writes the fields as they stand without checking them, so that contradictory files can be
    // made too.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        const auto put = [&](uint64_t v, int n) {
            // Lowest byte first, the byte order of BMP files.
            for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
        };
        // The 14-byte file header, the info header, then 4 bytes per mask and colour. For eightBit
        // this is 14 + 40 + 16 = 70, and its 8 pixel bytes make a file of 78.
        const uint32_t start = 14 + headerSize + 4 * uint32_t(masks.size() + colors.size());
        out.push_back('B');
        out.push_back('M');
        put(start + pixels.size(), 4);
        put(0, 4);
        put(offset < 0 ? start : uint64_t(offset), 4);
        put(headerSize, 4);
        // Goes through uint32_t so that a negative width or height is stored as its 32-bit two's
        // complement.
        put(uint32_t(width), 4);
        put(uint32_t(height), 4);
        put(planes, 2);
        put(bits, 2);
        put(compression, 4);
        put(sizeImage, 4);
        put(0, 8);
        put(colors.size(), 4);
        put(0, 4);
        // The fields above fill exactly 14 + 40 bytes. A header size of 12 cuts the tail off, and
        // a larger one is filled up with zeros.
        out.resize(14 + headerSize, 0);
        for (uint32_t m : masks) put(m, 4);
        for (uint32_t c : colors) put(c, 4);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// A valid 8-bit file: 3 x 2, four colours, rows padded to 4 bytes, bottom row first.
BmpFile eightBit() {
    BmpFile f;
    f.colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    f.pixels = {3, 2, 1, 0, /* top */ 0, 1, 2, 0};
    return f;
}

// EXPECT rather than ASSERT because an ASSERT can't be used in a function that returns a value.
// After a failure the caller still gets an image, so its own checks go on running.
standin::machine::Image decoded(const std::vector<uint8_t>& bytes) {
    standin::machine::Image image;
    std::string error;
    EXPECT_TRUE(standin::gdi::decodeBmp(bytes, image, error)) << error;
    return image;
}

std::string temporaryFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("gdi-test-" + name)).string();
    // The stream is a temporary: it is closed and flushed at the end of this statement, so the
    // file is complete when the path is returned. Deleting it is the caller's job.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

} // namespace

TEST(BmpCodec, ReadsIndexFormatsWithTheirOwnDepthAndColours) {
    BmpFile f = eightBit();
    standin::machine::Image image = decoded(f.bytes());
    EXPECT_EQ(image.format, PixelFormat::indexed(8));
    EXPECT_EQ(image.palette, f.colors);
    // Row 0 is the top line, though the file stores the bottom line first: the upper row reads 0 1
    // 2, the lower 3 2 1.
    EXPECT_EQ(image.row(0)[0], 0);
    EXPECT_EQ(image.row(0)[2], 2);
    EXPECT_EQ(image.row(1)[0], 3);

    BmpFile four;
    four.bits = 4;
    four.width = 3;
    four.height = -1; // top-down
    four.colors = {0, 0xFFFFFF, 0x123456};
    // The upper half of a byte is the left pixel, so 0x12 reads as 1, 2. Three pixels need two
    // bytes, padded to four.
    four.pixels = {0x12, 0x00, 0, 0};
    image = decoded(four.bytes());
    EXPECT_EQ(image.format, PixelFormat::indexed(4));
    EXPECT_EQ(standin::machine::readPixel(image.format, image.row(0), 0), 1u);
    EXPECT_EQ(standin::machine::readPixel(image.format, image.row(0), 1), 2u);

    BmpFile one;
    one.bits = 1;
    // Nine pixels reach one bit into a second byte. With 0x80 in both bytes, pixels 0 and 8 are
    // set and pixel 7 is clear.
    one.width = 9;
    one.height = 1;
    one.pixels = {0x80, 0x80, 0, 0}; // no colour count: two colours
    one.colors = {0, 0xFFFFFF};
    image = decoded(one.bytes());
    EXPECT_EQ(standin::machine::readPixel(image.format, image.row(0), 0), 1u);
    EXPECT_EQ(standin::machine::readPixel(image.format, image.row(0), 8), 1u);
    EXPECT_EQ(standin::machine::readPixel(image.format, image.row(0), 7), 0u);
}

TEST(BmpCodec, WritesAndReadsBackEveryDepth) {
    const PixelFormat formats[] = {PixelFormat::indexed(8), PixelFormat::rgb565(),
                                   PixelFormat::rgb555(), PixelFormat::bgr24(),
                                   PixelFormat::xrgb32()};
    for (const PixelFormat& f : formats) {
        standin::machine::Image source;
        // A width of 5 leaves rows that need padding in the file: 5 bytes go to 8 at 8 bits, 15 to
        // 16 at 24 bits.
        source.allocate(f, 5, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                standin::machine::writePixel(f, source.row(y), x,
                                    uint32_t(0x01020304u * (x + 7 * y + 1)) &
                                        (f.bitsPerPixel == 32 ? 0xFFFFFF : 0xFFFFFFFF));
        // A full table of 256 entries, so that its size survives the round trip. The product is
        // taken before the XOR: entry 1 is 0x010101 ^ 0x123456 = 0x133557.
        if (f.palettised())
            for (int i = 0; i < 256; ++i)
                source.palette.push_back(uint32_t(i) * 0x010101 ^ 0x123456);
        std::vector<uint8_t> file;
        std::string error;
        ASSERT_TRUE(standin::gdi::encodeBmp(source.view(), source.palette, f.bitsPerPixel, file, error));
        const standin::machine::Image back = decoded(file);
        EXPECT_EQ(back.format, f) << f.bitsPerPixel;
        EXPECT_EQ(back.bits, source.bits) << f.bitsPerPixel;
        EXPECT_EQ(back.palette, source.palette) << f.bitsPerPixel;
    }
}

TEST(BmpCodec, WritingAtAnotherDepthConvertsTheColours) {
    standin::machine::Image source;
    source.allocate(PixelFormat::rgb565(), 2, 1);
    // Full red and full blue in 5-6-5 bits. Both widen to exactly 0xFF in their channel, so the
    // comparisons can be exact.
    standin::machine::writePixel(source.format, source.row(0), 0, 0xF800);
    standin::machine::writePixel(source.format, source.row(0), 1, 0x001F);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(standin::gdi::encodeBmp(source.view(), {}, 24, file, error));
    standin::machine::Image back = decoded(file);
    EXPECT_EQ(standin::machine::readPixel(back.format, back.row(0), 0), 0xFF0000u);
    // Going from direct colour to 8 bits needs a colour table, which comes out with 256 entries.
    ASSERT_TRUE(standin::gdi::encodeBmp(source.view(), {}, 8, file, error));
    back = decoded(file);
    EXPECT_EQ(back.palette.size(), 256u);
    // Looks the colour up through the table rather than expecting a certain index, since only the
    // resulting colour matters.
    EXPECT_EQ(back.palette[back.row(0)[0]], 0xFF0000u);
    EXPECT_EQ(back.palette[back.row(0)[1]], 0x0000FFu);
    // Four bits is not a depth this source can be written at.
    EXPECT_FALSE(standin::gdi::encodeBmp(source.view(), {}, 4, file, error));
}

TEST(BmpCodec, RefusesEveryMalformedFileCleanly) {
    struct Case {
        const char* what;
        BmpFile file;
    };
    std::vector<Case> cases;
    // Every case starts from a fresh copy of the valid file, so one change can't hide behind
    // another.
    const auto spoil = [&](const char* what, auto change) {
        BmpFile f = eightBit();
        change(f);
        cases.push_back({what, f});
    };
    spoil("zero width", [](BmpFile& f) { f.width = 0; });
    spoil("negative width", [](BmpFile& f) { f.width = -3; });
    spoil("zero height", [](BmpFile& f) { f.height = 0; });
    // The lowest int has no positive counterpart, so a decoder that negates it for a top-down
    // picture would overflow.
    spoil("lowest height", [](BmpFile& f) { f.height = INT32_MIN; });
    // 100000 x 100000 pixels at 8 bits are 10^10 bytes, more than 32 bits can count.
    spoil("huge", [](BmpFile& f) { f.width = f.height = 100000; });
    spoil("one too wide", [](BmpFile& f) { f.width = 16385; });
    spoil("planes", [](BmpFile& f) { f.planes = 2; });
    spoil("no bits", [](BmpFile& f) { f.bits = 0; });
    spoil("two bits", [](BmpFile& f) { f.bits = 2; });
    spoil("64 bits", [](BmpFile& f) { f.bits = 64; });
    // The colours are cleared here and in the next cases so that a leftover table isn't the reason
    // for the refusal.
    spoil("run-length coding at 24 bits", [](BmpFile& f) {
        f.bits = 24;
        f.compression = BI_RLE8;
        f.colors.clear();
    });
    spoil("fields at 24 bits", [](BmpFile& f) {
        f.bits = 24;
        f.compression = BI_BITFIELDS;
        // Ordinary masks, but colour masks go with 16 and 32 bits only.
        f.masks = {0xFF0000, 0xFF00, 0xFF};
        f.colors.clear();
    });
    spoil("overlapping fields", [](BmpFile& f) {
        f.bits = 16;
        f.compression = BI_BITFIELDS;
        // The first two masks share the bit 0x0800.
        f.masks = {0xF800, 0x0FE0, 0x001F};
        f.colors.clear();
    });
    spoil("broken field", [](BmpFile& f) {
        f.bits = 32;
        f.compression = BI_BITFIELDS;
        // The first mask has a gap: its bits form two separate groups.
        f.masks = {0xFF00FF, 0xFF00, 0xFF000000};
        f.colors.clear();
    });
    spoil("too many colours", [](BmpFile& f) {
        f.bits = 1;
        // One bit can address two colours, so a third is one too many.
        f.colors.assign(3, 0);
    });
    // The table has four colours, so 3 is the highest valid index and 4 the first one outside.
    spoil("index without colour", [](BmpFile& f) { f.pixels[0] = 4; });
    // Offset 20 lies within the 54 bytes of headers.
    spoil("pixels inside the headers", [](BmpFile& f) { f.offset = 20; });
    spoil("pixels past the end", [](BmpFile& f) { f.offset = 4000; });
    // Two rows of 4 bytes need 8, twice the size stated.
    spoil("small image size", [](BmpFile& f) { f.sizeImage = 4; });
    spoil("old header", [](BmpFile& f) { f.headerSize = 12; });
    // The byte removed is only padding of the top row, yet the row must be stored in full.
    spoil("short pixel data", [](BmpFile& f) { f.pixels.pop_back(); });

    for (const Case& c : cases) {
        standin::machine::Image image;
        // A mark to show that a refused file leaves the caller's image as it was.
        image.width = 77;
        std::string error;
        EXPECT_FALSE(standin::gdi::decodeBmp(c.file.bytes(), image, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(image.width, 77) << c.what;
    }
    // Every cut of a good file is refused.
    const std::vector<uint8_t> good = eightBit().bytes();
    // Passes the first n bytes, from none up to all but the last, so the cut falls inside every
    // field once.
    for (size_t n = 0; n < good.size(); ++n) {
        standin::machine::Image image;
        std::string error;
        EXPECT_FALSE(standin::gdi::decodeBmp({good.data(), n}, image, error)) << n;
    }
    std::vector<uint8_t> notBmp = good;
    notBmp[0] = 'X';
    standin::machine::Image image;
    std::string error;
    EXPECT_FALSE(standin::gdi::decodeBmp(notBmp, image, error));
}

namespace {

// Run-length files: 5 x 3 at 8 bits and 7 x 2 at 4 bits, every kind of item once. The stream's
// lines run bottom up.
BmpFile runLength8() {
    BmpFile f;
    f.width = 5;
    f.height = 3;
    f.compression = BI_RLE8;
    f.colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // A non-zero first byte is a run length followed by the colour. After a zero, 0 ends the line,
    // 1 ends the bitmap, 2 moves by the two bytes that follow, and 3 or more is the number of
    // literal pixels, padded to an even number of bytes.
    f.pixels = {2, 1, 0, 3, 2, 3,
                2, 0,             // bottom: a run of two 1s, three pixels as they are (padded)
                0, 0,             // end of line
                0, 2, 2, 0, 1, 3, // middle: two pixels skipped, one 3
                0, 2, 1, 1, 1, 1, // one right and one up to the top line's last pixel: a 1
                0, 1};            // end of bitmap
    return f;
}

BmpFile runLength4() {
    BmpFile f;
    f.width = 7;
    f.height = 2;
    f.bits = 4;
    f.compression = BI_RLE4;
    f.colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Counts are in pixels, not bytes. A run alternates the two halves of its byte, so 7 with 0x12
    // ends on a 1. Five literal pixels take three bytes, the last half unused, plus one of
    // padding.
    f.pixels = {7, 0x12, 0,    0,             // bottom: 1 2 1 2 1 2 1
                0, 5,    0x34, 0x12, 0x30, 0, // top: 3 4 1 2 3 as they are, padded to a word
                2, 0x40,                      // a run of 4 0
                0, 1};
    return f;
}

// Flattens the picture from the top line down, the reverse of the order in the stream.
std::vector<uint32_t> indices(const standin::machine::Image& image) {
    std::vector<uint32_t> out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.push_back(standin::machine::readPixel(image.format, image.row(y), x));
    return out;
}

} // namespace

// The pixels as the reference decoder gives them; skipped pixels take colour 0.
TEST(BmpCodec, ReadsRunLengthFilesAtEightAndFourBits) {
    const standin::machine::Image eight = decoded(runLength8().bytes());
    EXPECT_EQ(eight.format, PixelFormat::indexed(8));
    EXPECT_EQ(eight.palette.size(), 4u);
    // Top line first. The two pixels skipped in the middle line, and all those jumped over by the
    // second move, show as 0.
    EXPECT_EQ(indices(eight), (std::vector<uint32_t>{0, 0, 0, 0, 1, //
                                                     0, 0, 3, 0, 0, //
                                                     1, 1, 2, 3, 2}));
    const standin::machine::Image four = decoded(runLength4().bytes());
    EXPECT_EQ(four.format, PixelFormat::indexed(4));
    EXPECT_EQ(indices(four), (std::vector<uint32_t>{3, 4, 1, 2, 3, 4, 0, //
                                                    1, 2, 1, 2, 1, 2, 1}));
    // Encoders write runs over the padding of the stored line (here to 8 pixels); those pixels
    // are dropped.
    BmpFile padded = runLength8();
    // The run of eight 2s loses its last three pixels. The literal of six loses one, and the two
    // 1s after it fill the stored line up to 8 and vanish entirely. The top line gets no data and
    // stays 0.
    padded.pixels = {8, 2, 0, 0, 0, 6, 1, 2, 3, 1, 2, 3, 2, 1, 0, 0, 0, 1};
    EXPECT_EQ(indices(decoded(padded.bytes())), (std::vector<uint32_t>{0, 0, 0, 0, 0, //
                                                                       1, 2, 3, 1, 2, //
                                                                       2, 2, 2, 2, 2}));
    BmpFile sized = runLength8(); // the stream's size given, and followed by other bytes
    // With the size given, the stream ends there and the extra byte behind it must not change the
    // picture.
    sized.sizeImage = uint32_t(sized.pixels.size());
    sized.pixels.push_back(7);
    EXPECT_EQ(indices(decoded(sized.bytes())), indices(eight));
}

TEST(BmpCodec, RefusesRunLengthStreamsThatLeaveTheLineOrThePicture) {
    struct Case {
        const char* what;
        BmpFile file;
    };
    std::vector<Case> cases;
    // Takes the starting file as an argument because the cases begin from either of the two
    // codings.
    const auto spoil = [&](const char* what, BmpFile f, auto change) {
        change(f);
        cases.push_back({what, f});
    };
    using Stream = std::vector<uint8_t>;
    // Makes a change that swaps in a whole stream. The bytes are captured by value because the
    // returned function outlives the parameter.
    const auto stream = [](Stream bytes) { return [bytes](BmpFile& f) { f.pixels = bytes; }; };
    // The line is 5 wide but stored as 8, and up to 8 pixels are allowed. The first case asks for
    // 9 at once; the next fills all 8 and then adds one.
    spoil("run past the stored line", runLength8(), stream({9, 1, 0, 1}));
    spoil("run after the stored line's end", runLength8(), stream({8, 1, 1, 1, 0, 1}));
    spoil("literal past the stored line", runLength8(),
          stream({0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}));
    // One pixel and then a move of 8 to the right make 9, past the stored 8.
    spoil("delta past the stored line", runLength8(), stream({1, 1, 0, 2, 8, 0, 0, 1}));
    spoil("delta past the top", runLength8(), stream({0, 2, 0, 4, 0, 1}));
    spoil("run above the top", runLength8(), stream({0, 2, 0, 3, 1, 1, 0, 1}));
    // Four line ends in a picture of three lines.
    spoil("end of line above the top", runLength8(), stream({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // The data stops after a line end, without the 0, 1 that must close the stream.
    spoil("no end of bitmap", runLength8(), stream({5, 1, 0, 0}));
    spoil("cut inside an item", runLength8(), stream({5, 1, 0}));
    spoil("cut inside a delta", runLength8(), stream({0, 2, 1}));
    spoil("cut inside a literal", runLength8(), stream({0, 3, 1, 1}));
    // Three literal bytes are an odd number, so a fourth must follow as padding.
    spoil("literal without its padding", runLength8(), stream({0, 3, 1, 1, 1}));
    spoil("index without colour", runLength8(), stream({1, 4, 0, 1}));
    // Seven 4-bit pixels are also stored as 8, so a run of 9 is too long.
    spoil("four-bit run past the stored line", runLength4(), stream({9, 0x12, 0, 1}));
    // Five literal pixels need three bytes and one of padding, but only two are there.
    spoil("four-bit literal cut", runLength4(), stream({0, 5, 0x12, 0x12}));
    spoil("stream size past the file", runLength8(), [](BmpFile& f) { f.sizeImage = 1000; });
    // The first 10 bytes stop just after the bottom line's end, so the end of the bitmap lies
    // outside the stated size.
    spoil("stream size before its end", runLength8(), [](BmpFile& f) { f.sizeImage = 10; });
    // Run-length pictures must be stored bottom up, so a negative height is refused.
    spoil("top-down", runLength8(), [](BmpFile& f) { f.height = -3; });
    // Each coding belongs to one depth. This case and the next pair them the wrong way round.
    spoil("eight-bit coding at four bits", runLength8(), [](BmpFile& f) { f.bits = 4; });
    spoil("four-bit coding at eight bits", runLength4(), [](BmpFile& f) { f.bits = 8; });

    for (const Case& c : cases) {
        standin::machine::Image image;
        std::string error;
        EXPECT_FALSE(standin::gdi::decodeBmp(c.file.bytes(), image, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    for (const BmpFile& f : {runLength8(), runLength4()}) {
        const std::vector<uint8_t> good = f.bytes();
        // The closing 0, 1 sits at the very end, so even losing the last byte leaves the stream
        // unfinished.
        for (size_t n = 0; n < good.size(); ++n) {
            standin::machine::Image image;
            std::string error;
            EXPECT_FALSE(standin::gdi::decodeBmp({good.data(), n}, image, error)) << n;
        }
    }
}

class LoadImage : public GdiTest {};

TEST_F(LoadImage, AFileKeepsItsDepthAndColourTable) {
    const std::string eight = temporaryFile("eight.bmp", eightBit().bytes());
    // Size 0 x 0 keeps the picture's own size. The DIB section flag is what lets GetObjectA fill a
    // DIBSECTION below.
    HBITMAP bitmap = HBITMAP(LoadImageA(nullptr, eight.c_str(), IMAGE_BITMAP, 0, 0,
                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 8);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    DIBSECTION ds{};
    // The size passed in selects the record: BITMAP above, DIBSECTION with its header here.
    ASSERT_EQ(GetObjectA(bitmap, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biClrUsed, 4u);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RGBQUAD table[256];
    // Asks for 256 entries, but the answer is the number copied, and the file has four.
    EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 4u);
    EXPECT_EQ(table[1].rgbRed, 0xFF);
    EXPECT_EQ(table[3].rgbBlue, 0xFF);
    // Starting at entry 3 of 4 leaves one.
    EXPECT_EQ(GetDIBColorTable(dc, 3, 256, table), 1u);
    // The lower left pixel has index 3, which is blue; the one at (1, 0) has index 1, red.
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255)); // bottom row first in the file
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    // The bitmap must leave the context first, because GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    std::remove(eight.c_str());
}

TEST_F(LoadImage, AFileIsNamedByItsWindowsPath) {
    const std::string eight = temporaryFile("Eight.bmp", eightBit().bytes());
    std::string windows = standin::kernel32::windowsPath(eight);
    // Changes the letter case of the whole path, since Windows paths ignore case. The cast is
    // needed because toupper is undefined for negative char values.
    for (char& c : windows) c = char(std::toupper(static_cast<unsigned char>(c)));
    HANDLE bitmap = LoadImageA(nullptr, windows.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_NE(bitmap, nullptr) << windows;
    DeleteObject(bitmap);
    std::remove(eight.c_str());
}

TEST_F(LoadImage, ResourcesAreFilesTheProgramRegistered) {
    const std::string path = temporaryFile("resource.bmp", eightBit().bytes());
    // Any distinct value will do: the handle is used as a key for the registration, and nothing is
    // loaded at that address.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(uintptr_t(0x400000));
    // Asked for before it is registered, the name finds nothing.
    EXPECT_EQ(LoadImageA(module, "wall.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    // Registered with other capitals than it is asked for, so the lookup must ignore case.
    standin::gdi::registerBitmapResource(module, "Wall.BMP", path);
    HANDLE found = LoadImageA(module, "wall.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    EXPECT_NE(found, nullptr);
    // The name belongs to the module it was registered for, so a null module doesn't find it.
    EXPECT_EQ(LoadImageA(nullptr, "wall.bmp", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    // The right name with the wrong kind of image gives nothing either.
    EXPECT_EQ(LoadImageA(module, "wall.bmp", IMAGE_ICON, 0, 0, 0), nullptr);
    DeleteObject(found);
    std::remove(path.c_str());
}

TEST_F(LoadImage, MissingAndBadFilesGiveNoBitmap) {
    BmpFile bad = eightBit();
    // The header claims 10^10 pixels while the file holds 8 bytes of them, so the load must fail
    // without trusting the header.
    bad.width = bad.height = 100000;
    const std::string path = temporaryFile("bad.bmp", bad.bytes());
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "/nonexistent/x.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    std::remove(path.c_str());
}

TEST_F(LoadImage, A24BitFileGivesA24BitBitmap) {
    standin::machine::Image source;
    source.allocate(PixelFormat::bgr24(), 2, 2);
    // Only the lower right pixel is set; it is checked below through memory and through GetPixel.
    standin::machine::writePixel(source.format, source.row(1), 1, 0x123456);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(standin::gdi::encodeBmp(source.view(), {}, 24, file, error));
    const std::string path = temporaryFile("deep.bmp", file);
    HBITMAP bitmap = HBITMAP(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    // The memory the program addresses is bottom-up.
    EXPECT_EQ(static_cast<const uint8_t*>(bm.bmBits)[3], 0x56);
    HDC dc = CreateCompatibleDC(nullptr);
    RGBQUAD table[4];
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A 24-bit bitmap has no colour table, so no entries are copied.
    EXPECT_EQ(GetDIBColorTable(dc, 0, 4, table), 0u);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x12, 0x34, 0x56));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    std::remove(path.c_str());
}
