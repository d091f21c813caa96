#pragma once
// The console table, keeping the processor time per iteration of every repetition of every
// benchmark for a summary of medians: on a shared machine, the wall-clock time also counts the
// time the benchmark waited for a processor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                microseconds_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }

    // The median processor time of name's repetitions in the benchmark's unit, or a negative
    // value when it did not run.
    double median(const std::string& name) const {
        const auto it = microseconds_.find(name);
        if (it == microseconds_.end()) return -1;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> microseconds_;
};
