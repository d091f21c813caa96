// The blitters against memcpy/memset of the same bytes and against SDL2's software blits, at
// the display sizes and depths the programs use. After the usual table it prints one line of
// time ratios per case.
#include "RecordingReporter.h"

#include <ddraw/blit/Blitter.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

namespace {

using standin::machine::PixelBuffer;
using standin::machine::PixelFormat;

struct Depth {
    PixelFormat format;
    uint32_t sdlFormat;
};
const Depth kDepths[] = {{PixelFormat::indexed(8), SDL_PIXELFORMAT_INDEX8},
                         {PixelFormat::rgb565(), SDL_PIXELFORMAT_RGB565},
                         {PixelFormat::bgr24(), SDL_PIXELFORMAT_BGR24},
                         {PixelFormat::xrgb32(), SDL_PIXELFORMAT_XRGB8888}};
struct Size {
    int width, height;
};
const Size kSizes[] = {{640, 480}, {1024, 768}};

uint32_t keyOf(const PixelFormat& f) {
    return f.bitsPerPixel == 32 ? 0x00A5C3E1u : 0x5AA5C3E1u & ((1u << f.bitsPerPixel) - 1);
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr makeSurface(int width, int height, const Depth& depth) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, depth.format.bitsPerPixel,
                                                depth.sdlFormat),
                 SDL_FreeSurface);
    if (!s) {
        std::fprintf(stderr, "blit_bench: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    return s;
}

PixelBuffer bufferOf(SDL_Surface* s, const PixelFormat& f) {
    return {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch, f};
}

// A sprite-like picture: runs of 1 to 32 pixels, alternately the key and other colours.
void paint(SDL_Surface* s, const PixelFormat& f) {
    std::mt19937 random(7);
    const uint32_t key = keyOf(f);
    bool transparent = false;
    int run = 0;
    for (int y = 0; y < s->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + int64_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (run-- == 0) {
                run = int(random() % 32);
                transparent = !transparent;
            }
            const uint32_t other = (uint32_t(random()) | 1) & ((1ull << f.bitsPerPixel) - 1);
            standin::machine::writePixel(f, row, x, transparent ? key : other == key ? 0 : other);
        }
    }
}

// The surfaces of one size and depth, shared by every benchmark of that case. SDL gets its own
// keyed copy of the source: changing a surface's key makes SDL choose its blitter again.
struct Case {
    Depth depth;
    Size size;
    SurfacePtr source, keyedSource, dest, half;

    Case(const Depth& d, const Size& s)
        : depth(d), size(s), source(makeSurface(s.width, s.height, d)),
          keyedSource(makeSurface(s.width, s.height, d)), dest(makeSurface(s.width, s.height, d)),
          half(makeSurface(s.width / 2, s.height / 2, d)) {
        for (SDL_Surface* other : {keyedSource.get(), dest.get(), half.get()}) {
            if (d.format.palettised()) SDL_SetSurfacePalette(other, source->format->palette);
        }
        paint(source.get(), d.format);
        paint(keyedSource.get(), d.format);
        paint(half.get(), d.format);
        SDL_SetColorKey(keyedSource.get(), SDL_TRUE, keyOf(d.format));
    }
    std::string name(const char* operation, const char* who) const {
        return std::string(operation) + "/" + std::to_string(depth.format.bitsPerPixel) + "bpp/" +
               std::to_string(size.width) + "x" + std::to_string(size.height) + "/" + who;
    }
    size_t bytes() const { return size_t(size.width) * size.height * depth.format.bytesPerPixel(); }
    PixelBuffer buffer(const SurfacePtr& s) const { return bufferOf(s.get(), depth.format); }
    RECT whole(const SurfacePtr& s) const { return {0, 0, s->w, s->h}; }
};

template <class Body> void add(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) {
        for (auto _ : state) {
            body();
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMicrosecond);
}

// An SDL benchmark, after one call that must succeed (a refused call would time nothing).
template <class Call> void addSdl(const std::string& name, Call call) {
    if (call() != 0) {
        std::fprintf(stderr, "blit_bench: %s: %s\n", name.c_str(), SDL_GetError());
        std::exit(1);
    }
    add(name, call);
}

// SDL_BlitScaled refuses palettised surfaces; SDL_SoftStretch, which it uses for every other
// same-format stretch, takes them.
int sdlStretch(SDL_Surface* from, SDL_Surface* to) {
    return SDL_ISPIXELFORMAT_INDEXED(from->format->format)
               ? SDL_SoftStretch(from, nullptr, to, nullptr)
               : SDL_BlitScaled(from, nullptr, to, nullptr);
}

