// The graphics engine's per-pixel and per-draw paths on a windowed game screen: single pixels,
// darkening, translucency and rotation computed on surface memory, and clipped draws through
// DirectDraw. After the usual table it prints each figure with its goal and its ratio to a memcpy
// of the same bytes.
#include "BenchFailure.h"
#include "GraphicsEngine.h"
#include "PixelFormats.h"
#include "RecordingReporter.h"

#include <machine/Machine.h>
#include <vcl/Forms.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDepths[] = {8, 16, 24, 32};
constexpr int kCell = 128;

// A surface of the depth filled with a varied picture: colour gradients with noise in the low
// bits, so that neighbouring pixels differ as in a photograph and no run of equal pixels makes an
// effect cheaper than it is.
TDirectDrawSurface* pictureOf(TGameScreen* screen, int width, int height, int bits) {
    auto* s = new TDirectDrawSurface(screen, 0, 0);
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = formatOf(bits);
    if (!s->CreateSurface(desc)) failBenchmark("no " + std::to_string(bits) + "-bit surface");
    std::mt19937 random(uint32_t(bits * 1000 + width));
    DDSURFACEDESC locked{};
    locked.dwSize = DDSURFACEDESC_SIZE;
    if (!s->Lock(nullptr, locked)) failBenchmark("lock");
    const int bytes = bits / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each byte of the pixel follows its own slope across the picture.
            uint32_t value = 0;
            for (int b = 0; b < bytes; ++b)
                value |= uint32_t((x * (b + 1) + y * (3 - b) + int(random() % 8)) & 0xFF)
                         << (8 * b);
            TDirectDrawSurface::SetRawPixel(locked, x, y, value);
        }
    s->Unlock(locked.lpSurface);
    return s;
}

std::string nameOf(const std::string& operation, int bits) {
    return operation + "/" + std::to_string(bits) + "bpp";
}

void add(const std::string& name, std::function<void()> body) {
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) {
        for (auto _ : state) body();
        benchmark::ClobberMemory();
    })->Unit(benchmark::kMicrosecond);
}

// memcpy of bytes between two buffers of their own.
void addMemcpy(const std::string& name, size_t bytes) {
    auto from = std::make_shared<std::vector<uint8_t>>(bytes, 0x5A);
    auto to = std::make_shared<std::vector<uint8_t>>(bytes);
    add(name, [from, to] {
        std::memcpy(to->data(), from->data(), from->size());
        benchmark::DoNotOptimize(to->data());
    });
}

// One line of the summary: the time of a benchmark as a figure, its goal, and memcpy.
struct Figure {
    std::string label;
    std::string benchmark;
    std::string memcpyBenchmark;
    double pixels; // pixels a run handles; 0: the figure is the time of one call
    double goal;   // at most (per call, us) or at least (Mpixel/s); 0: a reference
};

std::vector<Figure> g_figures;

