#pragma once
// The texts of the results log: the header of system facts, the four tests with their titles and
// memory needs, the result and failure lines of a mode and the label drawn on the picture.
#include "DisplayModes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One transfer method the benchmark measures in every mode.
struct TBenchmarkTest {
    const char* Title;
    // Frames of the mode's size that must fit in video memory, 0 when nothing is checked.
    int32_t FramesNeeded;
    const char* FailureText;
};

inline constexpr std::array<TBenchmarkTest, 4> BenchmarkTests = {{
    {"Video -> Video Raw DirectDraw Blit (without flipping)", 2, "to perform Video-> Video blit"},
    {"System -> Video Raw DirectDraw Blit (without flipping)", 0, ""},
    {"System -> Video DirectDraw Blit with synchronized flip (double buffering)", 0, ""},
    {"System -> Video DirectDraw Blit with synchronized flip (triple buffering)", 3,
     "to setup triple buffering"},
}};

// The video memory the header reports and the memory checks use: the screen's total plus the
// 640 x 480 x 8 frame it holds at the first initialization, summed in 64 bits and kept within
// a 32-bit signed figure.
int32_t VideoMemoryFigure(int32_t TotalVideoMemory);

// The header's 13 lines, the last being the first test's title.
std::vector<std::string> HeaderLines(int32_t VideoMemory, int RefreshRate, uint64_t PhysicalMemory);

// Whether a mode of a test needs more video memory than there is, by the estimate.
bool ExceedsVideoMemory(const TDisplayMode& Mode, const TBenchmarkTest& Test, int32_t VideoMemory);

// The mean of the five samples, added in order.
double AverageFps(const std::array<double, 5>& Samples);

// "<mode> : <n.n> Fps"
std::string ResultLine(const TDisplayMode& Mode, double Fps);
// "<mode> : Not enough video memory <failure text>"
std::string MemoryFailureLine(const TDisplayMode& Mode, const char* FailureText);
// "<mode> : Mode unavailable"
std::string UnavailableLine(const TDisplayMode& Mode);

// "Test <n>\4 : <mode>", the mode left out while ModeIndex names none.
std::string TestLabel(int TestIndex, int ModeIndex);
