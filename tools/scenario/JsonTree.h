#ifndef VORN_TOOLS_SCENARIO_JSON_TREE_H_
#define VORN_TOOLS_SCENARIO_JSON_TREE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inmemory/FlatHashIndex.h"

class JsonTree;

// One value of a JsonTree, read-only. A plain handle: valid while its tree
// is neither changed nor destroyed.
class JsonValue {
 public:
  // The JSON library's kinds of value, its numbers told apart by how the
  // parser read them: a number with a sign, fraction or exponent is not
  // kUnsigned, one with a fraction or exponent or too large for 64 bits is
  // kFloat.
  enum class Type : unsigned char {
    kNull, kBoolean, kSigned, kUnsigned, kFloat, kString, kArray, kObject
  };

  Type type() const;
  bool isNull() const { return type() == Type::kNull; }
  bool isBoolean() const { return type() == Type::kBoolean; }
  bool isNumber() const;
  bool isString() const { return type() == Type::kString; }
  bool isArray() const { return type() == Type::kArray; }
  bool isObject() const { return type() == Type::kObject; }

  // The JSON library's name of the type: "null", "boolean", "number",
  // "string", "array" or "object".
  char const* typeName() const;

  // The value itself. REQUIRES: the type that each names; number() takes
  // any number, as a double.
  bool boolean() const;
  std::int64_t signedInteger() const;
  std::uint64_t unsignedInteger() const;
  double number() const;
  std::string_view string() const;

  // The members of an object, or the elements of an array.
  std::size_t size() const;

  // The elements of an array, in order, to be gone through once:
  // for (JsonValue element : array.elements()). REQUIRES: an array.
  class Elements;
  Elements elements() const;

  // The member `index` of an object in the order of their names, compared
  // byte by byte as std::string does. REQUIRES: an object, `index` < size().
  JsonValue member(std::size_t index) const;
  // The member `name` of an object, none when it has no such member, found
  // in time logarithmic in size(). REQUIRES: an object.
  std::optional<JsonValue> find(std::string_view name) const;
  // The name of a value taken as a member of an object by member() or
  // find(); empty for any other.
  std::string_view name() const;

 private:
  friend class JsonTree;
  static constexpr std::size_t kNoMember = SIZE_MAX;

  JsonValue(JsonTree const* tree, std::size_t node, std::size_t member = kNoMember)
      : tree_(tree), node_(node), member_(member) {}

  JsonTree const* tree_;
  std::size_t node_;
  std::size_t member_;  // the index of its entry among its tree's members, if any
};

// A JSON value held in a few flat buffers: one node per value, in the order
// of the text, the texts of strings and member names, unescaped, in one
// text, and the members of each object, with their names, as one range of
// entries sorted by name. An array's elements are the nodes that follow it,
// each container among them followed by its own. It is built from the
// parser's events; clear() keeps the buffers, so a tree built again and
// again, for one small value after another, stops allocating once its
// buffers are large enough.
//
// Building checks one rule of its own, that an object gives each member
// name once, in time linear in the object's members: a few are compared one
// by one, more through a hash table of names kept for each level of
// nesting.
class JsonTree {
 public:
  // Whether a value is built whole.
  bool complete() const { return !nodes_.empty() && open_.empty(); }
  // The value built. REQUIRES: complete().
  JsonValue root() const { return JsonValue(this, 0); }

  // Forgets the value, keeping the buffers.
  void clear();

  // The events of one value, the parser's order: a value of an array, or
  // one after a name() in an object, goes into the array or object open
  // last; a first value outside any is the tree's value. REQUIRES: a
  // value comes only where the text may have one, and a close() only for
  // an array or object open.
  void null();
  void boolean(bool value);
  void signedInteger(std::int64_t value);
  void unsignedInteger(std::uint64_t value);
  void number(double value);
  void string(std::string_view value);
  void openArray();
  void openObject();
  void close();
  // The name of the next member of the object open last; false, with the
  // tree left as it was, when an earlier member of that object has this
  // name. REQUIRES: the innermost open value is an object.
  bool name(std::string_view name);

