#include "objectPathBenchmarks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "Variant.h"
#include "allocationCount.h"
#include "benchmarkPairs.h"
#include "model/ObjectPath.h"

namespace {

std::uint64_t fnv1a(std::string const& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

struct Fnv1aHash {
  std::size_t operator()(std::string const& text) const { return fnv1a(text); }
};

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
  for (ObjectPath const& path : paths)
    path.getHash();
  return paths;
}

// Runs `perPath` on every element of `items` once per iteration.
template <class Items, class PerPath>
void measure(benchmark::State& state, Items const& items, PerPath perPath) {
  std::size_t const allocationsBefore = allocationCount();
  for (auto _ : state) {
    for (auto const& item : items)
      benchmark::DoNotOptimize(perPath(item));
  }
  reportPerUnit(state, "path", static_cast<double>(items.size()),
                allocationCount() - allocationsBefore);
}

void objectPathFirstHash(benchmark::State& state, Variant variant) {
  std::vector<std::string> const texts = pathTexts(state.range(0));
  if (variant == Variant::library)
    measure(state, texts, [](std::string const& text) { return ObjectPath(text).getHash(); });
  else
    measure(state, texts, fnv1a);
}

void objectPathCachedHash(benchmark::State& state, Variant variant) {
  std::vector<std::string> const texts = pathTexts(state.range(0));
  if (variant == Variant::library) {
    std::vector<ObjectPath> const paths = hashedPaths(texts);
    measure(state, paths, [](ObjectPath const& path) { return path.getHash(); });
  } else {
    measure(state, texts, fnv1a);
  }
}

void objectPathSetLookup(benchmark::State& state, Variant variant) {
  std::vector<std::string> const texts = pathTexts(state.range(0));
  if (variant == Variant::library) {
    std::vector<ObjectPath> const paths = hashedPaths(texts);
    std::unordered_set<ObjectPath> const set(paths.begin(), paths.end());
    measure(state, paths, [&set](ObjectPath const& path) { return set.count(path); });
  } else {
    std::unordered_set<std::string, Fnv1aHash> const set(texts.begin(), texts.end());
    measure(state, texts, [&set](std::string const& text) { return set.count(text); });
  }
}

}  // namespace

void registerObjectPathBenchmarks() {
  registerPairs("objectPathFirstHash", objectPathFirstHash, {1000, 100000});
  registerPairs("objectPathCachedHash", objectPathCachedHash, {1000, 100000});
  registerPairs("objectPathSetLookup", objectPathSetLookup, {1000, 100000});
}
