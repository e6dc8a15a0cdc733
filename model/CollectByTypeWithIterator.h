#ifndef VORN_MODEL_COLLECT_BY_TYPE_WITH_ITERATOR_H_
#define VORN_MODEL_COLLECT_BY_TYPE_WITH_ITERATOR_H_

#include <string>
#include <utility>

// Collects the paths of the entries of one type: called with an entry whose
// path's type text equals `type` byte for byte, it writes a copy of the path,
// caches included, through `out` and advances `out`. Entries presented twice
// are written twice.
template <class OutputIterator>
class CollectByTypeWithIterator {
 public:
  CollectByTypeWithIterator(std::string wantedType, OutputIterator output)
      : type(std::move(wantedType)), out(std::move(output)) {}

  template <class E>
  void operator()(E const& entry) {
    if (entry.path.type() == type) {
      *out = entry.path;
      ++out;
    }
  }

 private:
  std::string type;
  OutputIterator out;
};

#endif  // VORN_MODEL_COLLECT_BY_TYPE_WITH_ITERATOR_H_
