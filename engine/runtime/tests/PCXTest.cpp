/*
 * Checks the conversion of PCX data to BMP, and the bitmap class that loads PCX files into
 * pictures. Test images are described as PcxPicture values, encoded to bytes, sometimes damaged or
 * extended by hand, and run through the converter. The resulting BMP is taken apart again by a
 * small parser, which checks the fixed header fields on the way, and its rows are compared with
 * rows computed straight from the description. Refused files are told apart by the message of the
 * exception they raise.
 */
#include <testing/TempDir.h>
#include "PCX.h"
#include "PcxImages.h"

#include <machine/Machine.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace standin::vcl;

namespace {

// Reads n bytes with the lowest first, starting from the highest so that each step shifts the
// earlier ones up: 28 00 00 00 gives 40. The caller must make sure that at + n lies within b.
uint32_t le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
    return v;
}

// The BMP that the converter makes of pcx.
Bytes convert(const Bytes& pcx) {
    TMemoryStream source, bmp;
    source.WriteBuffer(pcx.data(), int(pcx.size()));
    TPCX256 converter;
    converter.LoadFromStream(&source);
    converter.SaveToStream(&bmp);
    return Bytes(bmp.Memory(), bmp.Memory() + bmp.Size());
}

// A BMP in the form the tests compare: palette entries as single numbers and rows in reading
// order, independent of how the file stores them.
struct Bmp {
    int width, height, bitCount;
    uint32_t fileSize, offBits;
    std::vector<uint32_t> colours; // 0xRRGGBB
    std::vector<Bytes> rows;       // top row first, with their padding
};

Bmp parse(const Bytes& b) {
    // 54 bytes are the 14 of the file header and the 40 of the info header. The checks that follow
    // cover the info header's size, its single plane, the absence of compression and the two
    // resolution fields.
    EXPECT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le(b, 14, 4), 40u);
    EXPECT_EQ(le(b, 26, 2), 1u);
    EXPECT_EQ(le(b, 30, 4), 0u);
    EXPECT_EQ(le(b, 38, 4), 143u);
    EXPECT_EQ(le(b, 42, 4), 143u);
    Bmp bmp{
        int(le(b, 18, 4)), int(le(b, 22, 4)), int(le(b, 28, 2)), le(b, 2, 4), le(b, 10, 4), {}, {}};
    // Only 4 and 8 bit images carry a palette; at 24 bits the pixel data follows the headers
    // directly.
    const int colours = bmp.bitCount == 4 ? 16 : bmp.bitCount == 8 ? 256 : 0;
    for (int i = 0; i < colours; ++i) {
        const size_t at = 54 + 4 * size_t(i);
        // An entry is stored as blue, green, red and a reserved byte, so the bytes are put
        // together in reverse to give 0xRRGGBB.
        bmp.colours.push_back(uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
    }
    // Rows are padded to whole groups of 4 bytes. Width 9 at 4 bits is 36 bits, and (36 + 31) / 32
    // = 2 groups make 8 bytes.
    const size_t rowSize = ((size_t(bmp.width) * size_t(bmp.bitCount) + 31) / 32) * 4;
    EXPECT_EQ(b.size(), bmp.offBits + rowSize * size_t(bmp.height));
    // A BMP stores its bottom row first, so reading from the last stored row makes rows[0] the top
    // one.
    for (int y = bmp.height - 1; y >= 0; --y) {
        const size_t at = bmp.offBits + rowSize * size_t(y);
        bmp.rows.emplace_back(b.begin() + long(at), b.begin() + long(at + rowSize));
    }
    return bmp;
}

// Rows without their padding bytes.
std::vector<Bytes> unpadded(const Bmp& bmp) {
    std::vector<Bytes> rows;
    // Rounds up to whole bytes only: width 9 at 4 bits gives (36 + 7) / 8 = 5 of the 8 stored
    // bytes.
    const size_t bytes = (size_t(bmp.width) * size_t(bmp.bitCount) + 7) / 8;
    for (const Bytes& r : bmp.rows) rows.emplace_back(r.begin(), r.begin() + long(bytes));
    return rows;
}

