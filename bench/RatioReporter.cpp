/*
 * Sits between Google Benchmark and a display reporter: each batch of runs is forwarded first,
 * then filtered into rows from which a comparison table can be written. A run that reported an
 * error leaves no row and only raises the failure flag. The table looks up targets by group and
 * growth bounds by group and argument, so it must be printed after the runs have been reported.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

namespace {

// A value formatted with printf-style `format`.
std::string formatted(char const* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A text of `width` or more characters comes back uncut, so it pushes the later columns to the
// right and has no space after it.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width)
    text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

RatioReporter::RatioReporter(benchmark::BenchmarkReporter& display, std::vector<Target> targets,
                             std::vector<Growth> growths)
    : display_(display), targets_(std::move(targets)), growths_(std::move(growths)) {}

bool RatioReporter::ReportContext(Context const& context) {
  return display_.ReportContext(context);
}

void RatioReporter::ReportRuns(std::vector<Run> const& runs) {
  display_.ReportRuns(runs);
  for (Run const& run : runs)
    keep(run);
}

void RatioReporter::Finalize() {
  display_.Finalize();
}

// Turns one run into at most one row. A counter that the run did not set reads as zero, which
// printTable() takes to mean that the run has no such side.
void RatioReporter::keep(Run const& run) {
  if (run.error_occurred) {
    failed_ = true;
    return;
  }
  // With 5 repetitions the five iteration runs are skipped and only their median aggregate passes,
  // so the pair gives one row rather than several. Without repetitions there is no median, and the
  // single run itself counts.
  bool const median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
  bool const single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
  // stoll() below throws on an empty text, so a benchmark without an argument must leave here.
  if (!(median || single) || run.run_name.args.empty())
    return;
  auto const counter = [&run](char const* name) {
    auto const found = run.counters.find(name);
    return found == run.counters.end() ? 0.0 : found->second.value;
  };
  rows_.push_back(Row{run.run_name.function_name, std::stoll(run.run_name.args), run.report_label,
                      counter("lib_ns"), counter("base_ns"), counter("ratio"),
                      counter("lib_allocs"), counter("base_allocs"), counter("fair_ns"),
                      counter("fair_ratio"), counter("fair_allocs")});
}

// Returns the first match, or null when no such run was kept. The pointer leads into rows_, so a
// later keep() may invalidate it.
RatioReporter::Row const* RatioReporter::findRow(std::string const& group, std::int64_t arg) const {
  for (Row const& row : rows_) {
    if (row.group == group && row.arg == arg)
      return &row;
  }
  return nullptr;
}

RatioReporter::Target const* RatioReporter::findTarget(std::string const& group) const {
  for (Target const& target : targets_) {
    if (target.group == group)
      return &target;
  }
  return nullptr;
}

void RatioReporter::printTable(std::ostream& out) const {
  out << "\nLibrary over baseline (the same host calls made directly) and over the fair"
         " baseline (those calls plus the work any conforming library must do); times are ns"
         " per unit, allocations are per unit\n\n";
  out << padded("benchmark", 26) << padded("N", 8) << padded("unit", 19) << padded("library", 11)
      << padded("baseline", 11) << padded("ratio", 8) << padded("target", 20)
      << padded("lib allocs", 12) << padded("base allocs", 13) << padded("fair", 11)
      << padded("fair ratio", 12) << "fair allocs\n";
  for (Row const& row : rows_) {
    std::string target;
    if (Target const* t = findTarget(row.group)) {
      // A target bounds the ratio to the fair baseline where the pair has one.
      double const judged = row.fairNanoseconds > 0 ? row.fairRatio : row.ratio;
      // With a limit of 1.05, a judged ratio of 1.26 gives 1.26 / 1.05 - 1 = 0.2 and prints
      // "missed 20%"; a ratio equal to the limit is met.
      target =
          formatted("<= %.2f ", t->maxRatio) +
          (judged <= t->maxRatio ? std::string("met")
                                 : formatted("missed %.0f%%", (judged / t->maxRatio - 1) * 100));
    }
    // A benchmark without a baseline (reportSide) leaves its cells empty.
    bool const paired = row.baselineNanoseconds > 0;
    out << padded(row.group, 26) << padded(std::to_string(row.arg), 8) << padded(row.unit, 19)
        << padded(formatted("%.1f", row.libraryNanoseconds), 11)
        << padded(paired ? formatted("%.1f", row.baselineNanoseconds) : "", 11)
        << padded(paired ? formatted("%.2f", row.ratio) : "", 8) << padded(target, 20)
        << padded(formatted("%.2f", row.libraryAllocations), 12)
        << padded(paired ? formatted("%.2f", row.baselineAllocations) : "", 13);
    if (row.fairNanoseconds > 0) {
      out << padded(formatted("%.1f", row.fairNanoseconds), 11)
          << padded(formatted("%.2f", row.fairRatio), 12) << formatted("%.2f", row.fairAllocations);
    }
    out << "\n";
  }
  // Collected apart so that the heading is written only when at least one bound had both of its
  // rows.
  std::ostringstream growthLines;
  for (Growth const& growth : growths_) {
    Row const* from = findRow(growth.group, growth.from);
    Row const* to = findRow(growth.group, growth.to);
    if (from == nullptr || to == nullptr)
      continue;
    // Times per unit are compared, so 50 ns growing to 60 ns gives 1.20 however far apart the two
    // arguments are.
    double const factor = to->libraryNanoseconds / from->libraryNanoseconds;
    growthLines << padded(growth.group, 26)
                << padded(
                       "N " + std::to_string(growth.to) + " over N " + std::to_string(growth.from),
                       26)
                << padded(formatted("%.2f", factor), 8)
                << padded(formatted("<= %.2f ", growth.maxGrowth) +
                              (factor <= growth.maxGrowth ? "met" : "missed"),
                          18);
    if (from->baselineNanoseconds > 0 && to->baselineNanoseconds > 0)
      growthLines << "baseline "
                  << formatted("%.2f", to->baselineNanoseconds / from->baselineNanoseconds);
    if (from->fairNanoseconds > 0 && to->fairNanoseconds > 0)
      growthLines << "  fair " << formatted("%.2f", to->fairNanoseconds / from->fairNanoseconds);
    growthLines << "\n";
  }
  if (!growthLines.str().empty())
    out << "\nGrowth of the time per unit, library and baseline\n\n" << growthLines.str();
}
