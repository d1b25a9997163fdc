#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// Console output as usual, plus each benchmark's time per iteration (its median when repeated), so a
/// benchmark's main can print peers as ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Nanoseconds per iteration of a run by name ("BM_Bus/4"); 0 when it did not run.
    double Time(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        auto it = times_.find(name);
        return it != times_.end() ? it->second : 0.0;
    }

    /// Prints "what  a/b x  (a us / b us)" when both ran.
    void PrintRatio(const std::string& what, const std::string& a, const std::string& b) const {
        const double ta = Time(a), tb = Time(b);
        if (ta <= 0.0 || tb <= 0.0) return;
        std::printf("%-64s %6.2fx  (%.3f us / %.3f us)\n", what.c_str(), ta / tb, ta / 1000.0, tb / 1000.0);
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> times_;
};

/// Runs the benchmarks the command line selects through `reporter`, then shuts the library down (the reporter
/// keeps its times for the ratios); false when an argument is unknown.
inline bool RunBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
