// Tarnwhistle's frame on the real clock, headless: its scene (the picture tiled over the screen,
// empty overlay) drawn by one idle turn of the application, set up by the program itself for each
// mode and picture memory, next to a memcpy of the frame's bytes; the same turn with the picture
// hidden (the fixed part of a frame); and the flip methods' frame rate. After the usual table it
// prints each figure with its goal.
#include "BenchFailure.h"
#include "RecordingReporter.h"

#include <About.h>
#include <DisplayModes.h>
#include <GamePicture.h>
#include <Main.h>
#include <Test.h>

#include <machine/Machine.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

const char* const kMemory[] = {"Video", "System"};

// The program's forms on a real-clock machine, shown, with the start picture loaded. The
// measurement's frame-rate handler is taken away: the benchmark chooses the modes.
void startProgram() {
    standin::machine::Profile profile = standin::machine::Profile::defaults();
    profile.set("program.dir", FENWATER_DIR);
    standin::machine::Machine::reset(std::move(profile));
    Application->CreateForm(MainFrm);
    Application->CreateForm(TestFrm);
    Application->CreateForm(AboutFrm);
    MainFrm->GameEngine1->SetOnFPSUPdate({});
    MainFrm->Show();
    while (!MainFrm->GameEngine1->Started()) Application->HandleMessage();
    if (!TestFrm->MainImg->Picture()->Surface()) failBenchmark("the start picture did not load");
}

// The program's own set-up of a mode for a test; the flip tests start with single buffering
// off, as the measurement turns it off when they begin.
void setUp(int Test, int Mode) {
    if (Test >= 2) MainFrm->GameScreen1->SetSingleBuffer(false);
    MainFrm->TestIndex = uint8_t(Test);
    MainFrm->ModeIndex = Mode;
    if (!MainFrm->SetUpMode())
        failBenchmark(std::string("test ") + std::to_string(Test) + ": " +
                      DisplayModes[size_t(Mode)].Name + " could not be set up");
}

void frames(benchmark::State& state, int Test, int Mode, bool Hidden) {
    setUp(Test, Mode);
    TestFrm->MainImg->SetVisible(!Hidden);
    // A few frames first, so that a flip chain's back buffers are all waiting on the display.
    for (int i = 0; i < 4; ++i) Application->HandleMessage();
    for (auto _ : state) Application->HandleMessage();
    TestFrm->MainImg->SetVisible(true);
}

void copyFrame(benchmark::State& state, int Mode) {
    const TDisplayMode& mode = DisplayModes[size_t(Mode)];
    CopyBytes(state, size_t(mode.Width) * size_t(mode.Height) * size_t(mode.BitsPerPixel / 8));
}

std::string frameName(int Test, int Mode) {
    return std::string("Frame/") + kMemory[Test] + "/" + DisplayModes[size_t(Mode)].Name;
}
std::string copyName(int Mode) {
    return std::string("memcpy/") + DisplayModes[size_t(Mode)].Name;
}

// The flip methods' modes: the smallest frame and the largest that fits in one refresh; a flip
// waits for the vertical blank, so a fixed count of frames keeps these short, and the time that
// counts is the real time (the wait uses no processor).
const int kFlipModes[] = {0, 9};
constexpr int kFlipFrames = 60;
const std::string kFlipIterations = "/iterations:" + std::to_string(kFlipFrames) + "/real_time";
std::string flipName(int Test, int Mode) {
    return std::string(Test == 2 ? "Flip/Double/" : "Flip/Triple/") + DisplayModes[size_t(Mode)].Name;
}

void printSummary(const std::map<std::string, double>& us) {
    auto figure = [&](const std::string& name) { return RecordedFigure(us, name); };
    const double fixed = figure("Frame/EmptyScene/640x480x8");
    std::printf("\nTarnwhistle's frame, goals: an empty scene >= 100000 frames/s; a frame <= 1.3 x "
                "memcpy of its bytes + the empty scene's frame; flips at 60 Hz within 1%%\n");
    std::printf("  %-32s %9.3f us = %9.0f frames/s (goal >= 100000)\n", "empty scene", fixed,
                fixed > 0 ? 1e6 / fixed : 0.0);
    for (int test = 0; test < 2; ++test)
        for (int mode = 0; mode < int(DisplayModes.size()); ++mode) {
            const double frame = figure(frameName(test, mode));
            const double copy = figure(copyName(mode));
            std::printf("  %-32s %9.3f us = %5.2f x memcpy + %6.3f us (goal 1.3 x; memcpy %.3f us)\n",
                        frameName(test, mode).c_str(), frame,
                        copy > 0 ? (frame - fixed) / copy : 0.0, fixed, copy);
        }
    for (int test : {2, 3})
        for (int mode : kFlipModes) {
            const double frame = figure(flipName(test, mode) + kFlipIterations);
            std::printf("  %-32s %9.3f us = %6.2f frames/s (goal 60 within 1%%)\n",
                        flipName(test, mode).c_str(), frame, frame > 0 ? 1e6 / frame : 0.0);
        }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    startProgram();
    benchmark::RegisterBenchmark("Frame/EmptyScene/640x480x8", [](benchmark::State& state) {
        frames(state, 1, 0, true);
    })->Unit(benchmark::kMicrosecond);
    // Non-flip methods first: the double-buffering test leaves single buffering off for good.
    for (int test = 0; test < 2; ++test)
        for (int mode = 0; mode < int(DisplayModes.size()); ++mode)
            benchmark::RegisterBenchmark(frameName(test, mode).c_str(), [test, mode](benchmark::State& state) {
                frames(state, test, mode, false);
            })->Unit(benchmark::kMicrosecond);
    for (int mode = 0; mode < int(DisplayModes.size()); ++mode)
        benchmark::RegisterBenchmark(copyName(mode).c_str(), [mode](benchmark::State& state) {
            copyFrame(state, mode);
        })->Unit(benchmark::kMicrosecond);
    for (int test : {2, 3})
        for (int mode : kFlipModes)
            benchmark::RegisterBenchmark(flipName(test, mode).c_str(), [test, mode](benchmark::State& state) {
                frames(state, test, mode, false);
            })->Unit(benchmark::kMicrosecond)->Iterations(kFlipFrames)->UseRealTime();
    printSummary(RunRecordedBenchmarks());
    // As the program ends: the forms newest first, then the libraries.
    delete AboutFrm;
    delete TestFrm;
    delete MainFrm;
    FreeLoadedLibraries();
    benchmark::Shutdown();
    return 0;
}
