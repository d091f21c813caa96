/*
 * Checks how screenshot names are built: the folder, the padded number and the search for the
 * first free one. The tests put empty files into the shared program folder and compare the answers
 * with Windows paths.
 */
#include "ScreenshotFiles.h"

#include "ProgramFolder.h"

#include <kernel32/Paths.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ScreenshotFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset must come first, because the folder is written into the current machine's
        // profile.
        standin::machine::Machine::resetForTest();
        useProgramFolder();
    }
    void touch(int n) {
        std::ofstream(programFolder().file("Screen" + ScreenshotNumber(n) + ".bmp"));
    }
    std::string named(const std::string& name) const {
        return standin::kernel32::windowsPath(programFolder().path()) + "\\" + name;
    }
};

TEST_F(ScreenshotFiles, TheFolderIsTheProgramsWithItsSeparator) {
    EXPECT_EQ(ScreenshotDir(), standin::kernel32::windowsPath(programFolder().path()) + "\\");
}

TEST_F(ScreenshotFiles, NumbersHaveAtLeastThreeDigits) {
    EXPECT_EQ(ScreenshotNumber(1), "001");
    EXPECT_EQ(ScreenshotNumber(42), "042");
    EXPECT_EQ(ScreenshotNumber(999), "999");
    EXPECT_EQ(ScreenshotNumber(1000), "1000");
}

TEST_F(ScreenshotFiles, TheFirstFreeNumberIsTaken) {
    EXPECT_EQ(FreeScreenshotName(), named("Screen001.bmp"));
    touch(1);
    touch(3);
    EXPECT_EQ(FreeScreenshotName(), named("Screen002.bmp"));
    // Numbers 1 to 999 are now taken, so the search must go on to a fourth digit.
    for (int n = 2; n <= 999; ++n) touch(n);
    EXPECT_EQ(FreeScreenshotName(), named("Screen1000.bmp"));
}

} // namespace
