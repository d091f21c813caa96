#include <machine/HeapBytes.h>
#include <machine/Machine.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

standin::machine::Machine& machineWithLogFile() {
    standin::machine::Machine& m =
        standin::machine::Machine::reset(standin::machine::Profile::defaults()); // real clock
    m.log().openFile(std::string(P_tmpdir) + "/event-log-bench.log");
    return m;
}

} // namespace

// One present as a blit onto the primary records it: counted, kept in the ring of recent ones and
// written to the log file through its buffer (goal: under 1 us).
static void BM_PresentRecord(benchmark::State& state) {
    standin::machine::Display& display = machineWithLogFile().display();
    for (auto _ : state) display.presented("blt", 0x1000000);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PresentRecord);

// The heap after 10^6 presents of a long run: the same as after the first few thousand.
static void BM_HeapAfterAMillionPresents(benchmark::State& state) {
    for (auto _ : state) {
        standin::machine::Display& display = machineWithLogFile().display();
        for (int i = 0; i < 2 * int(standin::machine::EventLog::kRecentPresents); ++i)
            display.presented("flip", 1);
        const double warm = double(standin::machine::heapBytesInUse());
        for (int i = 0; i < 1'000'000; ++i) display.presented("blt", 0x1000000);
        const double after = double(standin::machine::heapBytesInUse());
        state.counters["heap_bytes"] = after;
        state.counters["growth_bytes"] = after - warm;
    }
}
BENCHMARK(BM_HeapAfterAMillionPresents)->Iterations(1)->Unit(benchmark::kMillisecond);
