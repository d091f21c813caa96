// The blitters against memcpy/memset of the same bytes and against SDL2's software blits (its
// colour-key blit plain and RLE-accelerated), at the display sizes and depths the programs use.
// After the usual table it prints one line of time ratios per case, each beside its goal.
#include "RecordingReporter.h"
#include <ddraw/blit/Blitter.h>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using standin::machine::PixelBuffer;
using standin::machine::PixelFormat;

struct Depth {
    PixelFormat format;
    uint32_t sdlFormat;
};
// Each pair must describe the same memory layout, because SDL and the blitter work on the same
// pixels: the format drives the blitter, sdlFormat the surface that holds them.
const Depth kDepths[] = {{PixelFormat::indexed(8), SDL_PIXELFORMAT_INDEX8},
                         {PixelFormat::rgb565(), SDL_PIXELFORMAT_RGB565},
                         {PixelFormat::bgr24(), SDL_PIXELFORMAT_BGR24},
                         {PixelFormat::xrgb32(), SDL_PIXELFORMAT_XRGB8888}};
struct Size {
    int width, height;
};
// The first entry also decides which size gets the 16x16 tile benchmarks in registerCase.
const Size kSizes[] = {{640, 480}, {1024, 768}};

// Cuts the key to the depth: 0xE1 at 8 bpp, 0xC3E1 at 16, 0xA5C3E1 at 24. 32 bpp is a case of its
// own because shifting a 32-bit 1 by 32 is undefined.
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
    // With blending off a blit replaces the destination's pixels, the same work as the copies it
    // is compared with.
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    return s;
}

// Describes the surface's own memory and allocates no pixels, so the surface must outlive every
// use of the result.
PixelBuffer bufferOf(SDL_Surface* s, const PixelFormat& f) {
    return {static_cast<uint8_t*>(s->pixels), s->w, s->h, s->pitch, f};
}

// A sprite-like picture: runs of 1 to 32 pixels, alternately the key and other colours.
void paint(SDL_Surface* s, const PixelFormat& f) {
    // The fixed seed gives surfaces of equal size and format the same picture, so the plain, keyed
    // and RLE blits all work on the same runs.
    std::mt19937 random(7);
    const uint32_t key = keyOf(f);
    bool transparent = false;
    int run = 0;
    for (int y = 0; y < s->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + int64_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // The pixel that draws the new length counts too: a draw of 0 makes a run of 1 pixel,
            // a draw of 31 a run of 32. The count carries on over row ends, and the first run is
            // the key.
            if (run-- == 0) {
                run = int(random() % 32);
                transparent = !transparent;
            }
            // The low bit is set so that 0 appears only in place of a colour that happens to equal
            // the key. The mask is built from 1ull because at 32 bpp the shift is by 32.
            const uint32_t other = (uint32_t(random()) | 1) & ((1ull << f.bitsPerPixel) - 1);
            standin::machine::writePixel(f, row, x, transparent ? key : other == key ? 0 : other);
        }
    }
}

// The surfaces of one size and depth, shared by every benchmark of that case. SDL gets its own
// keyed copies of the source, one of them run-length encoded: changing a surface's key makes SDL
// choose its blitter again.
struct Case {
    Depth depth;
    Size size;
    // half is the source of stretch-up and the target of stretch-down, so its painted picture is
    // replaced once a stretch-down has run.
    SurfacePtr source, keyedSource, rleSource, dest, half;

    Case(const Depth& d, const Size& s)
        : depth(d), size(s), source(makeSurface(s.width, s.height, d)),
          keyedSource(makeSurface(s.width, s.height, d)),
          rleSource(makeSurface(s.width, s.height, d)), dest(makeSurface(s.width, s.height, d)),
          half(makeSurface(s.width / 2, s.height / 2, d)) {
        // One palette for all 8 bpp surfaces lets SDL copy indices as they are, without mapping
        // colours.
        for (SDL_Surface* other : {keyedSource.get(), rleSource.get(), dest.get(), half.get()}) {
            if (d.format.palettised()) SDL_SetSurfacePalette(other, source->format->palette);
        }
        for (SDL_Surface* painted : {source.get(), keyedSource.get(), rleSource.get(), half.get()})
            paint(painted, d.format);
        // Key and RLE come after painting: the encoding is made from the pixels at the first blit,
        // so they must be final by then.
        SDL_SetColorKey(keyedSource.get(), SDL_TRUE, keyOf(d.format));
        SDL_SetColorKey(rleSource.get(), SDL_TRUE, keyOf(d.format));
        SDL_SetSurfaceRLE(rleSource.get(), 1);
    }
    // Gives for example "copy/8bpp/640x480/memcpy". printSummary builds the same string to look a
    // time up, so both sides must go through this function.
    std::string name(const char* operation, const char* who) const {
        return std::string(operation) + "/" + std::to_string(depth.format.bitsPerPixel) + "bpp/" +
               std::to_string(size.width) + "x" + std::to_string(size.height) + "/" + who;
    }
    // Counts pixels only, without row padding: 640 x 480 at 24 bpp is 921600 bytes.
    size_t bytes() const { return size_t(size.width) * size.height * depth.format.bytesPerPixel(); }
    PixelBuffer buffer(const SurfacePtr& s) const { return bufferOf(s.get(), depth.format); }
    RECT whole(const SurfacePtr& s) const { return {0, 0, s->w, s->h}; }
};

