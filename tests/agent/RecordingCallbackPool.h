#ifndef VORN_TESTS_AGENT_RECORDING_CALLBACK_POOL_H_
#define VORN_TESTS_AGENT_RECORDING_CALLBACK_POOL_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agent/ChangeRecorder.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/ModelAspect.h"

// A callback pool that answers as the host's pool does and in addition
// - notes every clearNewCallbackNames() in `recorder` as the event
//   "clearNewCallbackNames";
// - counts getCallback() by name and the two name queries by the aspect's
//   type text;
// - can throw InjectedHostFault at a chosen name query;
// - can forget a callback: the pool goes on listing its name, but
//   getCallback() answers an empty pointer for it.
// `recorder` must outlive the pool.
class RecordingCallbackPool : public CallbackPool {
 public:
  explicit RecordingCallbackPool(ChangeRecorder& recorder) : recorder_(recorder) {}

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override;
  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  void clearNewCallbackNames() override;

  // Adds a callback called `name` that concerns the type text `type`.
  void add(std::string const& name, std::string const& type);

  void forget(std::string const& name) { forgotten_.insert(name); }

  int lookups(std::string const& name) const { return count(lookups_, name); }
  int queries(std::string const& type) const { return count(queries_, type); }
  int newQueries(std::string const& type) const { return count(newQueries_, type); }

  // The `n`th getCallbackNamesWithAspect() from now on throws.
  void failAtQuery(int n) { failingQuery_ = totalQueries_ + n; }

  // The `n`th getNewCallbackNamesWithAspect() from now on throws.
  void failAtNewQuery(int n) { failingNewQuery_ = totalNewQueries_ + n; }

 private:
  static int count(std::map<std::string, int> const& counts, std::string const& key);

  ChangeRecorder& recorder_;
  std::set<std::string> forgotten_;
  mutable std::map<std::string, int> lookups_;
  mutable std::map<std::string, int> queries_;
  mutable std::map<std::string, int> newQueries_;
  mutable int totalQueries_ = 0;
  mutable int totalNewQueries_ = 0;
  int failingQuery_ = 0;
  int failingNewQuery_ = 0;
};

#endif  // VORN_TESTS_AGENT_RECORDING_CALLBACK_POOL_H_