// A repeatable pattern of values from 0 to 255 that depends on both coordinates, so swapped or
// shifted pixels show. For example, 1,2 gives 73 + 302 + 51 = 426, and its low byte is 170.
uint32_t noise(int x, int y) {
    return uint32_t((x * 73 + y * 151 + (x ^ y) * 17) & 0xFF);
}

// Returns 0 when the file converts, 1 to 3 for the PCXError number whose message matches, and -1
// for an EPCXException with some other text. Other exception types pass through and fail the test.
int pcxMessage(const Bytes& pcx) {
    try {
        convert(pcx);
    } catch (const EPCXException& e) {
        for (int n = 1; n <= 3; ++n) {
            try {
                PCXError(n);
            } catch (const EPCXException& m) {
                if (m.Message() == e.Message()) return n;
            }
        }
        return -1;
    }
    return 0;
}

} // namespace

TEST(PCX, EachDepthConvertsToTheExactBmpOfTheTestsReference) {
    PcxPicture p16;
    p16.planes = 4, p16.bits = 1, p16.width = 9, p16.height = 5;
    // The mask keeps values within 0 to 15, the range that four planes of one bit can hold.
    p16.pixel = [](int x, int y) { return uint32_t((x * 3 + y) & 15); };
    // Colour 1 takes bytes 3 to 5, which are 15, 20 and 25, so it is expected below as 0x0F1419.
    for (int i = 0; i < 48; ++i) p16.headerPalette[size_t(i)] = uint8_t(i * 5);
    PcxPicture p256;
    // An origin away from zero shows that the size comes from the difference of the corners, not
    // from the far corner alone.
    p256.width = 3, p256.height = 4, p256.xmin = 5, p256.ymin = 10;
    p256.pixel = noise;
    // The first three bytes are 255, 254 and 253, which gives colour 0 as 0xFFFEFD.
    for (int i = 0; i < 768; ++i) p256.palette[size_t(i)] = uint8_t(255 - i % 256);
    PcxPicture p24;
    p24.planes = 3, p24.width = 3, p24.height = 2;
    // Distinct channels everywhere: an in-place rearrangement would mix pixels.
    p24.pixel = [](int x, int y) { return uint32_t(0x102030 * (x + 1) + 0x010101 * y); };

    // The pixel offset is 54 plus 4 bytes per palette entry: 54 + 64 = 118 and 54 + 1024 = 1078.
    // The widths are chosen so that each row needs padding: 5 bytes become 8, 3 become 4 and 9
    // become 12.
    const struct {
        const char* what;
        PcxPicture picture;
        int bitCount;
        size_t rowSize;
        uint32_t offBits;
    } cases[] = {{"16 colours, width 9", p16, 4, 8, 118},
                 {"256 colours, width 3", p256, 8, 4, 1078},
                 {"24 bits, width 3", p24, 24, 12, 54}};
    for (const auto& c : cases) {
        // The same picture is encoded with and without runs that continue over a line end; both
        // must give the same image.
        for (bool across : {false, true}) {
            PcxPicture picture = c.picture;
            picture.runsAcrossLines = across;
            const Bmp bmp = parse(convert(encodePcx(picture)));
            EXPECT_EQ(bmp.width, picture.width) << c.what;
            EXPECT_EQ(bmp.height, picture.height) << c.what;
            EXPECT_EQ(bmp.bitCount, c.bitCount) << c.what;
            EXPECT_EQ(bmp.offBits, c.offBits) << c.what;
            EXPECT_EQ(bmp.fileSize, c.offBits + c.rowSize * size_t(picture.height)) << c.what;
            EXPECT_EQ(bmp.rows[0].size(), c.rowSize) << c.what;
            EXPECT_EQ(unpadded(bmp), expectedRows(picture))
                << c.what << (across ? ", runs across lines" : "");
        }
    }
    const Bmp b16 = parse(convert(encodePcx(p16)));
    EXPECT_EQ(b16.colours[1], 0x0F1419u);
    const Bmp b256 = parse(convert(encodePcx(p256)));
    EXPECT_EQ(b256.colours[0], 0xFFFEFDu);
}

