// The game engine's debug overlay on a 640 x 480 x 16 full-screen game screen: a whole frame
// without the overlay, with the overlay and no item (the canvas taken and released), and with
// every item and ten console lines, next to GDI drawing the same texts at the same places alone.
// After the usual table it prints each figure with its goal.
#include "BenchFailure.h"
#include "GameEngineUnit.h"
#include "RecordingReporter.h"
#include "SpriteEngine.h"

#include <heapuse.h>
#include <machine/Machine.h>
#include <vcl/FormResources.h>
#include <vcl/SysUtils.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// A game form with a client-aligned screen, a sprite engine and a game engine. The screen
// presents by time stamp only, so that a frame costs what the engine does.
class TOverlayForm : public TGameForm {
public:
    explicit TOverlayForm(TComponent* AOwner) : TGameForm(AOwner) {
        TFormResource resource(this);
        SetBorderStyle(bsNone);
        SetBounds(0, 0, 640, 480);
        Screen = resource.Add<TGameScreen>("GameScreen1", this);
        Screen->SetAlign(alClient);
        Screen->SetFullScreen(true);
        Screen->SetOptions({});
        Screen->Display()->SetBitsPerPixel(16);
        Sprites = resource.Add<TSpriteEngine>("SpriteEngine1");
        Engine = resource.Add<TGameEngine>("GameEngine1");
        resource.Finish();
    }
    TGameScreen* Screen = nullptr;
    TSpriteEngine* Sprites = nullptr;
    TGameEngine* Engine = nullptr;
};

const TDebugOptionsSet kEveryItem{doFPSCounter,   doDebugConsole, doVideoMemStatus,
                                  doRAMUsage,     doSurfaceCount, doSpriteCount,
                                  doSoundBuffers, doMouseTracking};

// The form started on a fresh machine, with a sprite under the mouse and ten console lines.
std::unique_ptr<TOverlayForm> startForm() {
    standin::machine::Machine::resetForTest();
    auto form = std::make_unique<TOverlayForm>(nullptr);
    form->Show();
    form->Screen->SetSingleBuffer(true);
    if (!form->Screen->IsReady()) failBenchmark("the screen is not ready");
    TSprite* sprite = form->Sprites->CreateSprite(nullptr);
    sprite->SetWidth(10);
    sprite->SetHeight(10);
    MSG move{form->Screen->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
    bool handled = false;
    form->Engine->ApplicationMessage(move, handled);
    for (int i = 0; i < 10; ++i)
        form->Engine->DebugMsg("Console line number " + std::to_string(i) + " of the engine");
    return form;
}

void frames(benchmark::State& state, bool DebugMode, TDebugOptionsSet Options) {
    auto form = startForm();
    form->Engine->SetDebugMode(DebugMode);
    form->Engine->SetDebugOptions(Options);
    for (auto _ : state) form->Engine->Frame();
    state.SetItemsProcessed(state.iterations());
}

// The texts the overlay shows with every item, drawn by GDI alone on the back buffer's device
// context with the debug font on black: no measuring, no formatting.
void gdiTextAlone(benchmark::State& state) {
    auto form = startForm();
    TGameScreen* screen = form->Screen;
    TGameEngine* engine = form->Engine;
    std::vector<std::string> status = {
        "0.0 Fps",
        "Free video memory : " + FloatToStr(screen->GetFreeVideoMemory() / 1000.0) + " Kb",
        "Total video memory : " + FloatToStr(screen->GetTotalVideoMemory() / 1000.0) + " Kb",
        "RAM Used : " + FloatToStr(double(GetProcessHeapUse().bytes) / 1000.0) + " Kb",
        "Surfaces : " + IntToStr(screen->GetVideoSurfaceCount()) + "\\" +
            IntToStr(screen->SurfaceCount()),
        "Sprites : 1\\2",
        "Mouse on sprite #1"};
    TFont font;
    font.Assign(engine->DebugFont());
    TBitmap measure;
    measure.Canvas()->SetFont(&font);
    struct Placed {
        std::string text;
        int x, y;
    };
    std::vector<Placed> placed;
    int y = 0;
    for (const std::string& text : status) {
        const TSize size = measure.Canvas()->TextExtent(text);
        placed.push_back({text, engine->ScreenWidth() - size.cx, y});
        y += size.cy;
    }
    const int top = screen->BackBuffer()->Height() - 10 * engine->LineHeight();
    for (int i = 0; i < engine->Console()->Count(); ++i)
        placed.push_back({engine->Console()->Strings(i), 0, top + i * engine->LineHeight()});

    IDirectDrawSurface2* back = screen->BackBuffer()->Surface();
    for (auto _ : state) {
        HDC dc = nullptr;
        if (back->GetDC(&dc) != DD_OK) failBenchmark("no device context on the back buffer");
        const HGDIOBJ old = SelectObject(dc, font.Handle());
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, OPAQUE);
        for (const Placed& line : placed)
            TextOutA(dc, line.x, line.y, line.text.data(), int(line.text.size()));
        SelectObject(dc, old);
        back->ReleaseDC(dc);
    }
}

void printSummary(const std::map<std::string, double>& us) {
    auto figure = [&](const std::string& name) {
        auto found = us.find(name);
        return found == us.end() ? 0.0 : found->second;
    };
    const double plain = figure("Frame/NoOverlay");
    const double empty = figure("Frame/OverlayNoItem");
    const double every = figure("Frame/OverlayEveryItem");
    const double gdi = figure("GdiText/SameLines");
    std::printf("\nDebug overlay at 640x480x16, goals: the canvas taken and released >= 500,000 a "
                "second; every item and ten console lines <= 1.3 x GDI text of the same lines\n");
    std::printf("  %-40s %9.3f us\n", "frame without overlay", plain);
    std::printf("  %-40s %9.3f us = %9.0f frames a second (goal 500,000, the frame included)\n",
                "frame with overlay, no item", empty, empty > 0 ? 1e6 / empty : 0.0);
    std::printf("  %-40s %9.3f us; overlay alone %.3f us = %.2f x GDI text %.3f us (goal 1.3 x)\n",
                "frame with every item, ten lines", every, every - plain,
                gdi > 0 ? (every - plain) / gdi : 0.0, gdi);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("Frame/NoOverlay", [](benchmark::State& s) {
        frames(s, false, {});
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/OverlayNoItem", [](benchmark::State& s) {
        frames(s, true, {});
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/OverlayEveryItem", [](benchmark::State& s) {
        frames(s, true, kEveryItem);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GdiText/SameLines", gdiTextAlone)->Unit(benchmark::kMicrosecond);
    printSummary(RunRecordedBenchmarks());
    benchmark::Shutdown();
    return 0;
}
