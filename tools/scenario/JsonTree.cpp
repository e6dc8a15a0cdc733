#include "tools/scenario/JsonTree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/fnv1a.h"

namespace {

// How many members of an object are few enough to be gone through one by
// one: to check a new name against, to find one among and to sort. An
// object with more puts its names into a hash table as it is built.
constexpr std::size_t kLinearMembers = 8;

// Equal names get equal hashes, but not the reverse, so a hit in a table still needs the names
// compared.
std::uint64_t nameHash(std::string_view name) {
  return fnv1a::append(fnv1a::kOffsetBasis, name);
}

}  // namespace

bool JsonValue::isNumber() const {
  Type const kind = type();
  return kind == Type::kSigned || kind == Type::kUnsigned || kind == Type::kFloat;
}

char const* JsonValue::typeName() const {
  switch (type()) {
    case Type::kNull:
      return "null";
    case Type::kBoolean:
      return "boolean";
    case Type::kString:
      return "string";
    case Type::kArray:
      return "array";
    case Type::kObject:
      return "object";
    // The three number kinds differ only in storage, so they share the name after the switch.
    case Type::kSigned:
    case Type::kUnsigned:
    case Type::kFloat:
      break;
  }
  return "number";
}

bool JsonValue::boolean() const {
  return tree_->nodes_[node_].first.boolean;
}

std::int64_t JsonValue::signedInteger() const {
  return tree_->nodes_[node_].first.signedInteger;
}

std::uint64_t JsonValue::unsignedInteger() const {
  return tree_->nodes_[node_].first.unsignedInteger;
}

// Converts either integer kind to double, which rounds integers beyond 2^53 that a double cannot
// hold exactly. Use signedInteger() or unsignedInteger(), as type() says, for the exact value.
double JsonValue::number() const {
  JsonTree::Node const& node = tree_->nodes_[node_];
  if (node.type == Type::kSigned)
    return static_cast<double>(node.first.signedInteger);
  if (node.type == Type::kUnsigned)
    return static_cast<double>(node.first.unsignedInteger);
  return node.first.number;
}

JsonValue::Elements JsonValue::elements() const {
  return Elements(*this);
}

JsonValue::Elements::Iterator& JsonValue::Elements::Iterator::operator++() {
  // A nested array or object is stepped over with all its contents, since the next node in the
  // array may be its child.
  node_ = tree_->after(node_);
  --left_;
  return *this;
}

std::optional<JsonValue> JsonValue::find(std::string_view name) const {
  JsonTree::Node const& node = tree_->nodes_[node_];
  JsonTree::Member const* const begin = tree_->members_.data() + node.first.begin;
  JsonTree::Member const* const end = begin + node.size;
  // A few names are found sooner one by one, most of them told apart by
  // their lengths alone.
  JsonTree::Member const* found = begin;
  if (node.size <= kLinearMembers) {
    while (found != end && tree_->nameOf(*found) != name)
      ++found;
  } else {
    found = std::lower_bound(begin, end, name,
                             [this](JsonTree::Member const& member, std::string_view sought) {
                               return tree_->nameOf(member) < sought;
                             });
    // The search stops at the first name not less than the one sought, which may be another: among
    // a, b, c, d, f, g, h, i, j, a search for "e" lands on "f".
    if (found != end && tree_->nameOf(*found) != name)
      found = end;
  }
  if (found == end)
    return std::nullopt;
  return JsonValue(tree_, found->node, static_cast<std::size_t>(found - tree_->members_.data()));
}

// The hash tables can stay, since hashMembers() puts in a fresh one before an object uses its
// level's.
void JsonTree::clear() {
  nodes_.clear();
  text_.clear();
  members_.clear();
  pending_.clear();
  open_.clear();
}

void JsonTree::null() {
  add(JsonValue::Type::kNull);
}

void JsonTree::boolean(bool value) {
  add(JsonValue::Type::kBoolean).first.boolean = value;
}

void JsonTree::signedInteger(std::int64_t value) {
  add(JsonValue::Type::kSigned).first.signedInteger = value;
}

void JsonTree::unsignedInteger(std::uint64_t value) {
  add(JsonValue::Type::kUnsigned).first.unsignedInteger = value;
}

void JsonTree::number(double value) {
  add(JsonValue::Type::kFloat).first.number = value;
}

void JsonTree::string(std::string_view value) {
  Node& node = add(JsonValue::Type::kString);
  // An offset, not a pointer, because the buffer may move as it grows.
  node.first.begin = text_.size();
  node.size = value.size();
  text_.append(value);
}

