// The whole headless benchmark run on the virtual clock, as `STANDIN_CLOCK=virtual ./run` makes
// it: the executable driven by its shipped script through benchmark/run-tarnwhistle, in a fresh
// folder, its real time printed with the goal (<= 20 s in the release build) and its saved log.
#include "RecordingReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

const std::string kFolder =
    (std::filesystem::temp_directory_path() / ("tarnwhistle-run-bench-" + std::to_string(getpid())))
        .string();

void wholeRun(benchmark::State& state) {
    const std::string command = "STANDIN_HOST=headless STANDIN_CLOCK=virtual '" RUN_SCRIPT "' '" +
                                std::string(TARNWHISTLE_EXECUTABLE) + "' '" + kFolder +
                                "' > '" + kFolder + "/run.txt' 2>&1";
    for (auto _ : state) {
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directories(kFolder);
        if (std::system(command.c_str()) != 0) state.SkipWithError("the run failed");
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("WholeRun/VirtualClock", wholeRun)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
    const auto ms = RunRecordedBenchmarks();
    const auto found = ms.lower_bound("WholeRun/VirtualClock");
    std::printf("\nThe whole headless run on the virtual clock: %.1f s (goal <= 20 s)\n",
                found == ms.end() ? 0.0 : found->second / 1000.0);
    std::ifstream printed(kFolder + "/run.txt");
    std::printf("%s", std::string(std::istreambuf_iterator<char>(printed), {}).c_str());
    std::filesystem::remove_all(kFolder);
    benchmark::Shutdown();
    return 0;
}
