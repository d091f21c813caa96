/*
 * Checks the display against an array in place of the adapter's memory, so that every cell can be
 * read back. The fixture boots a machine, builds a MonoDisplay and then redirects its cells
 * pointer to the array. The tests call the drawing methods and compare characters, attributes and
 * cursor, or fill the array with a pattern first to see which cells were touched.
 */
#include "MonoDisplay.h"

#include <testing/MachineBoot.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

class MonoDisplayTest : public testing::Test {
protected:
    // The constructor has already set cells to the machine's memory. Replacing the pointer before
    // the test body runs sends all drawing into screen.
    void SetUp() override { mono.cells = screen.data(); }

    uint16_t cell(int column, int row) const { return screen[row * 80 + column]; }
    // The characters of a row from a column on, as text.
    std::string text(int row, int column = 0, int count = 80) const {
        std::string s;
        for (int x = column; x < column + count; ++x) s += char(cell(x, row) & 0xFF);
        return s;
    }
    // Blank means a cell of zero, as Scroll and Clear leave it. A printed space does not count,
    // since it is stored as 0x20 with its attribute.
    bool blank(int row) const {
        for (int x = 0; x < 80; ++x)
            if (cell(x, row) != 0) return false;
        return true;
    }

    // Booted first: the display maps the monochrome memory of the machine when it is made.
    standin::machine::Machine& machine =
        bootMachine({{"mda.file", testing::TempDir() + "/mono-unit.bin"}});
    std::array<uint16_t, 2000> screen{};
    MonoDisplay mono;
};

TEST_F(MonoDisplayTest, StartsEnabledAtTheTopLeftWithNoWatches) {
    EXPECT_EQ(mono.column, 0);
    EXPECT_EQ(mono.row, 0);
    EXPECT_EQ(mono.attribute, 15);
    EXPECT_TRUE(mono.enabled);
    EXPECT_EQ(mono.watchCount, 0);
}

TEST_F(MonoDisplayTest, PrintWrapsAndScrollsAtTheBottom) {
    mono.SetCursor(78, 24);
    // "B" fills the last column of the bottom row, which wraps and scrolls, moving "AB" to row 23.
    // The newline scrolls again, taking it to row 22, and "C" lands at the start of row 24.
    mono.Print("AB\nC");
    EXPECT_EQ(text(22, 78, 2), "AB");
    EXPECT_TRUE(blank(23));
    EXPECT_EQ(cell(0, 24), (15 << 8) | 'C');
    int column = -1, row = -1;
    mono.GetCursor(&column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 24);
}

TEST_F(MonoDisplayTest, CellsHoldCharacterAndAttribute) {
    mono.SetAttribute(7);
    // Where char is signed this code is negative. Without the cast to unsigned char in Print its
    // sign bits would overwrite the attribute.
    mono.Print("\310"); // character code 200
    EXPECT_EQ(cell(0, 0), 7 * 256 + 200);
    mono.SetAttribute(112);
    EXPECT_EQ(mono.attribute, 112);
    // One value above 255 and one below zero; both fall back to 15 instead of keeping the 112 set
    // before.
    for (int bad : {300, -1}) {
        mono.SetAttribute(bad);
        EXPECT_EQ(mono.attribute, 15) << bad;
    }
}

TEST_F(MonoDisplayTest, PrintAtCutsAtBothEdgesAndIgnoresOffScreenText) {
    struct Case {
        int column, row;
        int drawnFrom;
        std::string drawn;
    };
    // The first two cases cut "hello" at the left and right edges, the next four lie just outside
    // each side of the screen, and the last fits whole.
    const Case cases[] = {{-2, 3, 0, "llo"}, {78, 3, 78, "he"}, {-5, 3, 0, ""},      {80, 3, 0, ""},
                          {0, 25, 0, ""},    {0, -1, 0, ""},    {10, 3, 10, "hello"}};
    for (const Case& c : cases) {
        screen.fill(0);
        mono.PrintAt("hello", c.column, c.row, 0x70);
        int drawn = 0;
        // Counts the written cells of the whole screen, so text that spilled into a neighbouring
        // row would also be noticed.
        for (uint16_t v : screen) drawn += v != 0;
        EXPECT_EQ(drawn, int(c.drawn.size())) << c.column << "," << c.row;
        if (!c.drawn.empty()) {
            EXPECT_EQ(text(3, c.drawnFrom, int(c.drawn.size())), c.drawn);
            EXPECT_EQ(cell(c.drawnFrom, 3) >> 8, 0x70);
        }
    }
    EXPECT_EQ(mono.column, 0) << "PrintAt leaves the cursor alone";
}

