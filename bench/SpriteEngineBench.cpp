// The sprite engine's frame: N sprites of 16 x 16 (one video-memory picture) moving a pixel a
// frame over a full-screen system-memory background sprite, on a 640 x 480 x 16 back buffer in
// full screen, with and without SmartRefresh; next to the blits alone (the same draws made
// directly, the background clipped to the same dirty rectangles); and one AddDirtyRect merging
// into a list of 100 entries. After the usual table it prints each figure with its goal.
#include "BenchFailure.h"
#include "GamePicture.h"
#include "GraphicsEngine.h"
#include "RecordingReporter.h"
#include "SpriteEngine.h"

#include <machine/Machine.h>
#include <vcl/FormResources.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// A full-screen game form with its screen and sprite engine, as a form resource makes them.
class TBenchForm : public TGameForm {
public:
    explicit TBenchForm(TComponent* AOwner) : TGameForm(AOwner) {
        TFormResource resource(this);
        SetBorderStyle(bsNone);
        Screen = resource.Add<TGameScreen>("GameScreen1", this);
        Screen->SetAlign(alClient);
        Screen->SetFullScreen(true);
        Screen->SetOptions({});
        Screen->Display()->SetBitsPerPixel(16);
        Engine = resource.Add<TSpriteEngine>("SpriteEngine1");
        resource.Finish();
    }
    TGameScreen* Screen = nullptr;
    TSpriteEngine* Engine = nullptr;
};

std::unique_ptr<TGamePicture> makePicture(int Width, int Height, TColor Colour,
                                          TPicMemoryTypes Memory) {
    auto picture = std::make_unique<TGamePicture>();
    picture->SetMemoryType(Memory);
    picture->SetTransparent(false);
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(Width, Height);
    image.Canvas()->Brush()->SetColor(Colour);
    image.Canvas()->FillRect(Rect(0, 0, Width, Height));
    picture->Picture()->SetGraphic(&image);
    if (!picture->Surface()) failBenchmark("a picture has no surface");
    return picture;
}

// The machine, the form, the background and N sprites at spread-out places.
class TScene {
public:
    TScene(int Sprites, bool SmartRefresh) {
        standin::machine::Machine::resetForTest();
        form_ = std::make_unique<TBenchForm>(nullptr);
        form_->Show();
        if (!form_->Screen->IsReady()) failBenchmark("the screen is not ready");
        engine = form_->Engine;
        engine->SetSmartRefresh(SmartRefresh);
        background = makePicture(640, 480, 0x604020, pmSystem);
        spritePicture = makePicture(16, 16, 0x20C0F0, pmVideo);
        engine->CreateSprite(background.get());
        uint32_t seed = 12345;
        for (int i = 0; i < Sprites; ++i) {
            seed = seed * 1103515245 + 12345;
            TSprite* sprite = engine->CreateSprite(spritePicture.get());
            sprite->SetX(double(seed >> 8 & 511) + 60);
            sprite->SetY(double(seed >> 20 & 255) + 100);
            sprite->SetZ(1);
            sprites.push_back(sprite);
        }
    }
    ~TScene() {
        sprites.clear();
        form_.reset();
    }
    // Every sprite a pixel to the right, back to the left edge at the right one.
    void step() {
        for (TSprite* sprite : sprites) sprite->SetX(sprite->X() >= 620 ? 0 : sprite->X() + 1);
    }
    void frame() {
        step();
        ++time_;
        engine->Move(time_);
        engine->Render(time_);
    }
    TDirectDrawSurface* target() const { return form_->Screen->BackBuffer(); }
    TGameScreen* screen() const { return form_->Screen; }

    TSpriteEngine* engine = nullptr;
    std::unique_ptr<TGamePicture> background, spritePicture;
    std::vector<TSprite*> sprites;

private:
    std::unique_ptr<TBenchForm> form_;
    uint32_t time_ = 1000;
};

void engineFrame(benchmark::State& state, int Sprites, bool SmartRefresh) {
    TScene scene(Sprites, SmartRefresh);
    for (int i = 0; i < 4; ++i) scene.frame();
    for (auto _ : state) scene.frame();
    state.counters["sprites"] = Sprites;
}

