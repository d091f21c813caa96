/*
 * Writes display contents to BMP files, once by a direct call for a small part and once by a
 * script command for the whole screen, then checks header fields and pixels byte by byte.
 */
#include <machine/Machine.h>
#include <gdi/DisplayDump.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int keeps the byte 0xFF apart from EOF. A file that cannot be opened gives an empty
        // vector, which the size checks then catch.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The last byte is widened to unsigned before the shift, as it could otherwise reach the sign
    // bit of an int. The caller must make sure four bytes exist at this offset.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace

TEST(DisplayDump, TheScreenAndPartsOfItBecome24BitBmpFiles) {
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    standin::machine::Display& d = m.display();
    d.setMode({320, 200, 8});
    const uint32_t red[1] = {0xFF0000};
    d.setPaletteEntries(5, red, 1);
    d.gdiSurface().row(199)[0] = 5; // bottom-left: the first pixel of a bottom-up file
    d.gdiSurface().row(11)[21] = 5;

    const std::string part = testing::TempDir() + "/dump-part.bmp";
    ASSERT_TRUE(standin::gdi::writeDisplayBmp(part, d, 20, 10, 2, 2));
    const auto small = readFile(part);
    // The headers take 14 + 40 = 54 bytes, and each row of two 3-byte pixels is padded from 6 to
    // 8.
    ASSERT_GE(small.size(), 54u + 2 * 8);
    EXPECT_EQ(le32(small, 18), 2u);
    EXPECT_EQ(small[28], 24);
    // Bottom-up: the first row of the file is display row 11, whose second pixel is red.
    const size_t pixels = le32(small, 10);
    EXPECT_EQ(small[pixels + 3 + 2], 0xFF);
    EXPECT_EQ(small[pixels + 0], 0x00);

    const std::string screen = testing::TempDir() + "/dump-screen.bmp";
    m.automation().script().loadText("dump screen " + screen + "\n");
    // Loading the script is not enough: the file is read only after poll has run the command.
    m.poll();
    const auto whole = readFile(screen);
    ASSERT_GE(whole.size(), 57u);
    EXPECT_EQ(whole[0], 'B');
    EXPECT_EQ(le32(whole, 18), 320u);
    EXPECT_EQ(whole[le32(whole, 10) + 2], 0xFF); // red, blue first
    std::remove(part.c_str());
    std::remove(screen.c_str());
}
