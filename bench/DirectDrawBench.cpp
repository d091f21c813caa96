// The whole cost of a call of IDirectDrawSurface2::Blt and BltFast, plain and colour-keyed, next
// to the blitter engine doing the same work, for a 16x16 tile and a full 640x480 copy at each
// depth, on the real and on the virtual clock: the difference is what the interface layer costs.
// After the usual table it prints one line per depth and clock, each call beside its goal.
#include "RecordingReporter.h"
#include "PixelFormats.h"
#include <ddraw/blit/Blitter.h>

#include <ddraw.h>
#include <machine/Machine.h>
#include <ddraw/DirectDraw.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDepths[] = {8, 16, 24, 32};
constexpr const char* kClocks[] = {"real", "virtual"};
// Painted into the pixels, set as the surface's key and handed to the engine: the three must stay
// the same value, or the call and the engine would time different work.
constexpr uint32_t kKey = 0x00A5C3E1;
// A 16x16 blit's whole call, keyed or not, takes less than this.
constexpr double kTileGoalUs = 0.3;

[[noreturn]] void fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "ddraw_bench: %s failed with 0x%08X\n", what, uint32_t(hr));
    std::exit(1);
}

// Returns a painted surface with its source colour key set and one reference, which belongs to the
// caller. Any failed creation or key ends the program.
IDirectDrawSurface2* makeSurface(IDirectDraw2* dd, int bits) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    // Names the fields that are filled in; a field without its flag is not taken into account.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = formatOf(bits);
    LPDIRECTDRAWSURFACE first = nullptr;
    if (HRESULT hr = dd->CreateSurface(&desc, &first, nullptr); hr != DD_OK)
        fail("CreateSurface", hr);
    IDirectDrawSurface2* s = nullptr;
    // The query adds a reference of its own, so releasing the first interface leaves the surface
    // alive through s.
    first->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(&s));
    first->Release();
    const standin::machine::PixelBuffer p = standin::ddraw::surfaceInfo(s)->pixels;
    // Half the pixels the key, in runs.
    std::mt19937 random(static_cast<uint32_t>(bits));
    // Runs of five pixels, shifted by one run on every other row: in row 0 pixels 0 to 4 are
    // random and 5 to 9 the key, in row 1 the other way round.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            standin::machine::writePixel(p.format, p.row(y), x, (x / 5 + y) % 2 ? kKey : random());
    // Low and high ends are equal, so the key is a single colour. DDCKEY_SRCBLT is the key that
    // both DDBLT_KEYSRC and DDBLTFAST_SRCCOLORKEY use.
    DDCOLORKEY key{kKey, kKey};
    if (HRESULT hr = s->SetColorKey(DDCKEY_SRCBLT, &key); hr != DD_OK) fail("SetColorKey", hr);
    return s;
}

// Gives for example "blt-keyed/16x16/8bpp/call/real". The clock is part of the name so that the
// results of both clocks fit into one map.
std::string nameOf(const char* operation, const char* size, int bits, const char* who,
                   const char* clock) {
    return std::string(operation) + "/" + size + "/" + std::to_string(bits) + "bpp/" + who + "/" +
           clock;
}

template <class Body> void add(const std::string& name, Body body) {
    // The body returns an HRESULT; anything but DD_OK marks the run as an error, so a refused call
    // does not pass for a fast one. The name is captured as a string because it is needed when the
    // benchmark runs.
    benchmark::RegisterBenchmark(name.c_str(), [name, body](benchmark::State& state) {
        for (auto _ : state)
            if (body() != DD_OK) state.SkipWithError(name.c_str());
        benchmark::ClobberMemory();
    })->Unit(benchmark::kMicrosecond);
}

