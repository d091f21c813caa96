// Presenting a frame on the game screen: by flip in full screen (no wait for the vertical blank,
// the readiness test included) at the smallest and the largest mode, and by blit into a
// 640 x 480 window on a 16-bit desktop, whole and with the client cut into three rectangles by a
// covering window. After the usual table it prints each figure with its goal and, for the
// blits, its ratio to a memcpy of the back buffer's bytes.
#include "BenchFailure.h"
#include "GraphicsEngine.h"
#include "RecordingReporter.h"

#include <machine/Machine.h>
#include <vcl/FormResources.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

struct ScreenCase {
    const char* name;
    bool fullScreen;
    int width, height, bits; // the mode, or the window's client size
    bool covered;            // a window over the client cuts it into three rectangles
};

const ScreenCase kCases[] = {
    {"PresentFlip/640x480x8", true, 640, 480, 8, false},
    {"PresentFlip/1024x768x32", true, 1024, 768, 32, false},
    {"PresentBlt/640x480", false, 640, 480, 16, false},
    {"PresentBlt/640x480/ThreeRects", false, 640, 480, 16, true},
};

// A game form with a client-aligned screen in the case's set-up, started on a fresh machine.
class TBenchForm : public TGameForm {
public:
    TBenchForm(TComponent* AOwner, const ScreenCase& Case) : TGameForm(AOwner) {
        TFormResource resource(this);
        SetBorderStyle(bsNone);
        SetBounds(100, 50, Case.width, Case.height);
        Screen = resource.Add<TGameScreen>("GameScreen1", this);
        Screen->SetAlign(alClient);
        Screen->SetFullScreen(Case.fullScreen);
        Screen->SetOptions({});
        Screen->Display()->SetWidth(Case.width);
        Screen->Display()->SetHeight(Case.height);
        Screen->Display()->SetBitsPerPixel(Case.bits);
        resource.Finish();
    }
    TGameScreen* Screen = nullptr;
};

void present(benchmark::State& state, const ScreenCase& Case) {
    standin::machine::Machine::resetForTest();
    TBenchForm form(nullptr, Case);
    form.Show();
    HWND cover = nullptr;
    if (Case.covered) {
        // Over the middle of the left edge: the visible client is the band above, the part to
        // the right and the band below.
        const TPoint origin = form.Screen->ClientToScreen(TPoint{0, 0});
        cover = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, form.Handle(), nullptr,
                                nullptr, nullptr);
        SetWindowPos(cover, HWND_TOP, origin.x - 20, origin.y + 160, 220, 160,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    if (!form.Screen->IsReady())
        failBenchmark(std::string(Case.name) + ": the screen is not ready");
    form.Screen->BackBuffer()->Fill(0x1234);
    for (auto _ : state) {
        if (!form.Screen->IsReady() || !form.Screen->Present())
            failBenchmark(std::string(Case.name) + ": no frame shown");
    }
    if (cover) DestroyWindow(cover);
}

// memcpy of the bytes of a 640 x 480 back buffer at 16 bits per pixel.
void copyBackBuffer(benchmark::State& state) {
    CopyBytes(state, size_t(640) * 480 * 2);
}

void printSummary(const std::map<std::string, double>& us) {
    auto figure = [&](const std::string& name) { return RecordedFigure(us, name); };
    const double copy = figure("memcpy/640x480x16");
    std::printf("\nPresent, goals: by flip <= 2 us; by blit <= 1.3 x memcpy, three rectangles "
                "<= 1.5 x memcpy\n");
    for (const char* flip : {"PresentFlip/640x480x8", "PresentFlip/1024x768x32"})
        std::printf("  %-32s %8.3f us (goal 2 us)\n", flip, figure(flip));
    const struct {
        const char* name;
        double goal;
    } blits[] = {{"PresentBlt/640x480", 1.3}, {"PresentBlt/640x480/ThreeRects", 1.5}};
    for (const auto& blit : blits)
        std::printf("  %-32s %8.3f us = %5.2f x memcpy (goal %.1f x; memcpy %.3f us)\n", blit.name,
                    figure(blit.name), copy > 0 ? figure(blit.name) / copy : 0.0, blit.goal, copy);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const ScreenCase& c : kCases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) {
            present(state, c);
        })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy/640x480x16", copyBackBuffer)
        ->Unit(benchmark::kMicrosecond);
    printSummary(RunRecordedBenchmarks());
    benchmark::Shutdown();
    return 0;
}
