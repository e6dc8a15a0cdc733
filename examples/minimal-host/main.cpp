// A host of its own: a plant with two pumps and a tank, two callbacks, and
// two changes. Prints what settling each change did and exits non-zero,
// naming the check, when the plug-in did not do what a host relies on.
//
//   vorn_minimal_host                 runs the host
//   vorn_minimal_host --record TAPE   runs it and records every call between
//                                     the host and the plug-in, with the
//                                     plug-in's log, to the tape file TAPE
//                                     (docs/tape.md)
//
// The tape is written as the scenario runner writes its outputs
// (tools/frame/OutputFile.h): held until the run ends, then put in place
// whole, so a failed write (a full file system) leaves the old tape as it
// was; "-" and /dev/stdout write standard output as it is open (`>>`
// appends), and the host's own lines then go to standard error, off the
// tape.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "conformance/HostCallRecorder.h"
#include "conformance/TapeWriter.h"
#include "examples/minimal-host/MinimalHost.h"
#include "host/CallbackAgent.h"
#include "host/Logger.h"
#include "host/NodeTypes.h"
#include "host/ParameterPath.h"
#include "model/Expression.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/RealParameter.h"
#include "tools/frame/DescriptorBuffer.h"
#include "tools/frame/OutputError.h"
#include "tools/frame/OutputFile.h"
#include "tools/frame/ToolFrame.h"

namespace {

int failures = 0;

void check(bool ok, std::string const& what) {
  if (!ok) {
    std::cerr << "FAILED: " << what << "\n";
    ++failures;
  }
}

std::size_t const kTapeLimit = std::size_t{1} << 20;

void print(std::vector<MinimalHost::Settled> const& settled, std::ostream& say) {
  for (MinimalHost::Settled const& node : settled) {
    say << "  " << node.callback << " settled below";
    for (NodeInfo const& parent : node.parents) {
      say << " " << parent.type() << " " << parent.name();
    }
    say << "\n";
  }
}

// Runs the host, recording to `recorder` when given, and tells what it did
// on `say`.
int run(HostCallRecorder* recorder, std::ostream& say) {
  MinimalHost host(recorder);
  ParameterPath const mainSpeed(ObjectPath("/Plant:p1/Pump:main"), "speed");
  ParameterPath const spareSpeed(ObjectPath("/Plant:p1/Pump:spare"), "speed");
  ParameterPath const inflow(ObjectPath("/Plant:p1/Tank:t1"), "inflow");
  host.model().setParameter(mainSpeed, ParameterValue(RealParameter(1.5)));
  host.model().setParameter(spareSpeed, ParameterValue(RealParameter(0.0)));
  host.model().setParameter(inflow, ParameterValue(RealParameter(2.0)));

  // A pattern's levels name types after the ":": every Pump below every
  // Plant. A callback's name is never reused while the agent lives.
  host.pool().addCallback(std::make_shared<CallbackAgent>(
      "onPumps", std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Pump:Pump")},
      std::vector<std::string>{"Pump"}));
  host.pool().addCallback(std::make_shared<CallbackAgent>(
      "onTank", std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Tank:Tank")},
      std::vector<std::string>{"Tank"}));

  say << "change 1: the main pump's speed becomes an expression\n";
  host.model().setParameter(mainSpeed, ParameterValue(RealParameter(Expression{"2 * base"})));
  ParameterChange first;
  first.add(mainSpeed);
  std::vector<MinimalHost::Settled> const settled = host.apply(first);
  print(settled, say);
  check(settled.size() == 1 && settled[0].callback == "onPumps",
        "the change settles onPumps alone");
  check(!settled.empty() && settled[0].parents == std::vector<NodeInfo>{NodeInfo(
                                                      kExpressionNodeType, mainSpeed.str())},
        "onPumps depends on the EXRF node of the main pump's speed");
  std::shared_ptr<CallbackAgent> const onPumps = host.pool().getCallback("onPumps");
  check(onPumps->isPending(), "onPumps is pending");
  check(onPumps->affectedExprParams() == std::vector<ParameterPath>{mainSpeed},
        "onPumps was handed the main pump's speed");
  check(!host.pool().getCallback("onTank")->isPending(), "onTank is not pending");

  say << "change 2: the tank's inflow becomes an expression too\n";
  onPumps->resetPending();
  host.model().setParameter(inflow, ParameterValue(RealParameter(Expression{"speed / 2"})));
  ParameterChange second;
  second.add(inflow);
  print(host.apply(second), say);
  check(host.pool().getCallback("onTank")->isPending(), "onTank is pending");
  check(
      host.pool().getCallback("onTank")->affectedExprParams() == std::vector<ParameterPath>{inflow},
      "onTank was handed the tank's inflow");
  check(!onPumps->isPending(), "onPumps is not pending again");

  if (failures == 0) {
    say << "minimal host: all checks passed\n";
  }
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1)
    return run(nullptr, std::cout);
  if (argc != 3 || std::string(argv[1]) != "--record") {
    std::cerr << "usage: vorn_minimal_host [--record TAPE]\n";
    return kExitBadInput;
  }
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  try {
    // The tape's file is found, and checked, before the run.
    OutputFiles outputs("");
    bool const toStandardOutput = outputs.add("--record", argv[2]);
    // Two changes of a small plant make a tape of a few kilobytes.
    std::ostringstream tape;
    TapeWriter writer(tape, kTapeLimit);
    kernel::logging::Logger::s_initialized = true;
    kernel::logging::Logger::s_verbosity = 5;
    kernel::logging::Logger::setSink(writer.logSink());
    int const status = run(&writer, toStandardOutput ? std::cerr : out);
    writer.finish();
    if (!writer.ok() || !tape) {
      std::cerr << "vorn_minimal_host: the tape passed its limit of " << kTapeLimit << " bytes\n";
      return kExitBadInput;
    }
    if (toStandardOutput)
      out << tape.str();
    else
      outputs.setContent("--record", tape.str());
    // The tape is written also when a check failed: it shows why.
    int const written =
        outputs.commit([&] { return finishStandardOutput(kExitSuccess, out, std::cerr); });
    return written != 0 ? written : status;
  } catch (OutputConflict const& error) {
    writeEscapedLines(std::string("vorn_minimal_host: ") + error.what(), std::cerr);
    return kExitBadInput;
  } catch (OutputError const& error) {
    writeEscapedLines(std::string("vorn_minimal_host: ") + error.what(), std::cerr);
    return kExitOutputFailed;
  }
}