TEST(PCX, SixteenColourRowsPackTwoPixelsToAByteWithTheOddOneHigh) {
    // Pixel x has the value x + 1, so the first byte holds 1 and 2 as 0x12. The fifth holds pixels
    // 8 and 9: 0x9A at width 10, but 0x90 at width 9, where the unused low half is zero.
    for (int width : {9, 10}) {
        PcxPicture p;
        p.planes = 4, p.bits = 1, p.width = width;
        p.pixel = [](int x, int) { return uint32_t(x + 1); };
        const Bmp bmp = parse(convert(encodePcx(p)));
        ASSERT_EQ(bmp.rows[0].size(), 8u) << width;
        EXPECT_EQ(bmp.rows[0][0], 0x12);
        EXPECT_EQ(bmp.rows[0][4], width == 9 ? 0x90 : 0x9A) << width;
    }
}

TEST(PCX, ARunCrossingALineEndOpensTheNextLine) {
    // Width 3, one plane: 0x01 then a run of five 0x07 fill line 0 and carry three bytes, which
    // make line 1; a zero-length run adds nothing.
    PcxPicture p;
    p.width = 3, p.height = 3, p.bytesPerLine = 3, p.endPalette = false;
    Bytes pcx = encodePcx(p);
    // Keeps only the 128-byte header, so that the scan data can be written by hand.
    pcx.resize(128);
    // A byte with its two top bits set is a run whose length is in the low six: 0xC5 repeats the
    // next byte five times, and 0xC0 repeats it zero times, so 0x55 must not appear in the result.
    for (uint8_t b : {0x01, 0xC5, 0x07, 0xC0, 0x55, 0x04, 0x05, 0x06}) pcx.push_back(b);
    const Bmp bmp = parse(convert(pcx));
    EXPECT_EQ(unpadded(bmp), (std::vector<Bytes>{{1, 7, 7}, {7, 7, 7}, {4, 5, 6}}));
}

TEST(PCX, ThePaletteIsTakenFromTheEndOnlyBehindItsMarker) {
    PcxPicture p;
    p.width = 40, p.height = 40, p.pixel = noise;
    p.palette.fill(0x80);
    p.endPalette = false;
    Bytes pcx = encodePcx(p);
    pcx.push_back(11); // not the marker
    pcx.insert(pcx.end(), 768, 0x80);
    EXPECT_EQ(parse(convert(pcx)).colours[5], 0u);
    // The marker stands just before the 768 palette bytes, 769 from the end. Changing this one
    // byte is the only difference between a black colour 5 and the grey one.
    pcx[pcx.size() - 769] = 12;
    EXPECT_EQ(parse(convert(pcx)).colours[5], 0x808080u);

    // A file too small to hold a palette behind its header is not searched for one.
    PcxPicture small;
    small.width = 2, small.height = 2, small.endPalette = false;
    Bytes tiny = encodePcx(small);
    // 897 is the header's 128 bytes plus the marker and 768 palette bytes, the least that could
    // hold both.
    EXPECT_LT(tiny.size(), 897u);
    EXPECT_EQ(parse(convert(tiny)).colours, std::vector<uint32_t>(256, 0));
}

TEST(PCX, WideLinesAndOtherVersionsConvert) {
    // Ten thousand bytes a line, far beyond the row: decoded without overrun, the rest ignored.
    PcxPicture wide;
    wide.width = 10, wide.height = 3, wide.bytesPerLine = 10000, wide.pixel = noise;
    EXPECT_EQ(unpadded(parse(convert(encodePcx(wide)))), expectedRows(wide));

    PcxPicture old;
    old.planes = 4, old.bits = 1, old.version = 2, old.width = 4;
    old.pixel = [](int x, int) { return uint32_t(x); };
    // Byte 3 is the red part of colour 1, so a single value is enough to show that the header's
    // palette is used for this version too.
    old.headerPalette[3] = 0xAA;
    const Bmp bmp = parse(convert(encodePcx(old)));
    EXPECT_EQ(bmp.colours[1], 0xAA0000u);
    EXPECT_EQ(unpadded(bmp), expectedRows(old));
}

