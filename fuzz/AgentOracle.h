#ifndef VORN_FUZZ_AGENT_ORACLE_H_
#define VORN_FUZZ_AGENT_ORACLE_H_

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// An independent account of what the "CallbackDependency" agent, the
// in-memory model and the callback pool do, over a fixed set of objects and
// object patterns: which objects and parameters exist, which parameters hold
// expressions, which callbacks the pool lists and counts as new, which
// objects the agent remembers, which callbacks it holds a node for, and what
// parent discovery finds. It uses none of the library's code.
class AgentOracle {
 public:
  struct Object {
    std::string text;  // as the host writes it
    std::string type;
    int parent;  // index of the object above, -1 for the root
  };

  struct Pattern {
    std::string text;
    std::vector<std::string> levelTypes;  // the `second` of each level
  };

  // The objects the model can hold; index 0 is the root.
  static std::vector<Object> const& objects();
  static std::vector<Pattern> const& patterns();
  // The type texts callbacks can concern.
  static std::vector<std::string> const& types();

  AgentOracle();

  // Model edits. Setting a parameter adds its object and the objects above
  // it; removing one leaves a missing object missing.
  void addObject(int object);
  void setParameter(int object, std::string const& name, bool expression);
  void removeParameter(int object, std::string const& name);

  // Pool edits. Callbacks are new from their addition until clearNew().
  void addCallback(std::string const& name, std::set<std::string> const& types,
                   std::vector<int> const& patterns);
  void removeCallback(std::string const& name);
  void clearNew() { newNames_.clear(); }

  // Every callback name ever added, in order, and those not removed.
  std::vector<std::string> const& everyName() const { return everyName_; }
  std::vector<std::string> listedNames() const;
  bool resolves(std::string const& name) const;

  // The names the pool lists for objects of `type`, all or the new ones, in
  // the order added.
  std::vector<std::string> namesFor(std::string const& type) const;
  std::vector<std::string> newNamesFor(std::string const& type) const;

  // The objects of a change's parameters whose current value holds an
  // expression.
  std::set<int> exprObjects(std::set<std::pair<int, std::string>> const& changed) const;

  std::set<int> const& remembered() const { return remembered_; }
  void remember(std::set<int> const& objects) {
    remembered_.insert(objects.begin(), objects.end());
  }

  // Whether the agent holds a node for the callback; store() records one.
  bool stored(std::string const& name) const { return stored_.count(name) == 1; }
  void store(std::string const& name) { stored_.insert(name); }

  // The "EXRF" node names parent discovery finds for the callback.
  std::vector<std::string> parents(std::string const& name) const;

 private:
  struct Callback {
    std::set<std::string> types;
    std::vector<int> patterns;
    bool removed = false;
  };

  std::vector<int> resolve(Pattern const& pattern) const;

  std::vector<bool> exists_;
  std::vector<std::vector<int>> children_;               // in the order added
  std::vector<std::map<std::string, bool>> parameters_;  // name -> holds an expression
  std::vector<std::string> everyName_;
  std::map<std::string, Callback> callbacks_;
  std::vector<std::string> newNames_;
  std::set<int> remembered_;
  std::set<std::string> stored_;
};

#endif  // VORN_FUZZ_AGENT_ORACLE_H_