void registerCase(Case& c) {
    const standin::ddraw::blit::Blitter* const ours = &standin::ddraw::blit::fastBlitter();
    SDL_Surface* source = c.source.get();
    SDL_Surface* keyedSource = c.keyedSource.get();
    SDL_Surface* dest = c.dest.get();
    SDL_Surface* half = c.half.get();
    const PixelBuffer from = c.buffer(c.source), to = c.buffer(c.dest), small = c.buffer(c.half);
    const RECT all = c.whole(c.source), halfRect = c.whole(c.half);
    const size_t bytes = c.bytes();
    const uint32_t key = keyOf(c.depth.format);
    standin::ddraw::blit::Effects keyed;
    keyed.keySource = true;
    keyed.key = key;

    add(c.name("copy", "memcpy"), [=] { std::memcpy(dest->pixels, source->pixels, bytes); });
    add(c.name("copy", "ours"), [=] { ours->blit(to, all, from, all); });
    addSdl(c.name("copy", "sdl"), [=] { return SDL_BlitSurface(source, nullptr, dest, nullptr); });
    add(c.name("keyed", "ours"), [=] { ours->blit(to, all, from, all, keyed); });
    addSdl(c.name("keyed", "sdl"),
           [=] { return SDL_BlitSurface(keyedSource, nullptr, dest, nullptr); });
    add(c.name("fill", "memset"), [=] { std::memset(dest->pixels, 0x3C, bytes); });
    add(c.name("fill", "ours"), [=] { ours->fill(to, all, key); });
    addSdl(c.name("fill", "sdl"), [=] { return SDL_FillRect(dest, nullptr, key); });
    add(c.name("stretch-up", "ours"), [=] { ours->blit(to, all, small, halfRect); });
    addSdl(c.name("stretch-up", "sdl"), [=] { return sdlStretch(half, dest); });
    add(c.name("stretch-down", "ours"), [=] { ours->blit(small, halfRect, from, all); });
    addSdl(c.name("stretch-down", "sdl"), [=] { return sdlStretch(source, half); });
    if (c.size.width == kSizes[0].width) {
        const RECT tile{40, 30, 56, 46};
        add(c.name("16x16", "ours"), [=] { ours->blit(to, tile, from, tile); });
        add(c.name("16x16-keyed", "ours"), [=] { ours->blit(to, tile, from, tile, keyed); });
    }
}

void printSummary(const std::vector<std::unique_ptr<Case>>& cases,
                  const std::map<std::string, double>& us) {
    const auto cell = [&](const std::string& a, const std::string& b) {
        const auto x = us.find(a), y = b.empty() ? us.end() : us.find(b);
        if (x == us.end() || (!b.empty() && (y == us.end() || y->second <= 0)))
            std::printf("%9s", "-");
        else
            std::printf("%9.2f", b.empty() ? x->second : x->second / y->second);
    };
    std::printf("\nTime ratios; goals: copy <= 1.2 x memcpy, keyed <= 2 x memcpy at 8/16/32 bpp "
                "and below SDL at 24, fill <= 1.5 x memset (3 x at 24), stretch below SDL, a "
                "16x16 call under 0.5 us\n");
    std::printf("%-15s%18s%27s%18s%18s%18s\n", "", "copy/memcpy", "keyed/memcpy", "fill/memset",
                "stretch ours/sdl", "16x16 call (us)");
    std::printf("%-15s%9s%9s%9s%9s%9s%9s%9s%9s%9s%9s%9s\n", "", "ours", "sdl", "ours", "sdl",
                "ours/sdl", "ours", "sdl", "up", "down", "copy", "keyed");
    for (const auto& c : cases) {
        std::printf("%2dbpp %4dx%-4d", c->depth.format.bitsPerPixel, c->size.width, c->size.height);
        cell(c->name("copy", "ours"), c->name("copy", "memcpy"));
        cell(c->name("copy", "sdl"), c->name("copy", "memcpy"));
        cell(c->name("keyed", "ours"), c->name("copy", "memcpy"));
        cell(c->name("keyed", "sdl"), c->name("copy", "memcpy"));
        cell(c->name("keyed", "ours"), c->name("keyed", "sdl"));
        cell(c->name("fill", "ours"), c->name("fill", "memset"));
        cell(c->name("fill", "sdl"), c->name("fill", "memset"));
        cell(c->name("stretch-up", "ours"), c->name("stretch-up", "sdl"));
        cell(c->name("stretch-down", "ours"), c->name("stretch-down", "sdl"));
        cell(c->name("16x16", "ours"), "");
        cell(c->name("16x16-keyed", "ours"), "");
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("blitter: %s\n", standin::ddraw::blit::fastBlitter().name());
    std::vector<std::unique_ptr<Case>> cases;
    for (const Size& size : kSizes)
        for (const Depth& depth : kDepths) {
            cases.push_back(std::make_unique<Case>(depth, size));
            registerCase(*cases.back());
        }
    RecordingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(cases, reporter.microseconds);
    benchmark::Shutdown();
    return 0;
}
