/*
 * Calls decodeJpeg directly on generated files and inspects the resulting Image: its format, row
 * pitch, palette and pixels. Lossy coding rules out exact comparison with the source, so most
 * pixels are checked within a tolerance, and the test colours are flat over 8 x 8 blocks to keep
 * the error small. The refusal tests check both the false result and that an image filled
 * beforehand is left as it was.
 */
#include "graphics/JpegDecoder.h"
#include <testing/JpegTestImages.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using standin::machine::Image;
using standin::vcl::decodeJpeg;
using standin::vcl::JpegOutput;

namespace {

// Four flat quadrants, each an 8x8-aligned block, so that the lossy code keeps them close.
uint32_t quadrants(int x, int y) {
    static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    return colours[(y >= 8) * 2 + (x >= 8)];
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The bytes lie in the order blue, green, red. They are put together as 0xRRGGBB so that they
// compare directly with the source colours.
uint32_t rgbAt(const Image& image, int x, int y) {
    const uint8_t* p = image.row(y) + 3 * x;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

} // namespace

TEST(JpegDecoder, BaselineAndProgressiveGiveTheSameBgrPixels) {
    for (bool progressive : {false, true}) {
        JpegTestImage source;
        source.progressive = progressive;
        source.colour = quadrants;
        const auto bytes = encodeJpeg(source);
        Image image;
        std::string error;
        ASSERT_TRUE(decodeJpeg(bytes.data(), bytes.size(), JpegOutput::Rgb24, image, error))
            << error;
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        EXPECT_EQ(image.format, standin::machine::PixelFormat::bgr24());
        // Sixteen pixels of three bytes make 48, already a multiple of four, so the rows need no
        // padding.
        EXPECT_EQ(image.pitch, 48);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_TRUE(near(rgbAt(image, x, y), quadrants(x, y), 3))
                    << progressive << " at " << x << "," << y << ": " << std::hex
                    << rgbAt(image, x, y);
    }
}

TEST(JpegDecoder, PalettisedOutputIndexesColoursCloseToThePicture) {
    JpegTestImage source;
    // Thirteen index bytes are padded to a pitch of 16, so code that took the width for the pitch
    // would read the later rows wrongly.
    source.width = 13; // odd width: rows are padded to four bytes
    source.colour = quadrants;
    const auto bytes = encodeJpeg(source);
    Image image;
    std::string error;
    ASSERT_TRUE(decodeJpeg(bytes.data(), bytes.size(), JpegOutput::Palette256, image, error))
        << error;
    EXPECT_EQ(image.format, standin::machine::PixelFormat::indexed(8));
    EXPECT_EQ(image.pitch, 16);
    ASSERT_FALSE(image.palette.empty());
    ASSERT_LE(image.palette.size(), 256u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 13; ++x) {
            const uint8_t index = image.row(y)[x];
            // Must come before the palette lookup below, which would otherwise read past the end
            // for a bad index.
            ASSERT_LT(index, image.palette.size());
            ASSERT_TRUE(near(image.palette[index], quadrants(x, y), 12)) << x << "," << y;
        }
}

TEST(JpegDecoder, GreyPicturesComeOutAsEqualChannels) {
    JpegTestImage source;
    source.grayscale = true;
    source.colour = [](int, int) { return 0x80u; };
    const auto bytes = encodeJpeg(source);
    Image image;
    std::string error;
    ASSERT_TRUE(decodeJpeg(bytes.data(), bytes.size(), JpegOutput::Rgb24, image, error)) << error;
    EXPECT_TRUE(near(rgbAt(image, 5, 5), 0x808080, 1));
}

// At 8 bits a grey picture keeps its grey levels: a palette of greys, indexed by level.
TEST(JpegDecoder, GreyPicturesStayGreyAtEightBits) {
    JpegTestImage source;
    source.grayscale = true;
    source.width = 40;
    // The highest value is 39 * 6 + 15 = 249, so the levels fit in a byte without wrapping.
    source.colour = [](int x, int y) { return uint32_t(x * 6 + y); };
    const auto bytes = encodeJpeg(source);
    Image grey, rgb;
    std::string error;
    ASSERT_TRUE(decodeJpeg(bytes.data(), bytes.size(), JpegOutput::Palette256, grey, error));
    ASSERT_TRUE(decodeJpeg(bytes.data(), bytes.size(), JpegOutput::Rgb24, rgb, error));
    ASSERT_EQ(grey.palette.size(), 256u);
    // Entry i has to be grey level i, for example 0x35 gives 0x353535, which makes the index
    // itself the level.
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(grey.palette[i], i * 0x010101);
    // Both outputs come from the same coded data, so they must agree exactly and need no
    // tolerance.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(grey.palette[grey.row(y)[x]], rgbAt(rgb, x, y)) << x << "," << y;
}

// Legal encoders write about ten scans: up to 100 are read, and a picture's scans times its
// pixels are bounded, so that a file of hundreds of scans is refused early.
TEST(JpegDecoder, ScansAreBounded) {
    for (int scans : {100, 101}) {
        JpegTestImage source;
        source.grayscale = true;
        source.greyScans = scans;
        const auto bytes = encodeJpeg(source);
        Image image;
        std::string error;
        // The expected result is itself a comparison: the file with 100 scans must decode and the
        // one with 101 must not.
        EXPECT_EQ(decodeJpeg(bytes.data(), bytes.size(), JpegOutput::Rgb24, image, error),
                  scans == 100)
            << scans << ": " << error;
    }
    std::ifstream file(JPEG_TEST_DATA "/progressive-883-scans.jpg", std::ios::binary);
    const std::vector<uint8_t> manyScans{std::istreambuf_iterator<char>(file), {}};
    // A file that could not be opened would give no bytes, and the decoder would then refuse it
    // for the wrong reason.
    ASSERT_FALSE(manyScans.empty());
    Image image;
    std::string error;
    EXPECT_FALSE(decodeJpeg(manyScans.data(), manyScans.size(), JpegOutput::Rgb24, image, error));
    // The text of the error shows that the scan limit caused the refusal and not some other defect
    // in the data.
    EXPECT_EQ(error, "the picture has too many scans for its size");
}

TEST(JpegDecoder, BadFilesAreRefusedAndTheImageIsKept) {
    JpegTestImage plain;
    const auto good = encodeJpeg(plain);
    JpegTestImage cmyk;
    cmyk.cmyk = true;

    // A picture that claims 20000 x 20000 pixels: patch the frame header's height and width.
    auto huge = good;
    // 0xFF 0xC0 starts a baseline frame header. Two length bytes and one precision byte follow,
    // which puts the height at offsets 5 and 6 and the width at 7 and 8. The loop bound keeps
    // offset 8 inside the data.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // High bytes here and low bytes on the next line: 0x4E20 is 20000.
            huge[i + 5] = huge[i + 7] = 0x4E;
            huge[i + 6] = huge[i + 8] = 0x20;
            break;
        }
    auto badMarker = good;
    // A JPEG file starts with 0xFF 0xD8, so changing the first byte destroys the start marker.
    badMarker[0] = 0x00;
    auto corruptScan = good;
    // Overwrites the second half but keeps the last two bytes, so the end marker is still there
    // and only the coded data is bad.
    for (size_t i = corruptScan.size() / 2; i < corruptScan.size() - 2; ++i) corruptScan[i] = 0xFF;

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a jpeg", {'B', 'M', 1, 2, 3, 4}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"truncated scan", std::vector<uint8_t>(good.begin(), good.end() - good.size() / 3)},
        {"no start marker", badMarker},
        {"corrupt scan", corruptScan},
        {"too large", huge},
        {"cmyk", encodeJpeg(cmyk)},
    };
    for (const auto& c : cases) {
        for (JpegOutput output : {JpegOutput::Rgb24, JpegOutput::Palette256}) {
            Image image;
            // A small image with a known byte lets the checks below see whether a refused decode
            // has changed the caller's image.
            image.allocate(standin::machine::PixelFormat::indexed(8), 2, 2);
            image.bits[0] = 7;
            std::string error;
            EXPECT_FALSE(decodeJpeg(c.bytes.data(), c.bytes.size(), output, image, error))
                << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            EXPECT_EQ(image.width, 2) << c.what;
            EXPECT_EQ(image.bits[0], 7) << c.what;
        }
    }
}
