#ifndef VORN_HOST_CALLBACK_POOL_H_
#define VORN_HOST_CALLBACK_POOL_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/HostExport.h"
#include "host/ModelAspect.h"

/// The registry of callbacks by name. A callback concerns an aspect made for
/// one of its type texts, and every callback concerns the whole model. Names
/// are listed in the order the callbacks were added. A callback counts as new
/// from its addition until the next clearNewCallbackNames().
///
/// Removing a callback retires it: it is no longer listed and getCallback()
/// answers an empty pointer, but the pool keeps the object alive for the
/// nodes that still refer to it. A name stays taken for the pool's whole
/// life, since a plug-in may go on serving the node it built for that name.
class VORN_HOST_EXPORT CallbackPool {
 public:
  CallbackPool();
  virtual ~CallbackPool();

  CallbackPool(CallbackPool const&) = delete;
  CallbackPool& operator=(CallbackPool const&) = delete;

  /// Adds `callback` as a new callback. Throws std::invalid_argument when
  /// `callback` is empty or its name was ever taken in this pool, and
  /// std::bad_alloc, and what the callback's name() and types() throw; when
  /// it throws, the pool is as it was.
  void addCallback(std::shared_ptr<CallbackAgent> callback);

  /// Retires the callback called `name`. Throws std::invalid_argument when
  /// the pool holds no such callback, and what its types() throws; when it
  /// throws, the pool is as it was.
  void removeCallback(std::string const& name);

  /// The callback called `name`, or an empty pointer when there is none.
  virtual std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const;

  /// The names of the callbacks that `aspect` concerns, in the order added.
  virtual std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const;

  /// The same, restricted to the new callbacks.
  virtual std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const;

  /// Afterwards no callback counts as new.
  virtual void clearNewCallbackNames();

  /// The names of all callbacks that are not retired, in the order added.
  std::vector<std::string> getCallbackNames() const;

 private:
  struct Entry {
    std::shared_ptr<CallbackAgent> callback;
    bool retired = false;
  };

  using NamesByType = std::unordered_map<std::string, std::vector<std::string>>;

  /// What adding one name to a NamesByType needs, made in advance: for each
  /// type already listed, its list (with room reserved) and a copy of the
  /// name; for each type not yet listed, a list holding the name.
  struct PreparedLists {
    std::vector<std::pair<std::vector<std::string>*, std::string>> names;
    NamesByType missing;
  };

  /// Makes what adding `name` under each of `types` needs and room in the
  /// buckets of `byType`. Throws std::bad_alloc, leaving `byType`'s lists as
  /// they were.
  static PreparedLists prepareLists(NamesByType& byType, std::vector<std::string> const& types,
                                    std::string const& name);
  static void commitLists(NamesByType& byType, PreparedLists& prepared) noexcept;

  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> names_;  // not retired, in the order added
  NamesByType namesByType_;
  std::vector<std::string> newNames_;  // new, in the order added
  NamesByType newNamesByType_;
};

#endif  // VORN_HOST_CALLBACK_POOL_H_
