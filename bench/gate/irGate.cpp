// The instruction-count gate: the library's steady-state operations against
// their fair baselines, counted in instructions (Ir) by callgrind, which
// vary far less between runs and machines than times do.
//
//   vorn_ir_gate measure    under valgrind --tool=callgrind
//                           --instr-atstart=no: runs each operation once to
//                           warm up and once with instrumentation on, and
//                           has callgrind dump its counts for that run as
//                           "CASE/SIDE"; writes "CASE SIDE UNITS ALLOCATIONS"
//                           for each run to stdout.
//   vorn_ir_gate measure N  the same with models of N objects or changed
//                           parameters instead of 1000 (N >= 1000), and
//                           without the steps, whose models have sizes of
//                           their own.
//   vorn_ir_gate check DIR  reads those lines from DIR/allocations.txt and
//                           the dumps from DIR, prints Ir per unit, and exits
//                           with 1 when the library takes more than 1.05
//                           times the fair baseline's instructions or more
//                           allocations than it, or when parsing and hashing
//                           a path of 2 MB costs more than 2.2 times a path
//                           of 1 MB of the same shape, when hashing a path
//                           of 1 MB a second time costs more than 1% of
//                           parsing and hashing it, or when a step of the
//                           reference host over 10^5 objects costs more
//                           than 1.3 times the same step over 10^4 objects.
//   vorn_ir_gate misses DIR the same figures of a run measured with
//                           --cache-sim=yes, per unit, as a Markdown table
//                           of each case and side with a fair baseline:
//                           instructions, the simulated first-level and
//                           last-level cache misses, allocations.
#include <valgrind/callgrind.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ChangeWorkload.h"
#include "ParentWorkload.h"
#include "StepWorkload.h"
#include "allocationCount.h"
#include "model/ObjectPath.h"

