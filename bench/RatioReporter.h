#ifndef VORN_BENCH_RATIO_REPORTER_H_
#define VORN_BENCH_RATIO_REPORTER_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Passes every report on to a display reporter, and keeps the figures of the
// paired benchmarks "GROUP/library/ARG" and "GROUP/baseline/ARG" (see
// registerPairs): the time and the heap allocations per unit of work, read
// from the counters that reportPerUnit sets. When a benchmark runs with
// repetitions, the median of the repetitions counts. printTable() then
// writes each library figure over its baseline's.
//
// The display reporter must outlive this reporter.
class RatioReporter final : public benchmark::BenchmarkReporter {
 public:
  // The ratio that the library figures of `group` are meant not to exceed.
  struct Target {
    std::string group;
    double maxRatio;
  };

  // The bound on how much the library time per unit of `group` may grow
  // from argument `from` to argument `to`.
  struct Growth {
    std::string group;
    std::int64_t from;
    std::int64_t to;
    double maxGrowth;
  };

  RatioReporter(benchmark::BenchmarkReporter& display, std::vector<Target> targets,
                std::vector<Growth> growths);

  bool ReportContext(Context const& context) override;
  void ReportRuns(std::vector<Run> const& runs) override;
  void Finalize() override;

  // Writes one row per group and argument, in the order run: the unit, the
  // library's and the baseline's nanoseconds and allocations per unit, the
  // ratio of the times and, where the group has one, the target and whether
  // it was met; then, for each growth bound whose runs were kept, the growth
  // of the library time per unit, whether it stayed within the bound, and
  // the growth of the baseline's.
  void printTable(std::ostream& out) const;

  // Whether a run reported an error.
  bool failed() const { return failed_; }

 private:
  struct Figures {
    bool present = false;
    double nanosecondsPerUnit = 0;
    double allocationsPerUnit = 0;
  };

  struct Row {
    std::string group;
    std::int64_t arg;
    std::string unit;
    Figures library;
    Figures baseline;
  };

  void keep(Run const& run);
  Row const* findRow(std::string const& group, std::int64_t arg) const;
  Target const* findTarget(std::string const& group) const;

  benchmark::BenchmarkReporter& display_;
  std::vector<Target> targets_;
  std::vector<Growth> growths_;
  std::vector<Row> rows_;
  bool failed_ = false;
};

#endif  // VORN_BENCH_RATIO_REPORTER_H_