TEST_F(MonoDisplayTest, SetCursorClampsToTheScreen) {
    mono.SetCursor(-3, 30);
    EXPECT_EQ(mono.column, 0);
    EXPECT_EQ(mono.row, 24);
    mono.SetCursor(200, -4);
    EXPECT_EQ(mono.column, 79);
    EXPECT_EQ(mono.row, 0);
}

TEST_F(MonoDisplayTest, ScrollMovesRowsUpAndAHugeCountJustBlanksTheScreen) {
    mono.PrintAt("top", 0, 0, 15);
    mono.PrintAt("second", 0, 1, 15);
    mono.PrintAt("last", 0, 24, 15);
    mono.Scroll(1);
    EXPECT_EQ(text(0, 0, 6), "second");
    EXPECT_EQ(text(23, 0, 4), "last");
    EXPECT_TRUE(blank(24));
    // Zero and negative counts must leave the picture as the first scroll made it.
    mono.Scroll(0);
    mono.Scroll(-3);
    EXPECT_EQ(text(0, 0, 6), "second");
    // The count is capped at 25 rows; without the cap this would loop over two thousand million
    // times.
    mono.Scroll(0x7FFFFFFF); // returns at once
    for (int row = 0; row < 25; ++row) EXPECT_TRUE(blank(row)) << row;
}

TEST_F(MonoDisplayTest, ADisabledDisplayDrawsNothingButStillTakesSettings) {
    // The cells are filled with something other than zero, so a Scroll or Clear that ignored the
    // disabled state would show as well.
    screen.fill(0x0741);
    const auto before = screen;
    mono.Disable();
    mono.Print("x");
    mono.PrintAt("x", 0, 0, 15);
    mono.Scroll(3);
    mono.Clear();
    int value = 5;
    // Index 0 shows that the watch was taken into the table although the display is off.
    EXPECT_EQ(mono.AddWatch("v", &value, WATCH_INT, 0, 0, 4), 0);
    mono.RefreshWatches();
    mono.SetCursor(5, 6);
    EXPECT_EQ(screen, before);
    EXPECT_EQ(mono.column, 5);
    mono.Enable();
    // The cursor still stands at (5, 6) from SetCursor, so this also shows that Clear moves it
    // home.
    mono.Clear();
    EXPECT_TRUE(blank(0));
    EXPECT_EQ(mono.column, 0);
}

TEST_F(MonoDisplayTest, TheWatchTableHoldsSixtyFourAndClearEmptiesIt) {
    int value = 0;
    // Indexes run from 0 to 63, and the sixty-fifth watch is refused without changing the count.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(mono.AddWatch("w", &value, WATCH_INT, 0, 0, 1), i);
    EXPECT_EQ(mono.AddWatch("w", &value, WATCH_INT, 0, 0, 1), -1);
    EXPECT_EQ(mono.watchCount, 64);
    mono.ClearWatches();
    EXPECT_EQ(mono.watchCount, 0);
    // Checks the last slot, so clearing must wipe the whole table and not merely reset the count.
    EXPECT_EQ(mono.watches[63].data, nullptr);
    EXPECT_EQ(mono.AddWatch("w", &value, WATCH_INT, 0, 0, 1), 0);
}

