#include <machine/Machine.h>
#include <windows.h>

#include <benchmark/benchmark.h>

// The idle turn of a game loop: PeekMessageA on an empty queue with one window open.
static void BM_IdlePeekMessage(benchmark::State& state) {
    standin::machine::Machine::reset(standin::machine::Profile::defaults()); // the real clock, as programs run
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Idle";
    RegisterClassA(&wc);
    const HWND w = CreateWindowExA(0, "Idle", "idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                   300, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(w);
}
BENCHMARK(BM_IdlePeekMessage);
