#ifndef VORN_INMEMORY_IN_MEMORY_OBJECT_H_
#define VORN_INMEMORY_IN_MEMORY_OBJECT_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

/// One object of the in-memory model: its parameters and the objects directly
/// below it, in the order they were added. An object is its own entries.
///
/// An object of the model's tree holds its own level and a pointer to the
/// object above it. Its whole path is built when a visitor is first shown its
/// entry; an object at most kKeptLevels levels deep keeps it from then on, a
/// deeper one drops it after the visit, so a path of N levels costs N levels,
/// not N paths, and a kept path at most kKeptLevels. A detached object (the
/// root, or an object for a path that names no object of a model) holds its
/// whole path. The model finds objects by their paths' hashes
/// (InMemoryModel), so an object keeps no index of the objects below it.
///
/// An object belongs to an ObjectOwner, which getEntries() shares; the
/// owner keeps the object alive.
///
/// Selectors: 0 presents the object's own entry; 3 presents the entries of
/// the objects directly below it, in the order they were added; any other
/// selector presents nothing.
///
/// Not thread-safe: presenting an entry fills in its path.
class InMemoryObject : public IModelObject, public IModelEntries {
 public:
  using Parameters = std::map<std::string, ParameterValue>;

  /// The most levels that an object of the tree may have and still keep its
  /// path once built.
  static constexpr int kKeptLevels = 8;

  /// Whatever keeps objects alive: getEntries() shares the owner's
  /// ownership. An owner is always held by a std::shared_ptr.
  class ObjectOwner : public std::enable_shared_from_this<ObjectOwner> {
   public:
    /// Told each time `object`, more than kKeptLevels deep, is presented
    /// with its path built as `path`, so that a model can find that object
    /// again without hashing the path (InMemoryModel). Does nothing unless
    /// the owner overrides it.
    virtual void presented(InMemoryObject& object, ObjectPath const& path) noexcept;

   protected:
    ~ObjectOwner() = default;
  };

  /// A detached object at `path`, with no parameters and nothing below it,
  /// kept alive by `owner`. Throws std::bad_alloc.
  InMemoryObject(ObjectOwner& owner, ObjectPath const& path);

  /// An object at `level` below `parent`, which must outlive it, with the
  /// parent's owner; the caller adds it to `parent` with addChild(). Throws
  /// std::bad_alloc.
  InMemoryObject(InMemoryObject const& parent, ObjectPath::Level level);

  std::shared_ptr<IModelEntries> getEntries() override;

  /// Presents what applyable.selector asks for (see above). Throws
  /// std::bad_alloc, and what the visitor throws.
  void apply(Applyable<ModelEntryT<ParameterValue>> applyable) override;

  Parameters& parameters() { return entry_.parameters; }
  Parameters const& parameters() const { return entry_.parameters; }

  /// The object's path: the detached object's path, or the path of the object
  /// above followed by this object's level. Throws std::bad_alloc.
  ObjectPath path() const;

  /// Whether this object's path has exactly `levels`: a tree object whose
  /// own level is the last of them and whose parent's path has the others.
  /// Compares levels only, and never allocates.
  bool hasLevels(std::vector<ObjectPath::Level> const& levels) const;

  /// Whether this object is `parent`'s child at `level`.
  bool isChild(InMemoryObject const& parent, ObjectPath::Level const& level) const {
    return parent_ == &parent && level_ == level;
  }

  /// Adds `child`, which was made with this object as its parent and whose
  /// level no child has yet, below this object. The caller keeps `child`
  /// alive as long as this object. Throws std::bad_alloc, and then adds
  /// nothing.
  void addChild(InMemoryObject* child);

  /// The objects directly below, in the order added.
  std::vector<InMemoryObject*> const& children() const { return children_; }

  /// Takes `child` from below this object; does nothing when it is not
  /// there. Cannot fail.
  void removeChild(InMemoryObject const* child) noexcept;

  /// Drops the parameters and the objects below, for an object that leaves
  /// the model (see InMemoryModel::removeObject()). Cannot fail.
  void clear() noexcept;

  /// This object's own level; the root's is empty.
  ObjectPath::Level const& level() const { return level_; }

 private:
  using Visitor = Applyable<ModelEntryT<ParameterValue>>::IApplyable;

  /// Shows `visitor` this object's entry, its path filled in.
  void present(Visitor& visitor);

  ObjectOwner* owner_;
  InMemoryObject const* parent_ = nullptr;
  ObjectPath::Level level_;
  /// The parameters, and the path: a detached object's for good; a tree
  /// object's from its first visit on when it keeps its path (see above),
  /// else only while it is being presented (visits_ > 0; a visitor may fetch
  /// and present the same object again).
  ModelEntryT<ParameterValue> entry_;
  int depth_ = 0;  // the number of levels of the path
  int visits_ = 0;
  std::vector<InMemoryObject*> children_;  // in the order added
};

#endif  // VORN_INMEMORY_IN_MEMORY_OBJECT_H_
