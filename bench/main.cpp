// The benchmark binary: runs the benchmark pairs with Google Benchmark's
// usual flags, then prints each library figure over its baseline's. Exits
// with 1 when a benchmark reported an error.
#include <iostream>
#include <memory>

#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "changeBenchmarks.h"
#include "expressionNodeBenchmarks.h"
#include "objectPathBenchmarks.h"
#include "parentBenchmarks.h"
#include "stepBenchmarks.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  registerChangeBenchmarks();
  registerParentBenchmarks();
  registerExpressionNodeBenchmarks();
  registerObjectPathBenchmarks();
  registerStepBenchmarks();

  std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
  // Against the fair baseline, which does what any conforming library must,
  // the library may add 15% to the time of a change and of a parent
  // discovery, where the noise of a shared machine falls (the
  // instruction-count gate holds their instructions to 5%). The cost per changed
  // parameter may double from 10^3 to 10^6 parameters, where the model no
  // longer fits in the caches; the cost of a change without expressions
  // grows linearly in the remembered objects, so its cost per object may
  // grow by half from 10^2 to 10^5 of them. A step that changes one
  // object, or one object's structure, costs what it touched: its time may
  // double from 10^4 to 10^6 objects in the model.
  RatioReporter reporter(*display,
                         {{"changeWithExpressions", 1.15},
                          {"changeOfOneObject", 1.15},
                          {"changeWithoutExpressions", 1.15},
                          {"announcements", 1.15},
                          {"parentDiscovery", 1.15}},
                         {{"changeWithExpressions", 1000, 1000000, 2.0},
                          {"changeWithoutExpressions", 100, 100000, 1.5},
                          {"oneChangeStep", 10000, 1000000, 2.0},
                          {"structureStep", 10000, 1000000, 2.0}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.printTable(std::cout);
  return reporter.failed() ? 1 : 0;
}
