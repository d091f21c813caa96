// The results log's texts: the header's facts, the memory estimate, result lines and labels.
#include "ResultsLog.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The first three fields are the inputs, the last three the lines expected from them.
struct HeaderCase {
    int32_t totalVideoMemory;
    int refreshRate;
    uint64_t physicalMemory;
    const char* ramLine;
    const char* videoLine;
    const char* refreshLine;
};

// Runs each case through VideoMemoryFigure and then HeaderLines. In the first, 3,887,104 + 307,200
// = 4,194,304 bytes, which is 4096 kilobytes.
TEST(ResultsLog, HeaderFacts) {
    constexpr int32_t kMaxVideo = std::numeric_limits<int32_t>::max();
    for (const HeaderCase& c : {
             HeaderCase{3887104, 60, 66584576, "System RAM : 65024 kilobytes",
                        "4096 kilobytes on videocard", "Monitor Refresh rate : 60 Hertz"},
             // A failed query: 307,199 bytes.
             HeaderCase{-1, 75, 0, "System RAM : 0 kilobytes", "300 kilobytes on videocard",
                        "Monitor Refresh rate : 75 Hertz"},
             // Halves go to the even neighbour: 301.5 and 2.5 kilobytes.
             HeaderCase{1536, 0, 2560, "System RAM : 2 kilobytes", "302 kilobytes on videocard",
                        "Monitor Refresh rate : Unknown"},
             HeaderCase{512, 0, 1536, "System RAM : 2 kilobytes", "300 kilobytes on videocard",
                        "Monitor Refresh rate : Unknown"},
             // 8 GiB of memory, and a video total whose sum passes the 32-bit limit.
             HeaderCase{kMaxVideo - 100, 60, 8ull << 30, "System RAM : 8388608 kilobytes",
                        "2097152 kilobytes on videocard", "Monitor Refresh rate : 60 Hertz"},
         }) {
        const int32_t video = VideoMemoryFigure(c.totalVideoMemory);
        const std::vector<std::string> lines = HeaderLines(video, c.refreshRate, c.physicalMemory);
        // Stops the test on a wrong count, so the fixed indexes below stay inside the vector.
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[5], c.ramLine) << c.totalVideoMemory;
        // In the fourth case 512 + 307,200 bytes are 300.5 kilobytes, which go to the even 300. In
        // the last, the limit of 2,147,483,647 bytes lies just under 2,097,152 kilobytes and
        // rounds up to it.
        EXPECT_EQ(lines[8], c.videoLine) << c.totalVideoMemory;
        EXPECT_EQ(lines[10], c.refreshLine) << c.totalVideoMemory;
    }
    EXPECT_EQ(VideoMemoryFigure(3887104), 4194304);
    // The sum would pass the limit by 307,100, so the limit itself is returned.
    EXPECT_EQ(VideoMemoryFigure(kMaxVideo - 100), kMaxVideo);
}

TEST(ResultsLog, HeaderLinesByteForByte) {
    // Written out in full, the title included, so that a change to the table of tests or to any
    // header text shows up here.
    const std::vector<std::string> expected = {
        "Tarnwhistle v1.0",
        "---------------------",
        "",
        "CPU : ",
        "Bus speed (if you know it) : ",
        "System RAM : 65024 kilobytes",
        "",
        "Videocard : ",
        "4096 kilobytes on videocard",
        "AGP or PCI ? :",
        "Monitor Refresh rate : 60 Hertz",
        "",
        "Video -> Video Raw DirectDraw Blit (without flipping)",
    };
    EXPECT_EQ(HeaderLines(4194304, 60, 66584576), expected);
}

TEST(ResultsLog, MemoryEstimateOfFourMegabytes) {
    // This gives exactly 4,194,304 bytes, the bound for the sums below.
    const int32_t video = VideoMemoryFigure(3887104);
    std::vector<std::string> test0, test3;
    for (const TDisplayMode& mode : DisplayModes) {
        // These two tests need 0 frames, which switches the check off for every mode.
        EXPECT_FALSE(ExceedsVideoMemory(mode, BenchmarkTests[1], video));
        EXPECT_FALSE(ExceedsVideoMemory(mode, BenchmarkTests[2], video));
        if (ExceedsVideoMemory(mode, BenchmarkTests[0], video)) test0.push_back(mode.Name);
        if (ExceedsVideoMemory(mode, BenchmarkTests[3], video)) test3.push_back(mode.Name);
    }
    // Two frames of 1024 x 768 take 3,145,728 bytes at 16 bits and fit, but 4,718,592 at 24 bits.
    EXPECT_EQ(test0, (std::vector<std::string>{"1024x768x24", "1024x768x32"}));
    // Three frames of 800 x 600 take 2,880,000 bytes at 16 bits and fit, but 4,320,000 at 24 bits.
    // At 1024 x 768, 16 bits are already too many, with 4,718,592.
    EXPECT_EQ(test3, (std::vector<std::string>{"800x600x24", "800x600x32", "1024x768x16",
                                               "1024x768x24", "1024x768x32"}));
}

TEST(ResultsLog, ResultAndFailureLines) {
    // The sum of 150 over 5 samples is 30, and the decimal is written even when it is zero.
    EXPECT_EQ(ResultLine(DisplayModes[0], AverageFps({10, 20, 30, 40, 50})), "640x480x8 : 30.0 Fps");
    EXPECT_EQ(ResultLine(DisplayModes[0], 43.74), "640x480x8 : 43.7 Fps");
    // The last digit is rounded, not cut off, and the thousands get no separator.
    EXPECT_EQ(ResultLine(DisplayModes[11], 1234.56), "1024x768x32 : 1234.6 Fps");
    EXPECT_EQ(MemoryFailureLine(DisplayModes[10], BenchmarkTests[0].FailureText),
              "1024x768x24 : Not enough video memory to perform Video-> Video blit");
    EXPECT_EQ(MemoryFailureLine(DisplayModes[6], BenchmarkTests[3].FailureText),
              "800x600x24 : Not enough video memory to setup triple buffering");
    EXPECT_EQ(UnavailableLine(DisplayModes[9]), "1024x768x16 : Mode unavailable");
}

TEST(ResultsLog, TestLabels) {
    // The test number is counted from 1 in the label and from 0 in the code; the doubled backslash
    // is a single one in the text.
    EXPECT_EQ(TestLabel(1, 5), "Test 2\\4 : 800x600x16");
    EXPECT_EQ(TestLabel(3, 0), "Test 4\\4 : 640x480x8");
    // Between two tests and after the run no mode is named.
    EXPECT_EQ(TestLabel(2, -1), "Test 3\\4 : ");
    // Index 12 is one past the last mode, so the bounds check drops the name, while the test
    // number is still printed as 4 + 1.
    EXPECT_EQ(TestLabel(4, 12), "Test 5\\4 : ");
}

} // namespace