TEST(PCX, MalformedFilesAreRefusedWithTheirMessage) {
    PcxPicture good;
    good.width = 8, good.height = 8, good.pixel = noise;
    const Bytes valid = encodePcx(good);
    // Copies the valid file and overwrites bytes from the given offset on, so each case differs
    // from a working file only in the field it names. An offset past the end throws instead of
    // writing.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = valid;
        for (uint8_t v : bytes) b.at(at++) = v;
        return b;
    };
    Bytes truncated = valid;
    truncated.resize(128 + 20);
    Bytes huge = with(8, {0x00, 0x10, 0xFF, 0x0F, 0, 0}); // 4097 x 4096
    // 4098 bytes are enough for a row of 4097 pixels, so the check on line length passes and the
    // size alone causes the refusal.
    huge[66] = 0x02, huge[67] = 0x10;                     // 4098 bytes a line
    Bytes threePlanesOfOneBit = with(3, {1});
    threePlanesOfOneBit[65] = 3;

    // Message 1 stands for a bad signature, encoding or cut-off data, 2 for an unsupported single
    // plane, and 3 for a bad plane count or impossible dimensions. The valid file comes first to
    // show that the base of the other cases converts.
    const struct {
        const char* what;
        Bytes file;
        int message;
    } cases[] = {
        {"valid", valid, 0},
        {"manufacturer 11", with(0, {11}), 1},
        {"encoding 0", with(2, {0}), 1},
        {"empty file", {}, 1},
        {"header cut short", Bytes(valid.begin(), valid.begin() + 100), 1},
        {"scan lines cut short", truncated, 1},
        {"no scan lines", Bytes(valid.begin(), valid.begin() + 128), 1},
        {"one plane of 2 bits", with(3, {2}), 2},
        {"one plane of 1 bit", with(3, {1}), 2},
        {"two planes of 8 bits", with(65, {2}), 3},
        {"four planes of 8 bits", with(65, {4}), 3},
        {"three planes of 1 bit", threePlanesOfOneBit, 3},
        {"xmax below xmin", with(8, {0xFF, 0xFF}), 3},
        {"ymax below ymin", with(6, {20, 0}), 3},
        {"line shorter than the row", with(66, {4, 0}), 3},
        {"more pixels than allowed", huge, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(pcxMessage(c.file), c.message) << c.what;
}

TEST(PCX, PicturesLoadPcxFilesAsBitmapsAndKeepTheirImageOnABadOne) {
    standin::machine::Machine::resetForTest();
    TempDir dir;
    PcxPicture p;
    p.planes = 3, p.width = 3, p.height = 2;
    // Only the last pixel is coloured, and its red and green differ, so both a misplaced pixel and
    // swapped channels are noticed.
    p.pixel = [](int x, int y) { return x == 2 && y == 1 ? 0xFF8000u : 0x000000u; };
    TPicture picture;
    // The upper-case extension shows that the file type is recognised regardless of case.
    picture.LoadFromFile(dir.write("Sprite.PCX", encodePcx(p)));
    auto* bitmap = dynamic_cast<TPCXBitmap*>(picture.Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap->Width(), 3);
    // TColor keeps red in the lowest byte, so the picture's 0xFF8000 is read back as 0x0080FF.
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 1), TColor(0x0080FF));
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clBlack);

    // A copy stays a PCX bitmap; it saves as BMP.
    TPicture copy;
    copy.Assign(&picture);
    EXPECT_NE(dynamic_cast<TPCXBitmap*>(copy.Graphic()), nullptr);
    copy.SaveToFile(dir.file("copy.bmp"));
    EXPECT_EQ(dir.read("copy.bmp").at(0), 'B');

    Bytes bad = encodePcx(p);
    bad[0] = 11;
    EXPECT_THROW(picture.LoadFromFile(dir.write("bad.pcx", bad)), EPCXException);
    // Comparing the pointer shows that the failed load kept the very same graphic, not an equal
    // replacement.
    EXPECT_EQ(picture.Graphic(), bitmap);
    TPCXBitmap direct;
    TMemoryStream stream;
    stream.WriteBuffer(bad.data(), int(bad.size()));
    EXPECT_THROW(direct.LoadFromStream(&stream), EPCXException);
    // A bitmap that held nothing before the failed load must still hold nothing, with no
    // half-converted image left in it.
    EXPECT_TRUE(direct.Empty());
}
