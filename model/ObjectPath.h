#ifndef VORN_MODEL_OBJECT_PATH_H_
#define VORN_MODEL_OBJECT_PATH_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The text that names the root path wherever a path is shown or written,
// and from which it is parsed; the root's text form str() is empty.
inline constexpr char kRootPathText[] = "/";

// Names one model object by its levels from the root downward. Each level holds
// two texts, `first` and `second`; the `first` of the last level is the path's
// type text. The text form and its hash are computed on first use and cached,
// so a path kept in a hash set is rendered and hashed once.
//
// A path is a plain value. It is not thread-safe: str() and getHash() fill the
// caches of a const path on first use, without locking.
class ObjectPath {
 public:
  using Level = std::pair<std::string, std::string>;

  // Parses `text`. A leading "/" is skipped; the rest is split at every "/"
  // into pieces, one level each; a "/" at the very end adds no level. A piece
  // is split at its first ":" into `first` and `second`; a piece without ":"
  // is all `first`. So "/" and "" give the root path, which has no levels.
  // Every text is a valid path text. Throws std::bad_alloc.
  explicit ObjectPath(std::string const& text);

  // A path made of `pathLevels`, with `pathRootText` as its rootText: the type
  // text it reports when it has no levels. Hosts use this for paths they build
  // level by level. Throws std::bad_alloc.
  ObjectPath(std::vector<Level> pathLevels, std::string pathRootText);

  // Copies carry the caches along, so a copy answers from them.
  ObjectPath(ObjectPath const& other) = default;
  ObjectPath& operator=(ObjectPath const& other) = default;

  // Moves carry the members and caches along and leave `other` the root path:
  // no levels, an empty rootText and both caches invalid, so it still hashes
  // like every path it equals.
  ObjectPath(ObjectPath&& other) noexcept;
  ObjectPath& operator=(ObjectPath&& other) noexcept;
  ~ObjectPath() = default;

  std::vector<Level> const& getLevels() const { return levels; }
  std::string const& getRootText() const { return rootText; }

  // The text form: for each level "/" + first, then ":" + second when second is
  // not empty. The root path has the empty text. Computed on the first call;
  // if computing it throws, nothing is cached.
  std::string const& str() const;

  // 64-bit FNV-1a over the bytes of str(). Computed on the first call.
  std::uint64_t getHash() const;

  // The `first` of the last level, or getRootText() for a path without levels.
  std::string const& type() const;

  // Same number of levels and, level by level, equal `first` and `second`.
  // getRootText() and the caches take no part; no text form is built.
  bool operator==(ObjectPath const& other) const { return levels == other.levels; }
  bool operator!=(ObjectPath const& other) const { return !(*this == other); }

 private:
  // Leaves this path the root path with no cached values.
  void clear() noexcept;

  std::vector<Level> levels;
  std::string rootText;
  mutable std::string cachedText;
  mutable std::uint64_t cachedHash = 0;
  mutable bool textValid = false;
  mutable bool hashValid = false;
};

template <>
struct std::hash<ObjectPath> {
  std::size_t operator()(ObjectPath const& path) const { return path.getHash(); }
};

#endif  // VORN_MODEL_OBJECT_PATH_H_
