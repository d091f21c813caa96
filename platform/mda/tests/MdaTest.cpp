/*
 * Tests the display's memory, its text form and its picture. The memory tests boot machines with
 * display files of their own and compare cells written through the pointer with the bytes in the
 * file. The text and picture tests fill arrays of cells themselves, and the picture's pixels are
 * judged by counting colours within a cell.
 */
#include "mda.h"
#include "mda/MdaPicture.h"
#include "mda/MdaText.h"

#include <machine/Machine.h>
#include <testing/MachineBoot.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(MdaTextMemory, CellsAreTheSharedFileAndStayAfterUse) {
    const std::string path = testing::TempDir() + "/mda-test.bin";
    // A file left by an earlier run would still hold its cells and fail the zero check below.
    std::remove(path.c_str());
    bootMachine({{"mda.file", path}});

    uint16_t* cells = MdaTextMemory();
    EXPECT_EQ(cells, MdaTextMemory());
    for (int i = 0; i < kMdaCells; ++i) EXPECT_EQ(cells[i], 0) << "created zero-filled";
    cells[0] = 0x0F41;
    cells[kMdaCells - 1] = 0x7042;

    const std::string bytes = readFile(path);
    ASSERT_EQ(bytes.size(), size_t(kMdaBytes));
    // The low byte comes first in the file: 0x0F41 is stored as 41 0F, and the last cell's 0x70 is
    // the very last byte.
    EXPECT_EQ(uint8_t(bytes[0]), 0x41);
    EXPECT_EQ(uint8_t(bytes[1]), 0x0F);
    EXPECT_EQ(uint8_t(bytes[kMdaBytes - 1]), 0x70);
}

TEST(MdaTextMemory, EachMachineHasAnAdapterOfItsOwn) {
    const std::string first = testing::TempDir() + "/mda-first.bin";
    const std::string second = testing::TempDir() + "/mda-second.bin";
    const std::string dump = testing::TempDir() + "/mda-second.txt";
    std::remove(first.c_str());
    std::remove(second.c_str());

    bootMachine({{"mda.file", first}});
    uint16_t* firstCells = MdaTextMemory();
    firstCells[0] = 0x0700 | 'A';
    standin::machine::Machine& m = bootMachine({{"mda.file", second}});
    uint16_t* secondCells = MdaTextMemory();
    ASSERT_NE(secondCells, firstCells);
    EXPECT_EQ(secondCells[0], 0) << "a fresh file, not the first machine's cells";
    secondCells[0] = 0x0700 | 'B';
    // The first machine's cells are still read after the second boot, so its memory has to outlast
    // it.
    EXPECT_EQ(firstCells[0], 0x0700 | 'A');
    EXPECT_EQ(readFile(first)[0], 'A');
    EXPECT_EQ(readFile(second)[0], 'B');

    m.automation().script().loadText("dump mda " + dump + "\n");
    m.poll();
    // The space after the B is the second cell, still 0 and so invisible.
    EXPECT_EQ(readFile(dump).substr(0, 2), "B ") << "the dump shows its own machine's display";
}

TEST(MdaText, GlyphsAndInvisibleAttributes) {
    uint16_t cells[kMdaCells] = {};
    cells[0] = 0x0741;                 // 'A' normal
    cells[1] = 0x0FB0;                 // light shade, bright
    cells[2] = 0x0042;                 // 'B' with attribute 0: not shown
    cells[3] = 0x0703;                 // heart
    cells[kMdaColumns] = 0x7020 | 'z'; // reverse
    const std::string text = mdaCellsAsText(cells);
    // The B in the third cell has attribute 0 and reads as a space; four cells and 76 spaces make
    // the 80 columns.
    EXPECT_EQ(text.substr(0, text.find('\n')), "A░ ♥" + std::string(76, ' '));
    EXPECT_EQ(mdaRowAsText(cells, 1), "z" + std::string(79, ' '));
    EXPECT_NE(mdaRowAsTerminalText(cells, 1).find("\x1b[0;7mz"), std::string::npos);
}

TEST(MdaPicture, CellsOfNineByFourteenInThePhosphorsColoursAsTheAttributesSay) {
    standin::machine::Machine::resetForTest();
    uint16_t cells[kMdaCells] = {};
    cells[0] = 0x0741; // 'A' normal
    cells[1] = 0x0F41; // 'A' bright
    cells[2] = 0x0141; // 'A' underlined
    cells[3] = 0x7041; // 'A' reverse
    cells[4] = 0x0041; // 'A' blank
    cells[5] = 0x07DB; // full block of code page 437
    MdaPicture picture;
    ASSERT_TRUE(picture.draw(cells));
    EXPECT_FALSE(picture.draw(cells)) << "nothing changed";
    const uint32_t* p = picture.pixels();
    ASSERT_TRUE(p);
    // Counts the pixels of each colour in one cell of the top row. Indexing the result with a
    // colour that does not occur gives 0.
    const auto cell = [&](int column) {
        std::map<uint32_t, int> colours;
        for (int y = 0; y < MdaPicture::kCellHeight; ++y)
            for (int x = 0; x < MdaPicture::kCellWidth; ++x)
                ++colours[p[y * MdaPicture::kWidth + column * MdaPicture::kCellWidth + x]];
        return colours;
    };
    // Pixels hold red in the high byte, unlike COLORREF: RGB(0x10, 0xB0, 0x30) is the number
    // 0x30B010 but reads here as 0x10B030.
    const uint32_t normal = 0x10B030, bright = 0x70FF80;
    // Just black and the phosphor, as the font is drawn without smoothed edges.
    EXPECT_EQ(cell(0).size(), 2u);
    EXPECT_GT(cell(0)[normal], 10);
    EXPECT_GT(cell(1)[bright], 10);
    EXPECT_EQ(cell(1).count(normal), 0u);
    // Exactly one line more is lit, which also requires that the glyph itself leaves that line
    // dark.
    EXPECT_EQ(cell(2)[normal], cell(0)[normal] + MdaPicture::kCellWidth) << "the last line";
    EXPECT_EQ(cell(3)[0], cell(0)[normal]) << "dark glyph on a lit cell";
    EXPECT_EQ(cell(3)[normal], 9 * 14 - cell(0)[normal]);
    EXPECT_EQ(cell(4), (std::map<uint32_t, int>{{0, 9 * 14}}));
    // Asks for 84 of the 126 pixels, since the font's glyph may be narrower than the cell.
    EXPECT_GE(cell(5)[normal], 6 * 14) << "the block fills its glyph's cell";
    // Looks down the middle of column 7, at x = 67.
    for (int y = 0; y < MdaPicture::kCellHeight; ++y)
        EXPECT_EQ(p[y * MdaPicture::kWidth + 9 * 7 + 4], 0u) << "a cell of 0 stays dark";

    bootMachine({{"mda.phosphor", "amber"}});
    // The phosphor is read in the constructor, so the new profile needs a new picture.
    MdaPicture amber;
    amber.draw(cells);
    // The top left pixel of the reverse cell, x = 27, is background and therefore lit.
    EXPECT_EQ(amber.pixels()[0 * MdaPicture::kWidth + 3 * 9], 0xC88000u) << "reverse, amber";
}
