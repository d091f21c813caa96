// The whole cost of a call of IDirectDrawSurface2::Blt and BltFast, next to the blitter engine
// doing the same work, for a 16x16 tile and a full 640x480 copy at each depth: the difference is
// what the interface layer costs. After the usual table it prints one line per depth.
#include "PixelFormats.h"
#include "RecordingReporter.h"

#include <ddraw/blit/Blitter.h>

#include <ddraw.h>
#include <machine/Machine.h>
#include <ddraw/DirectDraw.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include <unistd.h>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDepths[] = {8, 16, 24, 32};

[[noreturn]] void fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "ddraw_bench: %s failed with 0x%08X\n", what, uint32_t(hr));
    std::exit(1);
}

IDirectDrawSurface2* makeSurface(IDirectDraw2* dd, int bits) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = formatOf(bits);
    LPDIRECTDRAWSURFACE first = nullptr;
    if (HRESULT hr = dd->CreateSurface(&desc, &first, nullptr); hr != DD_OK)
        fail("CreateSurface", hr);
    IDirectDrawSurface2* s = nullptr;
    first->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(&s));
    first->Release();
    const standin::machine::PixelBuffer p = standin::ddraw::surfaceInfo(s)->pixels;
    std::mt19937 random(static_cast<uint32_t>(bits));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) standin::machine::writePixel(p.format, p.row(y), x, random());
    return s;
}

std::string nameOf(const char* operation, const char* size, int bits, const char* who) {
    return std::string(operation) + "/" + size + "/" + std::to_string(bits) + "bpp/" + who;
}

template <class Body> void add(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(), [name, body](benchmark::State& state) {
        for (auto _ : state)
            if (body() != DD_OK) state.SkipWithError(name.c_str());
        benchmark::ClobberMemory();
    })->Unit(benchmark::kMicrosecond);
}

void registerDepth(IDirectDraw2* dd, int bits) {
    IDirectDrawSurface2* dest = makeSurface(dd, bits);
    IDirectDrawSurface2* source = makeSurface(dd, bits);
    const standin::machine::PixelBuffer to = standin::ddraw::surfaceInfo(dest)->pixels;
    const standin::machine::PixelBuffer from = standin::ddraw::surfaceInfo(source)->pixels;
    const standin::ddraw::blit::Blitter* engine = &standin::ddraw::blit::fastBlitter();
    struct Size {
        const char* name;
        RECT rect;
    };
    for (const Size& size : {Size{"16x16", {40, 30, 56, 46}}, Size{"640x480", {0, 0, 640, 480}}}) {
        const RECT r = size.rect;
        add(nameOf("bltfast", size.name, bits, "call"), [=] {
            RECT sourceRect = r;
            return dest->BltFast(DWORD(r.left), DWORD(r.top), source, &sourceRect, DDBLTFAST_WAIT);
        });
        add(nameOf("blt", size.name, bits, "call"), [=] {
            RECT destRect = r, sourceRect = r;
            DDBLTFX fx{};
            fx.dwSize = DDBLTFX_SIZE;
            return dest->Blt(&destRect, source, &sourceRect, DDBLT_WAIT, &fx);
        });
        add(nameOf("copy", size.name, bits, "engine"), [=] {
            engine->blit(to, r, from, r);
            return DD_OK;
        });
    }
}

void printSummary(const std::map<std::string, double>& us) {
    const auto cell = [&](const std::string& name) {
        const auto it = us.find(name);
        if (it == us.end())
            std::printf("%12s", "-");
        else
            std::printf("%12.3f", it->second);
    };
    std::printf("\nWhole calls in microseconds; goal: a 16x16 blit's whole call under 0.5 us\n");
    std::printf("%-7s%12s%12s%12s%12s%12s%12s\n", "", "BltFast 16", "Blt 16", "engine 16",
                "BltFast 640", "Blt 640", "engine 640");
    for (int bits : kDepths) {
        std::printf("%2dbpp  ", bits);
        for (const char* size : {"16x16", "640x480"}) {
            cell(nameOf("bltfast", size, bits, "call"));
            cell(nameOf("blt", size, bits, "call"));
            cell(nameOf("copy", size, bits, "engine"));
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    LPDIRECTDRAW first = nullptr;
    if (HRESULT hr = DirectDrawCreate(nullptr, &first, nullptr); hr != DD_OK)
        fail("DirectDrawCreate", hr);
    IDirectDraw2* dd = nullptr;
    first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd));
    first->Release();
    if (HRESULT hr = dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL); hr != DD_OK)
        fail("SetCooperativeLevel", hr);
    for (int bits : kDepths) registerDepth(dd, bits);
    RecordingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter.microseconds);
    benchmark::Shutdown();
    return 0;
}