// Registers twelve benchmarks: two sizes, plain and keyed, each by BltFast, Blt and the engine.
// The bodies hold raw pointers to surfaces of the current machine, so they must run before the
// next directDrawOn.
void registerDepth(IDirectDraw2* dd, int bits, const char* clock) {
    IDirectDrawSurface2* dest = makeSurface(dd, bits);
    IDirectDrawSurface2* source = makeSurface(dd, bits);
    const standin::machine::PixelBuffer to = standin::ddraw::surfaceInfo(dest)->pixels;
    const standin::machine::PixelBuffer from = standin::ddraw::surfaceInfo(source)->pixels;
    const standin::ddraw::blit::Blitter* engine = &standin::ddraw::blit::fastBlitter();
    standin::ddraw::blit::Effects keyed;
    keyed.keySource = true;
    keyed.key = kKey;
    struct Size {
        const char* name;
        RECT rect;
    };
    for (const Size& size : {Size{"16x16", {40, 30, 56, 46}}, Size{"640x480", {0, 0, 640, 480}}})
        for (const bool key : {false, true}) {
            const RECT r = size.rect;
            // Captures by reference, which is enough because it is called only while registering;
            // the benchmark bodies copy what they need.
            const auto name = [&](const char* operation, const char* who) {
                return nameOf(operation, size.name, bits, who, clock);
            };
            const DWORD fastFlags = DDBLTFAST_WAIT | (key ? DDBLTFAST_SRCCOLORKEY : 0);
            add(name(key ? "bltfast-keyed" : "bltfast", "call"), [=] {
                // The captured r is const inside the body and the call takes a pointer to a
                // modifiable RECT, hence a copy for each call.
                RECT sourceRect = r;
                // BltFast takes only a position for the destination; the size comes from the
                // source rectangle.
                return dest->BltFast(DWORD(r.left), DWORD(r.top), source, &sourceRect, fastFlags);
            });
            const DWORD flags = DDBLT_WAIT | (key ? DDBLT_KEYSRC : 0);
            add(name(key ? "blt-keyed" : "blt", "call"), [=] {
                RECT destRect = r, sourceRect = r;
                // Blt checks the structure by its dwSize, so it is set even though no effect is
                // asked for.
                DDBLTFX fx{};
                fx.dwSize = DDBLTFX_SIZE;
                return dest->Blt(&destRect, source, &sourceRect, flags, &fx);
            });
            // The engine gets the same rectangles, pixels and key as the two calls, so that the
            // times differ by the interface's share alone.
            const standin::ddraw::blit::Effects effects =
                key ? keyed : standin::ddraw::blit::Effects{};
            add(name(key ? "copy-keyed" : "copy", "engine"), [=] {
                engine->blit(to, r, from, r, effects);
                return DD_OK;
            });
        }
}

// One DirectDraw object on a machine of the given clock.
IDirectDraw2* directDrawOn(const char* clock) {
    // The clock has to be in the profile before reset takes it, and DirectDrawCreate has to follow
    // reset so that the object belongs to the new machine.
    standin::machine::Profile profile = standin::machine::Profile::defaults();
    profile.set("clock.mode", clock);
    standin::machine::Machine::reset(std::move(profile));
    LPDIRECTDRAW first = nullptr;
    if (HRESULT hr = DirectDrawCreate(nullptr, &first, nullptr); hr != DD_OK)
        fail("DirectDrawCreate", hr);
    IDirectDraw2* dd = nullptr;
    first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd));
    first->Release();
    // DDSCL_NORMAL needs no window, so null will do; the level must be set before surfaces are
    // created.
    if (HRESULT hr = dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL); hr != DD_OK)
        fail("SetCooperativeLevel", hr);
    return dd;
}

void printSummary(const std::map<std::string, double>& times) {
    struct Column {
        const char* title;
        const char* operation;
        const char* size;
        const char* who;
        bool tile; // a 16x16 blit's call, which has the goal
    };
    // A "keyed" column belongs to the one on its left. Operation, size and who must spell the
    // names given in registerDepth.
    const Column columns[] = {
        {"BltFast 16", "bltfast", "16x16", "call", true},
        {"keyed", "bltfast-keyed", "16x16", "call", true},
        {"Blt 16", "blt", "16x16", "call", true},
        {"keyed", "blt-keyed", "16x16", "call", true},
        {"engine 16", "copy", "16x16", "engine", false},
        {"keyed", "copy-keyed", "16x16", "engine", false},
        {"BltFast 640", "bltfast", "640x480", "call", false},
        {"Blt 640", "blt", "640x480", "call", false},
        {"engine 640", "copy", "640x480", "engine", false},
    };
    std::printf("\nWhole calls in microseconds of processor time, medians of the repetitions; "
                "goal: a 16x16 blit's "
                "whole call, keyed or not, under %.1f us on either clock ('!' marks a miss)\n"
                "%-15s",
                kTileGoalUs, "");
    for (const Column& c : columns) std::printf("%12s", c.title);
    std::printf("\n");
    for (const char* clock : kClocks)
        for (int bits : kDepths) {
            // Two digits, "bpp", a space and nine characters make up the 15 columns of the
            // header's first field.
            std::printf("%2dbpp %-9s", bits, clock);
            for (const Column& c : columns) {
                // The goal is "under", so exactly 0.3 us is a miss, while 0.2996 prints as 0.300
                // without a mark. A negative time means none was recorded.
                const double us =
                    RecordedTime(times, nameOf(c.operation, c.size, bits, c.who, clock));
                if (us < 0)
                    std::printf("%12s", "-");
                else
                    std::printf("%11.3f%c", us, c.tile && us >= kTileGoalUs ? '!' : ' ');
            }
            std::printf("\n");
        }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::map<std::string, double> times;
    // One machine at a time: the calls of each clock run on a machine of their own.
    for (const char* clock : kClocks) {
        IDirectDraw2* dd = directDrawOn(clock);
        for (int bits : kDepths) registerDepth(dd, bits, clock);
        // Runs only the current clock's benchmarks. merge keeps entries already present, and names
        // that differ in the clock never collide.
        times.merge(RunRecordedBenchmarks());
        // Without this the second round would run the first clock's bodies again, on surfaces of a
        // machine that has been replaced.
        benchmark::ClearRegisteredBenchmarks();
    }
    printSummary(times);
    benchmark::Shutdown();
    return 0;
}
