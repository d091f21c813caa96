#pragma once
// The console reporter that also keeps the time per iteration of every benchmark for a summary:
// the shortest of its repetitions, the one least disturbed by other work on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    std::map<std::string, double> microseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const auto [entry, first] =
                    microseconds.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
                if (!first) entry->second = std::min(entry->second, run.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Runs the registered benchmarks through a recording reporter, coloured on a terminal, and
// answers the time per iteration of each.
inline std::map<std::string, double> RunRecordedBenchmarks() {
    RecordingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.microseconds;
}