namespace {

// The library's own work around the host calls that the fair baseline
// makes: a few instructions per unit; the counts move by about 1% between
// runs.
constexpr double kMaxRatio = 1.05;
// What a host pays for handing the plug-in its parts through the decorators
// with the checks and the recording off, against handing them over itself.
// The share measures about 1.01 (docs/performance.md): the decorators keep
// their watched paths out of line, so each idle forward costs a few
// instructions. The change's own count moves by about 0.1% with the
// process's heap layout (its environment, the checkout's folder), so the
// bound leaves that room above the 2% the decorators are held to.
constexpr double kMaxIdleDecoratorRatio = 1.025;
constexpr double kMaxDoublingGrowth = 2.2;
// A path hashes its text once and answers later calls from its cache, so a
// second getHash() of a 1 MB path costs a few instructions, not another pass
// over the text.
constexpr double kMaxHashedTwiceRatio = 1.01;
// A step costs what it touched, not what the model holds: ten times the
// objects may cost a step a few more instructions (the hash tables' probes
// and the graph's lookups), not ten times as many.
constexpr double kMaxStepGrowth = 1.3;
constexpr int kStepObjects[] = {10000, 100000};
char const* const kDumpPrefix = "desc: Trigger: Client Request: ";

// Keeps `value` from being optimised away.
template <class T>
void keep(T const& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

// Runs `operation` once to warm up and once counted, then writes its line.
template <class Operation>
void measure(std::string const& name, char const* side, std::size_t units, Operation operation) {
  operation();
  std::string const label = name + "/" + side;
  std::size_t const allocationsBefore = allocationCount();
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  operation();
  CALLGRIND_DUMP_STATS_AT(label.c_str());
  CALLGRIND_STOP_INSTRUMENTATION;
  std::size_t const allocations = allocationCount() - allocationsBefore;
  std::cout << name << ' ' << side << ' ' << units << ' ' << allocations << std::endl;
}

void measureChange(std::string const& name, ChangeWorkload::Shape const& shape,
                   std::size_t (*units)(ChangeWorkload const&)) {
  ChangeWorkload workload(shape);
  std::size_t const count = units(workload);
  measure(name, "library", count, [&] { workload.executeLibrary(); });
  measure(name, "baseline", count, [&] { workload.executeBaseline(); });
  measure(name, "fair", count, [&] { workload.executeFairBaseline(); });
}

void measureParents(std::string const& name, int objects) {
  ParentWorkload workload(objects);
  std::size_t const count = workload.visits();
  measure(name, "library", count, [&] { keep(workload.findParentsLibrary()); });
  measure(name, "baseline", count, [&] { keep(workload.findParentsBaseline()); });
  measure(name, "fair", count, [&] { keep(workload.findParentsFairBaseline()); });
}

// The change of `shape` handed over by the host itself and through idle
// decorators.
void measureDecorators(std::string const& name, ChangeWorkload::Shape const& shape) {
  ChangeWorkload plain(shape);
  ReferenceHost::Options decorated;
  decorated.decorate = true;
  ChangeWorkload idle(shape, decorated);
  std::size_t const count = plain.changedParameters();
  measure(name, "host", count, [&] { plain.executeHost(); });
  measure(name, "decorated", count, [&] { idle.executeHost(); });
}

// Parses `text` as a path and hashes it.
void measurePath(std::string const& name, char const* side, std::string const& text) {
  measure(name, side, text.size(), [&text] { keep(ObjectPath(text).getHash()); });
}

// Parses `text` as a path and hashes it twice.
void measurePathHashedTwice(std::string const& name, char const* side, std::string const& text) {
  measure(name, side, text.size(), [&text] {
    ObjectPath const path(text);
    keep(path.getHash());
    keep(path.getHash());
  });
}

// The steps of the reference host over each size of kStepObjects, as
// "10000" and "100000".
void measureSteps() {
  for (int objects : kStepObjects) {
    StepWorkload workload(objects);
    std::string const side = std::to_string(objects);
    measure("oneChangeStep", side.c_str(), 1, [&] { keep(workload.oneChangeStep()); });
    measure("structureStep", side.c_str(), 1, [&] { keep(workload.structureStep()); });
  }
}

std::string repeated(std::string const& piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + piece.size() <= bytes)
    text += piece;
  return text;
}

// `size` is the number of changed parameters, remembered objects and model
// objects of the cases that scale with the model; with `steps`, the steps
// are measured too.
int runMeasurements(int size, bool steps) {
  measureChange("changeWithExpressions", {size / 10, 10, 4, true},
                [](ChangeWorkload const& w) { return w.changedParameters(); });
  measureChange("changeOfOneObject", {1, 2000, 4, true},
                [](ChangeWorkload const& w) { return w.changedParameters(); });
  measureChange("changeWithoutExpressions", {size, 1, 4, false},
                [](ChangeWorkload const& w) { return w.rememberedObjects(); });
  measureChange("announcements", {1, 1, 100, true},
                [](ChangeWorkload const& w) { return w.announcementsPerChange(); });
  measureDecorators("idleDecorators", {size / 10, 10, 4, true});
  measureParents("parentDiscovery", size);
  std::size_t const megabyte = std::size_t{1} << 20;
  for (std::size_t bytes : {megabyte, 2 * megabyte}) {
    char const* const side = bytes == megabyte ? "1MB" : "2MB";
    measurePath("pathOfShortLevels", side, repeated("/a", bytes));
    measurePath("pathOfOneLongLevel", side, "/" + std::string(bytes - 1, 'x'));
  }
  measurePathHashedTwice("pathHashedTwice", "1MB", "/" + std::string(megabyte - 1, 'x'));
  if (steps)
    measureSteps();
  return 0;
}

struct Figures {
  double units = 0;
  double allocations = 0;
  double instructions = -1;
  // Every event of the dump by callgrind's name for it ("Ir", "D1mr", ...).
  std::map<std::string, double> events;
};

// The space-separated words of `text`, read as T.
template <class T>
std::vector<T> words(std::string const& text) {
  std::istringstream stream(text);
  std::vector<T> result;
  T word;
  while (stream >> word)
    result.push_back(word);
  return result;
}

// The figures of every run, keyed by (case, side), from the measuring run's
// lines and callgrind's dumps.
std::map<std::pair<std::string, std::string>, Figures> readFigures(
    std::filesystem::path const& folder) {
  std::map<std::pair<std::string, std::string>, Figures> figures;
  std::ifstream lines(folder / "allocations.txt");
  std::string name;
  std::string side;
  Figures read;
  while (lines >> name >> side >> read.units >> read.allocations)
    figures[{name, side}] = read;
  for (auto const& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().filename().string().rfind("callgrind.out", 0) != 0)
      continue;
    std::ifstream dump(file.path());
    std::string line;
    std::string label;
    std::vector<std::string> names;
    std::vector<double> totals;
    while (std::getline(dump, line)) {
      if (line.rfind(kDumpPrefix, 0) == 0)
        label = line.substr(std::string(kDumpPrefix).size());
      else if (line.rfind("events: ", 0) == 0)
        names = words<std::string>(line.substr(8));
      else if (line.rfind("summary: ", 0) == 0)
        totals = words<double>(line.substr(9));
    }
    std::size_t const slash = label.find('/');
    if (slash == std::string::npos || totals.empty())
      continue;
    auto const found = figures.find({label.substr(0, slash), label.substr(slash + 1)});
    if (found == figures.end())
      continue;
    found->second.instructions = totals.front();
    for (std::size_t i = 0; i < names.size() && i < totals.size(); ++i)
      found->second.events[names[i]] = totals[i];
  }
  return figures;
}

