#ifndef VORN_INMEMORY_IN_MEMORY_OBJECT_H_
#define VORN_INMEMORY_IN_MEMORY_OBJECT_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "inmemory/ChunkedStore.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

/// One object of the in-memory model: its parameters and the objects directly
/// below it, in the order they were added. An object is its own entries.
///
/// An object of the model's tree holds its own level, a pointer to the
/// object above it and links to the objects directly below it and to its
/// next sibling, so that it costs no allocation of its own. Its entry (its
/// path and its parameters) is made in its owner's store of entries when the
/// object first gets a parameter or is first presented, so that an object
/// without parameters that no visitor was shown costs its level and its
/// links alone. Its whole path is built when a visitor is first shown its
/// entry; an object at most kKeptLevels levels deep keeps it from then on, a
/// deeper one drops it after the visit, so a path of N levels costs N levels,
/// not N paths, and a kept path at most kKeptLevels. A detached object (the
/// root, or an object for a path that names no object of a model) holds its
/// whole path. The model finds objects by their paths' hashes
/// (InMemoryModel), so an object keeps no index of the objects below it.
///
/// An object belongs to an ObjectOwner, which getEntries() shares; the
/// owner keeps the object and its entry alive.
///
/// Selectors: 0 presents the object's own entry; 3 presents the entries of
/// the objects directly below it, in the order they were added; any other
/// selector presents nothing.
///
/// Not thread-safe: presenting an entry fills in its path.
class InMemoryObject : public IModelObject, public IModelEntries {
 public:
  using Parameters = std::map<std::string, ParameterValue>;
  using Entry = ModelEntryT<ParameterValue>;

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

   private:
    friend class InMemoryObject;
    /// The entries of the owner's objects, each made once and kept as long
    /// as the owner.
    ChunkedStore<Entry> entries_;
  };

  /// A detached object with `entry`, which holds its path and its
  /// parameters, and nothing below it; `owner` keeps both alive.
  InMemoryObject(ObjectOwner& owner, Entry& entry);

  /// An object at `level` below `parent`, which must outlive it, with the
  /// parent's owner; the caller adds it to `parent` with addChild(). Throws
  /// std::bad_alloc.
  InMemoryObject(InMemoryObject const& parent, ObjectPath::Level level);

  /// An object is linked to its siblings and shares its entry's store, so a
  /// copy would be linked twice.
  InMemoryObject(InMemoryObject const&) = delete;
  InMemoryObject& operator=(InMemoryObject const&) = delete;

  std::shared_ptr<IModelEntries> getEntries() override;

  /// Presents what applyable.selector asks for (see above). Throws
  /// std::bad_alloc, and what the visitor throws.
  void apply(Applyable<ModelEntryT<ParameterValue>> applyable) override;

  /// The parameters, to edit: makes the object's entry when it has none.
  /// Throws std::bad_alloc, and then changes nothing.
  Parameters& parameters();
  /// The parameters; empty for an object without an entry.
  Parameters const& parameters() const;

  /// The object's path: the detached object's path, or the path of the object
  /// above followed by this object's level. Throws std::bad_alloc.
  ObjectPath path() const;

  /// Whether this object's path has exactly `levels`: a tree object still in
  /// the model (see clear()), as deep as they are many, whose own level is the last of them and whose parent's
  /// path has the others. Compares levels only, and never allocates.
  bool hasLevels(std::vector<ObjectPath::Level> const& levels) const;

  /// Whether this object is `parent`'s child at `level`.
  bool isChild(InMemoryObject const& parent, ObjectPath::Level const& level) const {
    return parent_ == &parent && level_ == level;
  }

  /// Adds `child`, which was made with this object as its parent, is below
  /// no object and whose level no child has yet, below this object, after
  /// the others. The caller keeps `child` alive as long as this object.
  /// Cannot fail.
  void addChild(InMemoryObject* child) noexcept;

  /// The first of the objects directly below, in the order added, or null;
  /// nextSibling() gives the others.
  InMemoryObject* firstChild() const { return firstChild_; }
  /// The object added below this object's parent after this one, or null.
  InMemoryObject* nextSibling() const { return nextSibling_; }

  /// Takes `child` from below this object; does nothing when it is not
  /// there. Cannot fail.
  void removeChild(InMemoryObject const* child) noexcept;

  /// Drops the parameters and the objects below, for an object that leaves
  /// the model (see InMemoryModel::removeObject()), and makes hasLevels()
  /// false for it from then on, so that no lookup finds it, also when an
  /// object fetched before the removal presents it again. Cannot fail.
  void clear() noexcept;

  /// This object's own level; the root's is empty.
  ObjectPath::Level const& level() const { return level_; }

 private:
  using Visitor = Applyable<ModelEntryT<ParameterValue>>::IApplyable;

  /// Shows `visitor` this object's entry, its path filled in.
  void present(Visitor& visitor);
  /// The object's entry, made with an empty path when it has none. Throws
  /// std::bad_alloc.
  Entry& entry();

  ObjectOwner* owner_;
  InMemoryObject const* parent_ = nullptr;
  ObjectPath::Level level_;
  /// In the owner's store, or null before the object needs one. Its
  /// parameters, and its path: a detached object's for good; a tree
  /// object's from its first visit on when it keeps its path (see above),
  /// else only while it is being presented (visits_ > 0; a visitor may fetch
  /// and present the same object again).
  Entry* entry_ = nullptr;
  /// The number of levels of the path, or kRemoved once the object left the
  /// model (clear()): such an object keeps its path once built, is never
  /// told to the owner as presented and matches no levels.
  int depth_ = 0;
  static constexpr int kRemoved = -1;
  int visits_ = 0;
  InMemoryObject* firstChild_ = nullptr;
  InMemoryObject* lastChild_ = nullptr;
  InMemoryObject* nextSibling_ = nullptr;
};

#endif  // VORN_INMEMORY_IN_MEMORY_OBJECT_H_
