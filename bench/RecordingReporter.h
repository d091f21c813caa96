#pragma once
// The console reporter that also keeps the time per iteration of every repetition of every
// benchmark for a summary. The figure is the median processor time of the repetitions: processor
// time leaves out the waits for a processor on a machine shared with other work, and the median
// is steady against the odd disturbed repetition. A benchmark that measures waits (UseRealTime,
// such as flips that wait for the vertical blank) is recorded by its real time instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                repetitions_[run.benchmark_name()].push_back(run.run_name.time_type == "real_time"
                                                                 ? run.GetAdjustedRealTime()
                                                                 : run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of each benchmark's repetitions, in the benchmark's unit.
    std::map<std::string, double> medians() const {
        std::map<std::string, double> result;
        for (auto [name, times] : repetitions_) {
            std::sort(times.begin(), times.end());
            const size_t n = times.size();
            result[name] = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        }
        return result;
    }

private:
    std::map<std::string, std::vector<double>> repetitions_;
};

// Runs the registered benchmarks through a recording reporter, coloured on a terminal, and
// answers the time per iteration of each.
inline std::map<std::string, double> RunRecordedBenchmarks() {
    RecordingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.medians();
}

// The recorded time of name, or a negative value when it did not run.
inline double RecordedTime(const std::map<std::string, double>& times, const std::string& name) {
    const auto found = times.find(name);
    return found == times.end() ? -1 : found->second;
}

// The time per iteration recorded for a benchmark, 0 when it did not run.
inline double RecordedFigure(const std::map<std::string, double>& Figures, const std::string& Name) {
    const auto found = Figures.find(Name);
    return found == Figures.end() ? 0.0 : found->second;
}

// A memcpy of Bytes every iteration: the yardstick of figures that copy frames.
inline void CopyBytes(benchmark::State& state, size_t Bytes) {
    std::vector<uint8_t> from(Bytes, 0x5A);
    std::vector<uint8_t> to(Bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), Bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