  // Where the text of a name given to name() is kept while the tree is
  // built and until clear().
  struct NameRef {
    std::size_t begin = 0;
    std::size_t size = 0;
  };
  // The name given last.
  NameRef lastName() const { return {nameBegin_, nameSize_}; }
  // The text of `name`, valid until the tree changes.
  std::string_view nameText(NameRef name) const {
    return std::string_view(text_.data() + name.begin, name.size);
  }

 private:
  friend class JsonValue;

  // A value: a scalar's value; a string's text, [`first.begin`,
  // `first.begin` + `size`) of `text_`; an object's members,
  // [`first.begin`, `first.begin` + `size`) of `members_`; an array's
  // `size` elements. An array or object ends before the node `end`.
  struct Node {
    JsonValue::Type type;
    union {
      std::size_t begin;
      bool boolean;
      std::int64_t signedInteger;
      std::uint64_t unsignedInteger;
      double number;
    } first{};
    std::size_t size = 0;
    std::size_t end = 0;
  };

  // A member of an object: its value's node and its name, [`name`, `name` +
  // `nameSize`) of `text_`.
  struct Member {
    std::size_t node;
    std::size_t name;
    std::size_t nameSize;
  };

  // An array or object being built: its node, where its members start in
  // `pending_`, and whether the names of an object's members are in the
  // hash table of its level.
  struct Open {
    std::size_t node;
    std::size_t firstMember;
    bool hashed = false;
  };

  Node& add(JsonValue::Type type);
  void open(JsonValue::Type type);
  // The node after `node` and its elements or members.
  std::size_t after(std::size_t node) const;
  std::string_view nameOf(Member const& member) const;
  void sortByName(Member* members, std::size_t count) const;
  // Whether the names of the object open last are checked through its
  // level's hash table: it has too many members to go through one by one.
  bool hashesNames() const;
  // Whether the object open last has a member named `name`, whose hash is
  // `hash` where hashesNames().
  bool hasMember(std::string_view name, std::uint64_t hash);
  // Puts the names of `object`'s members into its level's table.
  void hashMembers(Open& object);

  std::vector<Node> nodes_;
  std::string text_;
  std::vector<Member> members_;
  std::vector<Member> pending_;  // of the objects open, in the order of the text
  std::vector<Open> open_;
  // For each level of nesting, the members (by index in `pending_`) of the
  // object open there by the hash of their names, when it has many.
  using Names = FlatHashIndex<std::size_t, JsonValue::kNoMember>;
  std::vector<Names> tables_;
  std::size_t nameBegin_ = 0;  // of the name given last
  std::size_t nameSize_ = 0;
};

// The readers that the loader calls for every value, in line.
inline JsonValue::Type JsonValue::type() const {
  return tree_->nodes_[node_].type;
}

inline std::string_view JsonValue::string() const {
  JsonTree::Node const& node = tree_->nodes_[node_];
  return std::string_view(tree_->text_.data() + node.first.begin, node.size);
}

inline std::size_t JsonValue::size() const {
  return tree_->nodes_[node_].size;
}

inline JsonValue JsonValue::member(std::size_t index) const {
  std::size_t const entry = tree_->nodes_[node_].first.begin + index;
  return JsonValue(tree_, tree_->members_[entry].node, entry);
}

inline std::string_view JsonValue::name() const {
  return member_ == kNoMember ? std::string_view() : tree_->nameOf(tree_->members_[member_]);
}

inline std::string_view JsonTree::nameOf(Member const& member) const {
  return std::string_view(text_.data() + member.name, member.nameSize);
}

class JsonValue::Elements {
 public:
  class Iterator {
   public:
    JsonValue operator*() const { return JsonValue(tree_, node_); }
    Iterator& operator++();
    bool operator!=(Iterator const& other) const { return left_ != other.left_; }

   private:
    friend class Elements;
    Iterator(JsonTree const* tree, std::size_t node, std::size_t left)
        : tree_(tree), node_(node), left_(left) {}

    JsonTree const* tree_;
    std::size_t node_;
    std::size_t left_;  // elements from this one on
  };

  Iterator begin() const { return Iterator(array_.tree_, array_.node_ + 1, array_.size()); }
  Iterator end() const { return Iterator(array_.tree_, 0, 0); }

 private:
  friend class JsonValue;
  explicit Elements(JsonValue array) : array_(array) {}

  JsonValue array_;
};

#endif  // VORN_TOOLS_SCENARIO_JSON_TREE_H_
