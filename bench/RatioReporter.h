#ifndef VORN_BENCH_RATIO_REPORTER_H_
#define VORN_BENCH_RATIO_REPORTER_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Passes every report on to a display reporter, and keeps the figures of the
// benchmark pairs "GROUP/ARG" (see benchmarkPairs.h) from the counters that
// reportPair() sets: the library's and the baseline's time and heap
// allocations per unit of work, and the ratio of the times. When a pair runs
// with repetitions, the median of each figure over the repetitions counts.
// printTable() then writes them as a table.
//
// The display reporter must outlive this reporter.
class RatioReporter final : public benchmark::BenchmarkReporter {
 public:
  // The ratio that the figures of `group` are meant not to exceed: the
  // ratio to the fair baseline where the pair has one, else to the baseline.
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

  // Writes one row per pair, in the order run: the group, the argument, the
  // unit, the library's and the baseline's nanoseconds per unit, the ratio
  // and, where the group has one, the target and whether it was met, and
  // both sides' allocations per unit; where the pair has a fair baseline,
  // its nanoseconds, the library's ratio to it and its allocations. Then,
  // for each growth bound whose two pairs were kept, the growth of the
  // library time per unit, whether it stayed within the bound, and the
  // growth of the baseline's and of the fair baseline's.
  void printTable(std::ostream& out) const;

  // Whether a run reported an error.
  bool failed() const { return failed_; }

 private:
  struct Row {
    std::string group;
    std::int64_t arg;
    std::string unit;
    double libraryNanoseconds;
    double baselineNanoseconds;
    double ratio;
    double libraryAllocations;
    double baselineAllocations;
    // Zero where the pair has no fair baseline.
    double fairNanoseconds;
    double fairRatio;
    double fairAllocations;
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
