#include "host/CallbackPool.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "host/VectorRoom.h"

namespace {

// Room in the buckets of `map` for `extra` more entries, so that inserting
// them cannot rehash (and so cannot allocate); grown by doubling, as
// reserveOneMore() does. A map does not rehash while its entries stay within
// max_load_factor() buckets' worth; the map is kept within half of that,
// which a map never reserved (of one bucket) also passes.
template <typename Map>
void reserveMore(Map& map, std::size_t extra) {
  float const room = map.max_load_factor() * static_cast<float>(map.bucket_count()) / 2;
  if (static_cast<float>(map.size() + extra) > room)
    map.reserve(2 * (map.size() + extra));
}

void erase(std::vector<std::string>& names, std::string const& name) {
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

// The names of `all` that `aspect` concerns: all of them for the whole
// model, those listed under its type text for a typed aspect, else none.
std::vector<std::string> namesFor(
    ModelAspect const& aspect, std::vector<std::string> const& all,
    std::unordered_map<std::string, std::vector<std::string>> const& byType) {
  if (aspect.isAll())
    return all;
  if (!aspect.isTyped())
    return {};
  auto found = byType.find(aspect.type());
  return found == byType.end() ? std::vector<std::string>() : found->second;
}

}  // namespace

CallbackPool::CallbackPool() = default;

CallbackPool::~CallbackPool() = default;

// Adding allocates everything first (the entry's node, a copy of the name
// for every list it joins, room in those lists, the lists for types not yet
// listed and room in the maps' buckets) while the pool is untouched; the
// rest only moves what was made, which cannot fail. Room is grown by
// doubling, so that adding stays amortised constant time.
void CallbackPool::addCallback(std::shared_ptr<CallbackAgent> callback) {
  if (!callback)
    throw std::invalid_argument("CallbackPool: cannot add an empty callback");
  std::string name = callback->name();
  if (entries_.count(name) != 0) {
    throw std::invalid_argument("CallbackPool: the callback name \"" + name + "\" is taken");
  }
  std::vector<std::string> types = callback->types();
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());

  std::unordered_map<std::string, Entry> entry;
  entry.emplace(name, Entry{std::move(callback)});
  reserveMore(entries_, 1);
  std::string listedName = name;
  std::string newName = name;
  reserveOneMore(names_);
  reserveOneMore(newNames_);
  PreparedLists listed = prepareLists(namesByType_, types, name);
  PreparedLists listedNew = prepareLists(newNamesByType_, types, name);

  entries_.insert(entry.extract(entry.begin()));
  names_.push_back(std::move(listedName));
  newNames_.push_back(std::move(newName));
  commitLists(namesByType_, listed);
  commitLists(newNamesByType_, listedNew);
}

CallbackPool::PreparedLists CallbackPool::prepareLists(NamesByType& byType,
                                                       std::vector<std::string> const& types,
                                                       std::string const& name) {
  PreparedLists prepared;
  for (std::string const& type : types) {
    auto found = byType.find(type);
    if (found == byType.end()) {
      prepared.missing.emplace(type, std::vector<std::string>{name});
    } else {
      reserveOneMore(found->second);
      prepared.names.emplace_back(&found->second, name);
    }
  }
  reserveMore(byType, prepared.missing.size());
  return prepared;
}

void CallbackPool::commitLists(NamesByType& byType, PreparedLists& prepared) noexcept {
  for (auto& [list, name] : prepared.names)
    list->push_back(std::move(name));
  while (!prepared.missing.empty())
    byType.insert(prepared.missing.extract(prepared.missing.begin()));
}

// The types are read before anything changes; the rest cannot fail.
void CallbackPool::removeCallback(std::string const& name) {
  auto found = entries_.find(name);
  if (found == entries_.end() || found->second.retired) {
    throw std::invalid_argument("CallbackPool: there is no callback \"" + name + "\"");
  }
  std::vector<std::string> const types = found->second.callback->types();
  found->second.retired = true;
  erase(names_, name);
  for (std::string const& type : types) {
    auto byType = namesByType_.find(type);
    if (byType != namesByType_.end())
      erase(byType->second, name);
    auto newByType = newNamesByType_.find(type);
    if (newByType != newNamesByType_.end())
      erase(newByType->second, name);
  }
  erase(newNames_, name);
}

std::shared_ptr<CallbackAgent> CallbackPool::getCallback(std::string const& name) const {
  auto found = entries_.find(name);
  if (found == entries_.end() || found->second.retired)
    return nullptr;
  return found->second.callback;
}

std::vector<std::string> CallbackPool::getCallbackNamesWithAspect(ModelAspect const& aspect) const {
  return namesFor(aspect, names_, namesByType_);
}

std::vector<std::string> CallbackPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  return namesFor(aspect, newNames_, newNamesByType_);
}

void CallbackPool::clearNewCallbackNames() {
  newNames_.clear();
  newNamesByType_.clear();
}

std::vector<std::string> CallbackPool::getCallbackNames() const {
  return names_;
}
