// GDI speed: a line of text, and a full-screen bit-block copy per depth next to a plain memory
// copy of the same bytes.
#include <machine/Machine.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A memory context with a top-down DIB section of the screen's size.
struct Screen {
    explicit Screen(int bits) {
        // Header and 256 four-byte colours, 40 + 1024 bytes. Only the 8-bit bitmap uses the table.
        // Zero filling leaves each entry's reserved byte 0.
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * 256, 0);
        auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        // The negative height makes the rows run from the top down.
        bi->bmiHeader = {
            sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
        for (int i = 0; i < 256; ++i) std::memset(info.data() + 40 + 4 * i, i, 3); // greys
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        // The context's first bitmap is kept because the destructor must put it back: a bitmap
        // still selected into a context cannot be deleted.
        old = SelectObject(dc, bitmap);
    }
    ~Screen() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    void* bits_ = nullptr;
};

void TextOutOfALine(benchmark::State& state) {
    standin::machine::Machine::resetForTest();
    Screen screen(int(state.range(0)));
    SetTextColor(screen.dc, RGB(255, 255, 0));
    // Only the glyphs' pixels are drawn, with no background box behind them.
    SetBkMode(screen.dc, TRANSPARENT);
    // Exactly 40 characters, the length passed to TextOutA and counted as items; the assertion
    // holds the text to it.
    const char line[] = "Free video memory : 4194.304 Kb (fps 60)";
    static_assert(sizeof line - 1 == 40);
    for (auto _ : state) TextOutA(screen.dc, 10, 10, line, 40);
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(TextOutOfALine)->Arg(8)->Arg(16)->Arg(32);

// Counts the bytes as FullScreenMemcpy does, 614400 a run at 16 bits, so the two rates compare
// directly.
void FullScreenBitBlt(benchmark::State& state) {
    standin::machine::Machine::resetForTest();
    const int bits = int(state.range(0));
    Screen from(bits), to(bits);
    for (auto _ : state) BitBlt(to.dc, 0, 0, kWidth, kHeight, from.dc, 0, 0, SRCCOPY);
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * bits / 8);
}
BENCHMARK(FullScreenBitBlt)->Arg(8)->Arg(16)->Arg(24)->Arg(32);

// The yardstick for FullScreenBitBlt. DoNotOptimize keeps the compiler from dropping a copy whose
// result is never read.
void FullScreenMemcpy(benchmark::State& state) {
    const size_t bytes = size_t(kWidth) * kHeight * size_t(state.range(0)) / 8;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(FullScreenMemcpy)->Arg(8)->Arg(16)->Arg(24)->Arg(32);

} // namespace