TEST_F(MonoDisplayTest, WatchLinesAreFormattedAndPaddedToTheirField) {
    signed char c = 0, letter = 'Q';
    unsigned char uc = 200;
    short s = -7;
    unsigned short us = 65535;
    int i = 5;
    unsigned ui = 4000000000u;
    char ab[] = "AB";
    float f = 1.5f;
    uint32_t p = 0xBEEF;
    struct Case {
        const char* name;
        const void* data;
        WatchType type;
        std::string line; // then spaces up to the width
    };
    const Case cases[] = {
        {"int i", &i, WATCH_INT, "int i=5"},
        {"char c", &c, WATCH_CHAR, "char c="}, // the zero character ends the text
        {"c", &letter, WATCH_CHAR, "c=Q"},
        {"uc", &uc, WATCH_UCHAR, "uc=200"},
        {"s", &s, WATCH_SHORT, "s=-7"},
        {"us", &us, WATCH_USHORT, "us=65535"},
        {"ui", &ui, WATCH_UINT, "ui=4000000000"},
        {"str", ab, WATCH_STRING, "str=AB"},
        {"hex", ab, WATCH_HEXSTRING, "hex=41,42,"},
        {"f", &f, WATCH_FLOAT, "f=1.500000"},
        {"ptr", &p, WATCH_PTR, "ptr=BEEF"},
    };
    for (const Case& test : cases) {
        screen.fill(0);
        // Removes the watch of the previous case, which would otherwise be drawn at the same place
        // again.
        mono.ClearWatches();
        mono.AddWatch(test.name, test.data, test.type, 2, 4, 16);
        mono.RefreshWatches();
        // Subtracts the name and the "=" from the line. For "int i=5" that leaves 7 - 5 - 1 = 1,
        // so 15 spaces follow and 22 cells are compared.
        const int valueLength = int(test.line.size() - std::strlen(test.name) - 1);
        const std::string expected = test.line + std::string(16 - valueLength, ' ');
        EXPECT_EQ(text(4, 2, int(expected.size())), expected) << test.name;
        // The screen was zeroed and padding spaces are not zero, so a zero cell here proves that
        // the padding ended at the field's width.
        EXPECT_EQ(cell(2 + int(expected.size()), 4), 0)
            << test.name << ": nothing after the padding";
        EXPECT_EQ(cell(2, 4) >> 8, 15) << "watches draw with attribute 15";
    }
}

TEST_F(MonoDisplayTest, AValueWiderThanItsFieldBlanksTheRestOfTheRow) {
    // Covers the screen with "X", so any cell the padding fails to reach stays visible.
    screen.fill(0x0758);
    char text16[] = "0123456789abcdefXYZ";
    mono.AddWatch("t", text16, WATCH_STRING, 0, 2, 16);
    mono.RefreshWatches();
    // The value has 19 characters in a field of 16. With "t=" it ends at column 21, and the 64
    // padding spaces are cut at column 80, leaving 59.
    EXPECT_EQ(text(2), "t=" + std::string(text16) + std::string(80 - 2 - 19, ' '));
}

TEST_F(MonoDisplayTest, LongNamesAndTextsStayWithinTheirBuffers) {
    const std::string longName(100, 'n');
    const std::string longText(1000, 'v');
    // In hexadecimal the text would need 3000 characters, far more than a watch line holds. The
    // formatting has to stop at the buffer's end, and PrintAt then shows the first 80.
    EXPECT_EQ(mono.AddWatch(longName.c_str(), longText.c_str(), WATCH_HEXSTRING, 0, 0, 16), 0);
    // The name field has 32 bytes, one of them for the terminator.
    EXPECT_EQ(std::string(mono.watches[0].name), std::string(31, 'n'));
    mono.RefreshWatches();
    EXPECT_EQ(text(0, 0, 32), std::string(31, 'n') + "=");
    EXPECT_EQ(text(0, 32, 6), "76,76,");
}

TEST_F(MonoDisplayTest, WatchesWithoutDataOrOfUnknownTypeDrawNothing) {
    int value = 1;
    mono.AddWatch("none", nullptr, WATCH_INT, 0, 0, 16);
    // The cast makes a type outside the enum, which reaches the default branch of FormatWatch.
    mono.AddWatch("odd", &value, WatchType(42), 0, 1, 16);
    mono.AddWatch(nullptr, &value, WATCH_INT, 0, 2, 4);
    mono.RefreshWatches();
    EXPECT_TRUE(blank(0));
    EXPECT_TRUE(blank(1));
    // A null name becomes an empty one, so the line starts with "=". The value takes 1 of 4
    // places, three spaces follow, and the sixth cell is untouched.
    EXPECT_EQ(text(2, 0, 6), std::string("=1   ") + char(0));
}

} // namespace