using AllFigures = std::map<std::pair<std::string, std::string>, Figures>;

// A side of a growth case: its name in the dumps and as the line shows it.
struct GrowthSide {
  std::string side;
  std::string shown;
};

// Prints how the Ir of case `name` grow from side `small` to side `large`;
// returns whether both were measured and the growth stays within `bound`.
bool checkGrowth(AllFigures const& figures, char const* name, GrowthSide const& small,
                 GrowthSide const& large, double bound) {
  auto const from = figures.find({name, small.side});
  auto const to = figures.find({name, large.side});
  if (from == figures.end() || to == figures.end() || from->second.instructions <= 0 ||
      to->second.instructions < 0) {
    std::cout << name << ": incomplete figures\n";
    return false;
  }
  double const growth = to->second.instructions / from->second.instructions;
  bool const ok = growth <= bound;
  std::printf("%-26s %s %.0f Ir, %s %.0f Ir: %.2f times (at most %.1f) %s\n", name,
              small.shown.c_str(), from->second.instructions, large.shown.c_str(),
              to->second.instructions, growth, bound, ok ? "ok" : "FAILED");
  return ok;
}

int runCheck(std::filesystem::path const& folder) {
  auto const figures = readFigures(folder);
  auto const perUnit = [](Figures const& f) { return f.instructions / f.units; };
  bool failed = figures.empty();
  std::cout << "Ir per unit: library, baseline, fair baseline; ratios to both; allocations\n";
  for (auto const& entry : figures) {
    if (entry.first.second != "library")
      continue;
    std::string const& name = entry.first.first;
    Figures const& library = entry.second;
    auto const baseline = figures.find({name, "baseline"});
    auto const fair = figures.find({name, "fair"});
    if (baseline == figures.end() || fair == figures.end() || library.instructions < 0 ||
        fair->second.instructions < 0) {
      std::cout << name << ": incomplete figures\n";
      failed = true;
      continue;
    }
    double const ratio = library.instructions / fair->second.instructions;
    bool const ok = ratio <= kMaxRatio && library.allocations <= fair->second.allocations;
    failed = failed || !ok;
    std::printf("%-26s %10.1f %10.1f %10.1f  base %5.2f  fair %5.2f  allocs %.3f / %.3f %s\n",
                name.c_str(), perUnit(library), perUnit(baseline->second), perUnit(fair->second),
                library.instructions / baseline->second.instructions, ratio,
                library.allocations / library.units, fair->second.allocations / fair->second.units,
                ok ? "ok" : "FAILED");
  }
  auto const host = figures.find({"idleDecorators", "host"});
  auto const decorated = figures.find({"idleDecorators", "decorated"});
  if (host == figures.end() || decorated == figures.end() || host->second.instructions <= 0 ||
      decorated->second.instructions < 0) {
    std::cout << "idleDecorators: incomplete figures\n";
    failed = true;
  } else {
    double const ratio = decorated->second.instructions / host->second.instructions;
    bool const ok = ratio <= kMaxIdleDecoratorRatio;
    failed = failed || !ok;
    std::printf("%-26s %10.1f %10.1f  through idle decorators %.4f times (at most %.3f) %s\n",
                "idleDecorators", perUnit(host->second), perUnit(decorated->second), ratio,
                kMaxIdleDecoratorRatio, ok ? "ok" : "FAILED");
  }
  for (char const* name : {"pathOfShortLevels", "pathOfOneLongLevel"})
    failed =
        !checkGrowth(figures, name, {"1MB", "1 MB"}, {"2MB", "2 MB"}, kMaxDoublingGrowth) || failed;
  std::string const small = std::to_string(kStepObjects[0]);
  std::string const large = std::to_string(kStepObjects[1]);
  for (char const* name : {"oneChangeStep", "structureStep"}) {
    failed = !checkGrowth(figures, name, {small, small + " objects"}, {large, large + " objects"},
                          kMaxStepGrowth) ||
             failed;
  }
  auto const once = figures.find({"pathOfOneLongLevel", "1MB"});
  auto const twice = figures.find({"pathHashedTwice", "1MB"});
  if (once == figures.end() || twice == figures.end() || once->second.instructions <= 0 ||
      twice->second.instructions < 0) {
    std::cout << "pathHashedTwice: incomplete figures\n";
    failed = true;
  } else {
    double const ratio = twice->second.instructions / once->second.instructions;
    bool const ok = ratio <= kMaxHashedTwiceRatio;
    failed = failed || !ok;
    std::printf("%-26s 1 MB hashed twice %.0f Ir, once %.0f Ir: %.4f times (at most %.2f) %s\n",
                "pathHashedTwice", twice->second.instructions, once->second.instructions, ratio,
                kMaxHashedTwiceRatio, ok ? "ok" : "FAILED");
  }
  std::fflush(stdout);
  if (failed)
    std::cerr << "ir gate: the library exceeds its bounds (above)\n";
  return failed ? 1 : 0;
}

