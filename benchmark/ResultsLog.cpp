/*
 * Turns figures and table entries into the lines of the log, and judges by arithmetic alone
 * whether a mode fits in video memory. The sum from VideoMemoryFigure is meant for both
 * HeaderLines, which prints it in kilobytes, and ExceedsVideoMemory, which compares frames with
 * it. The functions keep no state, so they can be called in any order.
 */
#include "ResultsLog.h"

#include <vcl/Conversions.h>

#include <algorithm>
#include <limits>

using namespace standin::vcl;

namespace {

// The frame of the first initialization, 640 x 480 at one byte a pixel.
constexpr int64_t kFirstFrameBytes = 640 * 480;

// Round sends halves to the even neighbour: 1536 bytes are 1.5 and give 2, while 2560 bytes are
// 2.5 and also give 2.
std::string kilobytes(double Bytes) {
    return IntToStr(Round(Bytes / 1024.0));
}

} // namespace

int32_t VideoMemoryFigure(int32_t TotalVideoMemory) {
    // A total of -1 is added like any other and gives 307,199.
    return int32_t(std::min<int64_t>(int64_t(TotalVideoMemory) + kFirstFrameBytes,
                                     std::numeric_limits<int32_t>::max()));
}

std::vector<std::string> HeaderLines(int32_t VideoMemory, int RefreshRate,
                                     uint64_t PhysicalMemory) {
    std::string rate = IntToStr(RefreshRate);
    // A rate of 0 stands for a frequency that is not known.
    rate = rate == "0" ? "Unknown" : rate + " Hertz";
    return {
        "Tarnwhistle v1.0",
        "---------------------",
        "",
        "CPU : ",
        "Bus speed (if you know it) : ",
        "System RAM : " + kilobytes(double(PhysicalMemory)) + " kilobytes",
        "",
        "Videocard : ",
        kilobytes(VideoMemory) + " kilobytes on videocard",
        "AGP or PCI ? :",
        "Monitor Refresh rate : " + rate,
        "",
        BenchmarkTests[0].Title,
    };
}

bool ExceedsVideoMemory(const TDisplayMode& Mode, const TBenchmarkTest& Test,
                        int32_t VideoMemory) {
    // Widening the first factor keeps the whole product in 64 bits. 1024 x 768 at 24 bits is
    // 786,432 * 3 = 2,359,296 bytes.
    const int64_t frame = int64_t(Mode.Width) * Mode.Height * (Mode.BitsPerPixel / 8);
    // Frames that fill the memory exactly still fit.
    return Test.FramesNeeded > 0 && frame * Test.FramesNeeded > VideoMemory;
}

double AverageFps(const std::array<double, 5>& Samples) {
    return (Samples[0] + Samples[1] + Samples[2] + Samples[3] + Samples[4]) / 5.0;
}

std::string ResultLine(const TDisplayMode& Mode, double Fps) {
    return std::string(Mode.Name) + " : " + FloatToStrF(Fps, TFloatFormat::ffFixed, 15, 1) + " Fps";
}

std::string MemoryFailureLine(const TDisplayMode& Mode, const char* FailureText) {
    return std::string(Mode.Name) + " : Not enough video memory " + FailureText;
}

std::string UnavailableLine(const TDisplayMode& Mode) {
    return std::string(Mode.Name) + " : Mode unavailable";
}

std::string TestLabel(int TestIndex, int ModeIndex) {
    std::string label = "Test " + IntToStr(TestIndex + 1) + "\\4 : ";
    // An index such as -1 or 12 leaves the label ending after its colon.
    if (ModeIndex >= 0 && ModeIndex < int(DisplayModes.size()))
        label += DisplayModes[size_t(ModeIndex)].Name;
    return label;
}