// The body is copied into the benchmark and runs long after this returns, so whatever its pointers
// refer to must live until the run is over. ClobberMemory makes the compiler treat the written
// pixels as read; without it stores could be dropped.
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
    // Only this call, made while registering, is checked; the timed loop ignores the result.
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

// The bodies capture raw surface pointers and buffers by value, so the case must stay alive until
// the benchmarks have run.
void registerCase(Case& c) {
    // A pointer, because [=] would copy the object behind a reference.
    const standin::ddraw::blit::Blitter* const ours = &standin::ddraw::blit::fastBlitter();
    SDL_Surface* source = c.source.get();
    SDL_Surface* keyedSource = c.keyedSource.get();
    SDL_Surface* rleSource = c.rleSource.get();
    SDL_Surface* dest = c.dest.get();
    SDL_Surface* half = c.half.get();
    const PixelBuffer from = c.buffer(c.source), to = c.buffer(c.dest), small = c.buffer(c.half);
    const RECT all = c.whole(c.source), halfRect = c.whole(c.half);
    const size_t bytes = c.bytes();
    const uint32_t key = keyOf(c.depth.format);
    standin::ddraw::blit::Effects keyed;
    keyed.keySource = true;
    keyed.key = key;

    // One block copy covers the picture because the rows lie end to end: even at 24 bpp a row of
    // 640 pixels is 1920 bytes, a multiple of SDL's four-byte row alignment.
    add(c.name("copy", "memcpy"), [=] { std::memcpy(dest->pixels, source->pixels, bytes); });
    add(c.name("copy", "ours"), [=] { ours->blit(to, all, from, all); });
    addSdl(c.name("copy", "sdl"), [=] { return SDL_BlitSurface(source, nullptr, dest, nullptr); });
    add(c.name("keyed", "ours"), [=] { ours->blit(to, all, from, all, keyed); });
    addSdl(c.name("keyed", "sdl"),
           [=] { return SDL_BlitSurface(keyedSource, nullptr, dest, nullptr); });
    // The first blit encodes the source; the timed ones use the encoding.
    addSdl(c.name("keyed", "sdl-rle"),
           [=] { return SDL_BlitSurface(rleSource, nullptr, dest, nullptr); });
    add(c.name("fill", "memset"), [=] { std::memset(dest->pixels, 0x3C, bytes); });
    add(c.name("fill", "ours"), [=] { ours->fill(to, all, key); });
    addSdl(c.name("fill", "sdl"), [=] { return SDL_FillRect(dest, nullptr, key); });
    // half has half the width and height, so each source pixel covers 2x2 pixels of the
    // destination.
    add(c.name("stretch-up", "ours"), [=] { ours->blit(to, all, small, halfRect); });
    addSdl(c.name("stretch-up", "sdl"), [=] { return sdlStretch(half, dest); });
    add(c.name("stretch-down", "ours"), [=] { ours->blit(small, halfRect, from, all); });
    addSdl(c.name("stretch-down", "sdl"), [=] { return sdlStretch(source, half); });
    // The larger size has no tile benchmarks; its rows show "-" in those columns.
    if (c.size.width == kSizes[0].width) {
        // Right and bottom are exclusive: 56 - 40 and 46 - 30 give 16 by 16.
        const RECT tile{40, 30, 56, 46};
        add(c.name("16x16", "ours"), [=] { ours->blit(to, tile, from, tile); });
        add(c.name("16x16-keyed", "ours"), [=] { ours->blit(to, tile, from, tile, keyed); });
    }
}

