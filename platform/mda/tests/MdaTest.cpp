#include "mda.h"
#include "mda/MdaText.h"

#include <machine/Machine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(MdaTextMemory, CellsAreTheSharedFileAndStayAfterUse) {
    const std::string path = testing::TempDir() + "/mda-test.bin";
    std::remove(path.c_str());
    standin::machine::Machine::resetForTest().profile().set("mda.file", path);

    uint16_t* cells = MdaTextMemory();
    EXPECT_EQ(cells, MdaTextMemory());
    for (int i = 0; i < kMdaCells; ++i) EXPECT_EQ(cells[i], 0) << "created zero-filled";
    cells[0] = 0x0F41;
    cells[kMdaCells - 1] = 0x7042;

    const std::string bytes = readFile(path);
    ASSERT_EQ(bytes.size(), size_t(kMdaBytes));
    EXPECT_EQ(uint8_t(bytes[0]), 0x41);
    EXPECT_EQ(uint8_t(bytes[1]), 0x0F);
    EXPECT_EQ(uint8_t(bytes[kMdaBytes - 1]), 0x70);
}

TEST(MdaText, GlyphsAndInvisibleAttributes) {
    uint16_t cells[kMdaCells] = {};
    cells[0] = 0x0741;                 // 'A' normal
    cells[1] = 0x0FB0;                 // light shade, bright
    cells[2] = 0x0042;                 // 'B' with attribute 0: not shown
    cells[3] = 0x0703;                 // heart
    cells[kMdaColumns] = 0x7020 | 'z'; // reverse
    const std::string text = mdaCellsAsText(cells);
    EXPECT_EQ(text.substr(0, text.find('\n')), "A░ ♥" + std::string(76, ' '));
    EXPECT_EQ(mdaRowAsText(cells, 1), "z" + std::string(79, ' '));
    EXPECT_NE(mdaRowAsTerminalText(cells, 1).find("\x1b[0;7mz"), std::string::npos);
}