// The sides of each case in the order the table shows them, with the name
// the docs give them.
constexpr std::pair<char const*, char const*> kSides[] = {
    {"library", "library"}, {"fair", "fair"}, {"baseline", "today's"}};

int runMisses(std::filesystem::path const& folder) {
  auto const figures = readFigures(folder);
  char const* const events[] = {"Ir", "D1mr", "D1mw", "DLmr", "DLmw"};
  std::cout << "| case | side | Ir | D1 read misses | D1 write misses | LL read misses "
               "| LL write misses | allocs |\n"
            << "|---|---|---:|---:|---:|---:|---:|---:|\n";
  bool complete = false;
  for (auto const& entry : figures) {
    if (entry.first.second != "library" || figures.count({entry.first.first, "fair"}) == 0)
      continue;
    for (auto const& [side, shown] : kSides) {
      Figures const& run = figures.at({entry.first.first, side});
      std::printf("| %s | %s |", entry.first.first.c_str(), shown);
      for (char const* event : events) {
        auto const count = run.events.find(event);
        if (count == run.events.end()) {
          std::cerr << folder.string() << ": " << entry.first.first << "/" << side
                    << ": no count of " << event << " (was the run measured with --cache-sim=yes?)\n";
          return 1;
        }
        std::printf(event == events[0] ? " %.1f |" : " %.3f |", count->second / run.units);
      }
      std::printf(" %.3f |\n", run.allocations / run.units);
      complete = true;
    }
  }
  std::fflush(stdout);
  if (!complete)
    std::cerr << folder.string() << ": no figures of a measuring run\n";
  return complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string const mode = argc > 1 ? argv[1] : "";
  if (mode == "measure" && argc == 2)
    return runMeasurements(1000, true);
  // Larger models, for looking at cache misses with --cache-sim=yes.
  if (mode == "measure" && argc == 3 && std::atoi(argv[2]) >= 1000)
    return runMeasurements(std::atoi(argv[2]), false);
  if (mode == "check" && argc == 3)
    return runCheck(argv[2]);
  if (mode == "misses" && argc == 3)
    return runMisses(argv[2]);
  std::cerr << "usage: vorn_ir_gate measure [N] | vorn_ir_gate check FOLDER | "
               "vorn_ir_gate misses FOLDER\n";
  return 2;
}