void registerDepth(TGameScreen* screen, int bits) {
    const int bytes = bits / 8;
    TDirectDrawSurface* dest = pictureOf(screen, kWidth, kHeight, bits);
    TDirectDrawSurface* source = pictureOf(screen, kWidth, kHeight, bits);
    TDirectDrawSurface* cell = pictureOf(screen, kCell, kCell, bits);
    const TRect all = source->ClientRect();
    const double frame = double(kWidth) * kHeight;

    const std::string pixelCopy = nameOf("memcpy/pixel", bits);
    addMemcpy(pixelCopy, size_t(bytes));
    int step = 0;
    add(nameOf("GetPixel", bits), [=]() mutable {
        step = (step + 7919) % (kWidth * kHeight);
        benchmark::DoNotOptimize(dest->GetPixel(step % kWidth, step / kWidth));
    });
    add(nameOf("SetPixel", bits), [=]() mutable {
        step = (step + 7919) % (kWidth * kHeight);
        dest->SetPixel(step % kWidth, step / kWidth, uint32_t(step));
    });
    add(nameOf("LockPair", bits), [=] {
        DDSURFACEDESC desc{};
        desc.dwSize = DDSURFACEDESC_SIZE;
        dest->Lock(nullptr, desc);
        dest->Unlock(desc.lpSurface);
    });
    g_figures.push_back(
        {nameOf("Lock and Unlock", bits), nameOf("LockPair", bits), pixelCopy, 0, 0});
    g_figures.push_back({nameOf("GetPixel", bits), nameOf("GetPixel", bits), pixelCopy, 0, 0.3});
    g_figures.push_back({nameOf("SetPixel", bits), nameOf("SetPixel", bits), pixelCopy, 0, 0.3});

    const std::string frameCopy = nameOf("memcpy/640x480", bits);
    addMemcpy(frameCopy, size_t(kWidth) * kHeight * size_t(bytes));
    add(nameOf("DrawDarkened/640x480", bits),
        [=] { dest->DrawDarkened(all, 0, 0, source, false, 100); });
    g_figures.push_back({nameOf("DrawDarkened 640x480", bits), nameOf("DrawDarkened/640x480", bits),
                         frameCopy, frame, bits == 8 ? 300.0 : 150.0});
    if (bits == 8) {
        // A single pixel: the cost is the palette table the 8-bit path builds first.
        const TRect one = Rect(0, 0, 1, 1);
        add(nameOf("DrawDarkened/table", bits),
            [=] { dest->DrawDarkened(one, 0, 0, source, false, 100); });
        g_figures.push_back(
            {"DrawDarkened table 8bpp", nameOf("DrawDarkened/table", bits), pixelCopy, 0, 150});
    } else {
        add(nameOf("DrawAlpha/640x480", bits),
            [=] { dest->DrawAlpha(0, 0, all, source, false, 100); });
        g_figures.push_back({nameOf("DrawAlpha 640x480", bits), nameOf("DrawAlpha/640x480", bits),
                             frameCopy, frame, 100});
    }
    const std::string cellCopy = nameOf("memcpy/128x128", bits);
    addMemcpy(cellCopy, size_t(kCell) * kCell * size_t(bytes));
    add(nameOf("DrawRotated/128x128/30deg", bits), [=] {
        cell->DrawRotated(200, 100, kCell, kCell, cell->ClientRect(), dest, 0.5, 0.5, true, 30);
    });
    g_figures.push_back({nameOf("DrawRotated 128x128 30deg", bits),
                         nameOf("DrawRotated/128x128/30deg", bits), cellCopy, double(kCell) * kCell,
                         40});

    const TRect tile = Rect(40, 30, 56, 46);
    const std::string tileCopy = nameOf("memcpy/16x16", bits);
    addMemcpy(tileCopy, size_t(16 * 16 * bytes));
    add(nameOf("Draw/16x16", bits), [=] { dest->Draw(100, 100, tile, source, {}, false); });
    add(nameOf("Draw/640x480", bits), [=] { dest->Draw(0, 0, all, source, {}, false); });
    g_figures.push_back({nameOf("Draw 16x16", bits), nameOf("Draw/16x16", bits), tileCopy, 0, 0.5});
    g_figures.push_back(
        {nameOf("Draw 640x480", bits), nameOf("Draw/640x480", bits), frameCopy, 0, -1.2});
}

// A negative goal is a ratio to memcpy, a goal with pixels a rate, another a time per call.
void printSummary(const std::map<std::string, double>& us) {
    std::printf("\n%-34s %14s %22s %12s\n", "figure", "measured", "goal", "x memcpy");
    for (const Figure& f : g_figures) {
        const auto it = us.find(f.benchmark), copy = us.find(f.memcpyBenchmark);
        if (it == us.end() || copy == us.end()) continue;
        const double ratio = it->second / copy->second;
        char measured[32], goal[32];
        if (f.goal < 0) {
            std::snprintf(measured, sizeof measured, "%.1f us", it->second);
            std::snprintf(goal, sizeof goal, "<= %.1fx memcpy", -f.goal);
        } else if (f.pixels > 0) {
            std::snprintf(measured, sizeof measured, "%.0f Mpx/s", f.pixels / it->second);
            std::snprintf(goal, sizeof goal, ">= %.0f Mpx/s", f.goal);
        } else {
            std::snprintf(measured, sizeof measured, "%.3f us", it->second);
            std::snprintf(goal, sizeof goal, f.goal > 0 ? "<= %.1f us" : "(reference)", f.goal);
        }
        std::printf("%-34s %14s %22s %12.2f\n", f.label.c_str(), measured, goal, ratio);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    standin::machine::Machine::resetForTest();
    TGameForm* form = nullptr;
    Application->CreateForm(form);
    auto* screen = new TGameScreen(form);
    screen->SetParent(form);
    screen->SetAlign(alClient);
    form->Show();
    if (!screen->Initialized()) failBenchmark("the screen did not start");
    for (int bits : kDepths) registerDepth(screen, bits);
    printSummary(RunRecordedBenchmarks());
    delete form;
    FreeLoadedLibraries();
    benchmark::Shutdown();
    return 0;
}
