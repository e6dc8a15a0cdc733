/*
 * Times three uses of ObjectPath against a plain byte-by-byte hash of the same texts. Each
 * benchmark function builds its texts, paths and sets from the range argument first, then hands
 * them to measureEach, which wraps one loop per side for measurePair. Setup thus stays out of both
 * loops.
 */
#include "objectPathBenchmarks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarkPairs.h"
#include "model/ObjectPath.h"

namespace {

std::uint64_t fnv1a(std::string const& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : text) {
    // The cast keeps a negative char from being sign-extended, which would flip the upper 56 bits
    // of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

struct Fnv1aHash {
  std::size_t operator()(std::string const& text) const { return fnv1a(text); }
};

// The texts are distinct because the last level carries i itself, so a set of them holds `count`
// elements; the upper levels repeat. For i = 1234 the text is "/Area:a4/Plant:p3/Pump:u1234".
std::vector<std::string> pathTexts(std::int64_t count) {
  std::vector<std::string> texts;
  for (std::int64_t i = 0; i < count; ++i) {
    texts.push_back("/Area:a" + std::to_string(i % 10) + "/Plant:p" + std::to_string(i / 10 % 10) +
                    "/Pump:u" + std::to_string(i));
  }
  return texts;
}

// The paths of `texts`, each hashed once.
std::vector<ObjectPath> hashedPaths(std::vector<std::string> const& texts) {
  std::vector<ObjectPath> paths(texts.begin(), texts.end());
  // The result is dropped on purpose: the call is made so that later calls on the same object find
  // the hash cached.
  for (ObjectPath const& path : paths)
    path.getHash();
  return paths;
}

// Times `library` over `paths` against `baseline` over `texts`, one call
// per element.
template <class Paths, class Library, class Baseline>
void measureEach(benchmark::State& state, Paths const& paths, Library library,
                 std::vector<std::string> const& texts, Baseline baseline) {
  // `paths` must have as many elements as `texts`, since the one count passed here stands for both
  // loops.
  measurePair(
      state, "path", static_cast<double>(texts.size()),
      [&] {
        for (auto const& path : paths)
          benchmark::DoNotOptimize(library(path));
      },
      [&] {
        for (std::string const& text : texts)
          benchmark::DoNotOptimize(baseline(text));
      });
}

void objectPathFirstHash(benchmark::State& state) {
  std::vector<std::string> const texts = pathTexts(state.range(0));
  // The path is a temporary made inside the timed call, so no pass can reuse an earlier hash, and
  // the cost of making and destroying it is included.
  measureEach(
      state, texts, [](std::string const& text) { return ObjectPath(text).getHash(); }, texts,
      fnv1a);
}

void objectPathCachedHash(benchmark::State& state) {
  std::vector<std::string> const texts = pathTexts(state.range(0));
  std::vector<ObjectPath> const paths = hashedPaths(texts);
  measureEach(
      state, paths, [](ObjectPath const& path) { return path.getHash(); }, texts, fnv1a);
}

void objectPathSetLookup(benchmark::State& state) {
  std::vector<std::string> const texts = pathTexts(state.range(0));
  std::vector<ObjectPath> const paths = hashedPaths(texts);
  std::unordered_set<ObjectPath> const pathSet(paths.begin(), paths.end());
  std::unordered_set<std::string, Fnv1aHash> const textSet(texts.begin(), texts.end());
  // Every lookup is a hit, as both sets were filled from the very elements looked up.
  measureEach(
      state, paths, [&pathSet](ObjectPath const& path) { return pathSet.count(path); }, texts,
      [&textSet](std::string const& text) { return textSet.count(text); });
}

}  // namespace

void registerObjectPathBenchmarks() {
  registerPairs("objectPathFirstHash", objectPathFirstHash, {1000, 100000});
  registerPairs("objectPathCachedHash", objectPathCachedHash, {1000, 100000});
  registerPairs("objectPathSetLookup", objectPathSetLookup, {1000, 100000});
}