void JsonTree::openArray() {
  open(JsonValue::Type::kArray);
}

void JsonTree::openObject() {
  open(JsonValue::Type::kObject);
}

void JsonTree::close() {
  Open const closing = open_.back();
  open_.pop_back();
  Node& node = nodes_[closing.node];
  node.end = nodes_.size();
  if (node.type != JsonValue::Type::kObject)
    return;
  // Objects nested in this one have closed and taken their members away, so everything pending
  // from firstMember on belongs to this object. What lies before it belongs to outer objects still
  // open.
  auto const first = pending_.begin() + static_cast<std::ptrdiff_t>(closing.firstMember);
  node.first.begin = members_.size();
  node.size = static_cast<std::size_t>(pending_.end() - first);
  members_.insert(members_.end(), first, pending_.end());
  pending_.erase(first, pending_.end());
  sortByName(members_.data() + node.first.begin, node.size);
}

bool JsonTree::name(std::string_view name) {
  // A few names are checked one by one and need no hash.
  std::uint64_t const hash = hashesNames() ? nameHash(name) : 0;
  if (hasMember(name, hash))
    return false;
  nameBegin_ = text_.size();
  nameSize_ = name.size();
  text_.append(name);
  // The member's value is the node added next. Built in place, as a node is.
  Member& member = pending_.emplace_back();
  member.node = nodes_.size();
  member.name = nameBegin_;
  member.nameSize = nameSize_;
  if (open_.back().hashed)
    tables_[open_.size() - 1].insert(hash, pending_.size() - 1);
  return true;
}

JsonTree::Node& JsonTree::add(JsonValue::Type type) {
  if (!open_.empty() && nodes_[open_.back().node].type == JsonValue::Type::kArray)
    ++nodes_[open_.back().node].size;
  // Built in place: a node copied in from a temporary, written in parts
  // and read whole, costs a stalled load at each value.
  Node& node = nodes_.emplace_back();
  node.type = type;
  return node;
}

void JsonTree::open(JsonValue::Type type) {
  std::size_t const node = nodes_.size();
  // Must come before the push, or a new array would count itself as its own element instead of its
  // parent's.
  add(type);
  open_.push_back({node, pending_.size()});
}

// Nodes lie in document order, so a closed container's `end` is the index just past its contents.
// In [1,[2,3],4] the inner array is node 2 with end 5, the node of the 4.
std::size_t JsonTree::after(std::size_t node) const {
  JsonValue::Type const type = nodes_[node].type;
  return type == JsonValue::Type::kArray || type == JsonValue::Type::kObject ? nodes_[node].end
                                                                             : node + 1;
}

// Names compare byte by byte, the order find() relies on for its binary search. They are distinct
// within an object, so an unstable sort does no harm.
void JsonTree::sortByName(Member* members, std::size_t count) const {
  auto const before = [this](Member const& a, Member const& b) { return nameOf(a) < nameOf(b); };
  if (count > kLinearMembers) {
    std::sort(members, members + count, before);
    return;
  }
  // The few members of most objects, sorted by insertion with no call of
  // std::sort's set-up.
  for (std::size_t i = 1; i < count; ++i) {
    // Copied out first, because the shifting below overwrites its slot.
    Member const member = members[i];
    std::size_t j = i;
    for (; j > 0 && before(member, members[j - 1]); --j)
      members[j] = members[j - 1];
    members[j] = member;
  }
}

bool JsonTree::hashesNames() const {
  Open const& object = open_.back();
  return object.hashed || pending_.size() - object.firstMember >= kLinearMembers;
}

bool JsonTree::hasMember(std::string_view name, std::uint64_t hash) {
  Open& object = open_.back();
  if (!hashesNames()) {
    for (std::size_t i = object.firstMember; i < pending_.size(); ++i) {
      if (nameOf(pending_[i]) == name)
        return true;
    }
    return false;
  }
  if (!object.hashed)
    hashMembers(object);
  return tables_[open_.size() - 1].find(hash, [&](std::size_t member) {
    return nameOf(pending_[member]) == name;
  }) != JsonValue::kNoMember;
}

// A fresh table, so that its size follows this object's members, not those
// of a bigger object the level held before.
void JsonTree::hashMembers(Open& object) {
  if (tables_.size() < open_.size())
    tables_.resize(open_.size());
  Names& table = tables_[open_.size() - 1];
  table = Names();
  // The name being checked is not pending yet, so name() inserts it afterwards, once it proves
  // new.
  for (std::size_t i = object.firstMember; i < pending_.size(); ++i)
    table.insert(nameHash(nameOf(pending_[i])), i);
  object.hashed = true;
}
