// A single-buffered program's loop: a 640x480 blit onto the primary surface, then a look at the
// message queue, as fast as it goes for a while, headless and with the SDL host (which needs a
// display: run under xvfb-run). Goal: with the SDL host within 10% of the headless rate.
#include <ddraw.h>
#include <host/Host.h>
#include <machine/Machine.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr auto kRunTime = std::chrono::milliseconds(1500);

IDirectDrawSurface* makeSurface(IDirectDraw* dd, DWORD caps, int width, int height) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | (width ? DDSD_WIDTH | DDSD_HEIGHT : 0);
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface* s = nullptr;
    return dd->CreateSurface(&desc, &s, nullptr) == DD_OK ? s : nullptr;
}

// Blits per second of the loop on the machine as it is now.
double blitLoopRate(IDirectDrawSurface* primary, IDirectDrawSurface* picture) {
    RECT target{100, 100, 740, 580};
    MSG message;
    long blits = 0;
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    while (now - start < kRunTime) {
        for (int i = 0; i < 64; ++i, ++blits) {
            primary->Blt(&target, picture, nullptr, DDBLT_WAIT, nullptr);
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        }
        now = std::chrono::steady_clock::now();
    }
    return double(blits) / std::chrono::duration<double>(now - start).count();
}

} // namespace

static void BM_SingleBufferedBlitLoop(benchmark::State& state) {
    standin::machine::Machine& m =
        standin::machine::Machine::reset(standin::machine::Profile::defaults()); // real clock
    IDirectDraw* dd = nullptr;
    if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK ||
        dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL) != DD_OK) {
        state.SkipWithError("no DirectDraw");
        return;
    }
    IDirectDrawSurface* primary = makeSurface(dd, DDSCAPS_PRIMARYSURFACE, 0, 0);
    IDirectDrawSurface* picture = makeSurface(dd, DDSCAPS_OFFSCREENPLAIN, 640, 480);
    if (!primary || !picture) {
        state.SkipWithError("no surfaces");
        return;
    }
    for (auto _ : state) {
        const double headless = blitLoopRate(primary, picture);
        state.counters["headless_per_s"] = headless;
        m.setHost(standin::host::makeSdlHost(m));
        if (!m.host()) {
            state.SkipWithError("no SDL window (run under a display, e.g. xvfb-run)");
            break;
        }
        const double sdl = blitLoopRate(primary, picture);
        m.setHost(nullptr);
        state.counters["sdl_per_s"] = sdl;
        state.counters["sdl_to_headless"] = sdl / headless;
        std::printf("single-buffered blit loop: %.0f blits/s headless, %.0f with the SDL host: "
                    "%.2f of the headless rate (goal: at least 0.90)\n",
                    headless, sdl, sdl / headless);
    }
    picture->Release();
    primary->Release();
    dd->Release();
}
BENCHMARK(BM_SingleBufferedBlitLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