// One column of the summary: a ratio (or a time when there is no yardstick) and its goal, met
// when the value is at most the goal; a missed goal is marked with '!'.
struct Column {
    const char* title;
    // operation and who must spell a name registered in registerCase, or the column finds no time.
    const char* operation;
    const char* who;
    const char* yardstickOperation; // nullptr: the value is the time in microseconds
    const char* yardstick;
    double goal, goalAt24; // 0: no goal
    bool strictly = false; // the goal is "below", not "at most"
};

const Column kColumns[] = {
    {"copy/memcpy", "copy", "ours", "copy", "memcpy", 1.2, 1.2},
    {"keyed/memcpy", "keyed", "ours", "copy", "memcpy", 1.5, 2.5},
    {"keyed/rle", "keyed", "ours", "keyed", "sdl-rle", 1, 1, true},
    {"fill/memset", "fill", "ours", "fill", "memset", 1.2, 2},
    {"x2/memcpy", "stretch-up", "ours", "copy", "memcpy", 3, 3},
    {"down/sdl", "stretch-down", "ours", "stretch-down", "sdl", 1, 1, true},
    {"sdl keyed", "keyed", "sdl", "copy", "memcpy", 0, 0},
    {"sdl rle", "keyed", "sdl-rle", "copy", "memcpy", 0, 0},
    {"16x16 us", "16x16", "ours", nullptr, nullptr, 0, 0},
    {"keyed us", "16x16-keyed", "ours", nullptr, nullptr, 0, 0},
};

void printSummary(const std::vector<std::unique_ptr<Case>>& cases, const std::map<std::string, double>& times) {
    std::printf(
        "\nProcessor-time ratios, medians of the repetitions; below each, its goal (at most, '<' "
        "below; 24 bpp's after '/'); '!' marks a missed goal. keyed/rle is ours against "
        "SDL's RLE-accelerated colour-key blit, sdl keyed and sdl rle SDL's against "
        "memcpy, x2 a stretch to twice the size; the 16x16 columns are the blitter "
        "engine's time alone in microseconds.\n%-15s",
        "");
    for (const Column& c : kColumns) std::printf("%13s", c.title);
    std::printf("\n%-15s", "");
    for (const Column& c : kColumns) {
        // The goal line reads "1.5/2.5" where 24 bpp has a goal of its own, "<1.0" for a strict
        // goal, and stays blank for 0.
        char goal[32] = "";
        if (c.goal > 0 && c.goal == c.goalAt24)
            std::snprintf(goal, sizeof goal, "%s%.1f", c.strictly ? "<" : "", c.goal);
        else if (c.goal > 0)
            std::snprintf(goal, sizeof goal, "%.1f/%.1f", c.goal, c.goalAt24);
        std::printf("%13s", goal);
    }
    std::printf("\n");
    for (const auto& k : cases) {
        const int bits = k->depth.format.bitsPerPixel;
        std::printf("%2dbpp %4dx%-4d", bits, k->size.width, k->size.height);
        for (const Column& c : kColumns) {
            const double x = RecordedTime(times, k->name(c.operation, c.who));
            // Dividing by 1 leaves the time itself in columns without a yardstick.
            const double y =
                c.yardstick ? RecordedTime(times, k->name(c.yardstickOperation, c.yardstick)) : 1;
            // A benchmark without a recorded time, such as one left out by a filter, gives "-";
            // the test on y also prevents a division by zero.
            if (x < 0 || y <= 0) {
                std::printf("%13s", "-");
                continue;
            }
            // For keyed/memcpy, 200 us against 100 us is 2.00: a miss at 16 bpp, where the goal is
            // 1.5, but met at 24 bpp, where it is 2.5. The unrounded value is compared, so 1.504
            // prints as 1.50 and is still marked.
            const double value = x / y;
            const double goal = bits == 24 ? c.goalAt24 : c.goal;
            const bool missed = goal > 0 && (c.strictly ? value >= goal : value > goal);
            std::printf("%12.2f%c", value, missed ? '!' : ' ');
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the library's own options, so whatever is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("blitter: %s\n", standin::ddraw::blit::fastBlitter().name());
    // Owns the surfaces the registered bodies point to, so it must outlast RunRecordedBenchmarks.
    std::vector<std::unique_ptr<Case>> cases;
    for (const Size& size : kSizes)
        for (const Depth& depth : kDepths) {
            cases.push_back(std::make_unique<Case>(depth, size));
            registerCase(*cases.back());
        }
    // The argument is evaluated first: the benchmarks run here, before the summary's first line is
    // printed.
    printSummary(cases, RunRecordedBenchmarks());
    benchmark::Shutdown();
    return 0;
}