// The draws of one steady frame without the engine: the background through a clipper of its own
// for every dirty rectangle the frame had (the whole target without SmartRefresh), then every
// sprite once.
void blitsAlone(benchmark::State& state, int Sprites, bool SmartRefresh) {
    TScene scene(Sprites, SmartRefresh);
    for (int i = 0; i < 4; ++i) scene.frame();
    scene.step();
    scene.engine->Move(2000);
    const std::vector<TDirtyRect> dirty = scene.engine->DirtyRects();
    scene.engine->Render(2000);
    TDirectDrawSurface* target = scene.target();
    TGamePicture* background = scene.background.get();
    TGamePicture* sprite = scene.spritePicture.get();
    for (auto _ : state) {
        for (const TDirtyRect& entry : dirty) {
            TDirectDrawClipper clipper(scene.screen());
            clipper.SetClipRects({&entry.Rect, 1});
            target->SetClipper(&clipper);
            background->Draw(target, 0, 0, 0);
            target->SetClipper(nullptr);
        }
        for (TSprite* s : scene.sprites) sprite->Draw(target, int(s->X()), int(s->Y()), 0);
    }
}

// One merge into a list of 100 entries at full age: the entry it overlaps leaves, the union goes
// to the end, the list keeps its length.
void addDirtyRect(benchmark::State& state) {
    TScene scene(0, true);
    TSpriteEngine* engine = scene.engine;
    while (!engine->DirtyRects().empty()) engine->DeleteDirtyRect(0);
    for (int i = 0; i < 100; ++i) engine->AddDirtyRect(Bounds(i % 10 * 64, i / 10 * 48, 60, 44));
    int next = 0;
    for (auto _ : state) {
        engine->AddDirtyRect(Bounds(next % 10 * 64, next / 10 * 48, 60, 44));
        next = (next + 37) % 100;
    }
    if (engine->DirtyRects().size() != 100) failBenchmark("the list changed its length");
}

const int kCounts[] = {10, 100, 1000};

std::string frameName(int Sprites, bool SmartRefresh) {
    return std::string(SmartRefresh ? "Frame/Smart/" : "Frame/Full/") + std::to_string(Sprites);
}
std::string blitsName(int Sprites, bool SmartRefresh) {
    return std::string(SmartRefresh ? "BlitsAlone/Smart/" : "BlitsAlone/Full/") +
           std::to_string(Sprites);
}

void printSummary(const std::map<std::string, double>& us) {
    auto figure = [&](const std::string& name) {
        auto found = us.find(name);
        return found == us.end() ? 0.0 : found->second;
    };
    std::printf("\nSprite engine, per frame and per sprite (us):\n");
    for (bool smart : {true, false})
        for (int n : kCounts) {
            const double frame = figure(frameName(n, smart)), blits = figure(blitsName(n, smart));
            std::printf("  %-20s %9.2f us/frame %7.3f us/sprite   blits alone %9.2f us\n",
                        frameName(n, smart).c_str(), frame, frame / n, blits);
        }
    const double smart100 = figure(frameName(100, true));
    const double blits100 = figure(blitsName(100, true));
    std::printf("\nGoals:\n");
    std::printf("  Move + Render at N = 100:        %9.0f frames/s (goal >= 10000)\n",
                smart100 > 0 ? 1e6 / smart100 : 0.0);
    std::printf("  dirty-list work at N = 100:      %9.1f %% of the frame (goal <= 50 %%)\n",
                smart100 > 0 ? 100 * (smart100 - blits100) / smart100 : 0.0);
    const double perSprite100 = smart100 / 100, perSprite1000 = figure(frameName(1000, true)) / 1000;
    std::printf("  per sprite, N = 1000 / N = 100:  %9.2f x (goal <= 12 x)\n",
                perSprite100 > 0 ? perSprite1000 / perSprite100 : 0.0);
    const double smart10 = figure(frameName(10, true)), full10 = figure(frameName(10, false));
    std::printf("  N = 10, SmartRefresh / without:  %9.3f (goal <= 0.25)\n",
                full10 > 0 ? smart10 / full10 : 0.0);
    std::printf("  AddDirtyRect merging into 100:   %9.3f us (goal < 1 us)\n",
                figure("AddDirtyRect/Merge/100"));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (bool smart : {true, false})
        for (int n : kCounts) {
            benchmark::RegisterBenchmark(frameName(n, smart).c_str(), [n, smart](benchmark::State& state) {
                engineFrame(state, n, smart);
            })->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(blitsName(n, smart).c_str(), [n, smart](benchmark::State& state) {
                blitsAlone(state, n, smart);
            })->Unit(benchmark::kMicrosecond);
        }
    benchmark::RegisterBenchmark("AddDirtyRect/Merge/100", addDirtyRect)
        ->Unit(benchmark::kMicrosecond);
    printSummary(RunRecordedBenchmarks());
    benchmark::Shutdown();
    return 0;
}
