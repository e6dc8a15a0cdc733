#ifndef VORN_HOST_CALLBACK_AGENT_H_
#define VORN_HOST_CALLBACK_AGENT_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "host/HostExport.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"

/// One named callback of the callback pool. It watches the objects that its
/// object patterns designate and concerns the aspects of its type texts. The
/// dependency graph marks it pending when it is due to run, and hands it the
/// expression parameters it depends on. The pool owns it.
///
/// An object pattern is read level by level from the root "/": at each level
/// the objects directly below those found so far whose type text equals the
/// level's type, the text after its ":", are kept; the text before the ":"
/// has no effect. So "/Plant:Plant/Pump:Pump" designates every Pump directly
/// below a Plant directly below the root. A pattern without levels
/// designates nothing.
class VORN_HOST_EXPORT CallbackAgent {
 public:
  struct CallbackAspect {
    std::vector<ObjectPath> objectPatterns;
  };

  CallbackAgent(std::string name, std::vector<ObjectPath> objectPatterns,
                std::vector<std::string> types);
  virtual ~CallbackAgent();

  CallbackAgent(CallbackAgent const&) = delete;
  CallbackAgent& operator=(CallbackAgent const&) = delete;

  std::string const& name() const { return name_; }

  /// The type texts whose aspects the callback concerns.
  std::vector<std::string> const& types() const { return types_; }

  /// The object patterns, in order, as a fresh record.
  virtual CallbackAspect callbackAspect() const;

  /// Marks the callback as due to run.
  virtual void setPending();

  /// Replaces the list of expression parameters the callback depends on.
  /// Throws std::bad_alloc, and then keeps the former list.
  virtual void replaceAffectedExprParams(std::vector<ParameterPath> const& params);

  /// Writes a description of the callback: its name.
  virtual void print(std::ostream& out) const;

  bool isPending() const { return pending_; }
  /// How often setPending() was called since construction or resetPending().
  int pendingMarks() const { return pendingMarks_; }
  void resetPending();

  std::vector<ParameterPath> const& affectedExprParams() const { return affectedExprParams_; }
  /// How often replaceAffectedExprParams() replaced the list since
  /// construction: while it stays the same, so does the list.
  std::size_t affectedReplacements() const { return affectedReplacements_; }

 private:
  std::string name_;
  std::vector<ObjectPath> objectPatterns_;
  std::vector<std::string> types_;
  std::vector<ParameterPath> affectedExprParams_;
  bool pending_ = false;
  int pendingMarks_ = 0;
  std::size_t affectedReplacements_ = 0;
};

/// Writes the callback's description through CallbackAgent::print.
VORN_HOST_EXPORT std::ostream& operator<<(std::ostream& out, CallbackAgent const& callback);

#endif  // VORN_HOST_CALLBACK_AGENT_H_
