// The plug-in's agent with one fault planted at its boundary, for the
// replayer's tests only: VORN_PLANTED_FAULT names the fault.
//   1: every announcement reaches the host twice;
//   2: every announcement carries `existing` inverted;
//   3: the per-object log lines say "about:" where the plug-in says "for:".
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "factory/CallbackAgentFactory.h"
#include "host/Logger.h"
#include "tools/replay/TapeReplay.h"

namespace {

// Passes the plug-in's calls on to the host's manager, planting faults 1
// and 2 on the way.
class PlantedManager : public DependencyManager {
 public:
  explicit PlantedManager(DependencyManager& inner) : inner_(inner) {}

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override {
    inner_.registerObjectSource(nodeType, source);
  }

  void nodeChanged(bool existing, NodeInfo const& info) override {
#if VORN_PLANTED_FAULT == 1
    inner_.nodeChanged(existing, info);
    inner_.nodeChanged(existing, info);
#elif VORN_PLANTED_FAULT == 2
    inner_.nodeChanged(!existing, info);
#else
    inner_.nodeChanged(existing, info);
#endif
  }

 private:
  DependencyManager& inner_;
};

// Passes the log lines on to `target`, planting fault 3 on the way.
class PlantedLog : public std::streambuf {
 public:
  explicit PlantedLog(std::ostream& target) : target_(target) {}

 protected:
  int_type overflow(int_type byte) override {
    line_ += traits_type::to_char_type(byte);
    if (traits_type::to_char_type(byte) == '\n') {
      std::string::size_type const at = line_.find("notifying changes for: ");
      if (at != std::string::npos)
        line_.replace(at, 23, "notifying changes about: ");
      target_ << line_ << std::flush;
      line_.clear();
    }
    return byte;
  }

 private:
  std::ostream& target_;
  std::string line_;
};

}  // namespace

MakeAgent replayedAgent() {
  return [](IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool) {
    // One replay a run: the planted parts live as long as the program.
    static std::unique_ptr<PlantedManager> planted;
    planted = std::make_unique<PlantedManager>(manager);
#if VORN_PLANTED_FAULT == 3
    static PlantedLog log(kernel::logging::Logger::sink());
    static std::ostream logStream(&log);
    kernel::logging::Logger::setSink(logStream);
#endif
    return std::unique_ptr<IModelAgent>(
        CallbackAgentFactory(rules, *planted, pool).createAgent("CallbackDependency", {}));
  };
}
