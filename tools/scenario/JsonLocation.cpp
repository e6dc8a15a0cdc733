#include "tools/scenario/JsonLocation.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An iterator over the text that counts the bytes the parser has taken
// from it, so that a handler knows how far the parser has read when it
// reports a token.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = char const*;
  using reference = char const&;

  CountingIterator(char const* at, std::size_t* read) : at_(at), read_(read) {}

  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*read_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator const before = *this;
    ++*this;
    return before;
  }
  bool operator==(CountingIterator const& other) const { return at_ == other.at_; }
  bool operator!=(CountingIterator const& other) const { return at_ != other.at_; }

 private:
  char const* at_;
  std::size_t* read_;
};

// Where the tokens that the parser reports start. The parser reports each
// token once it has read it (a number with one character more), and
// between two tokens there are only spaces, ':' and ',', so a token starts
// at the first other character after the end of the token before it.
class TokenPlaces {
 public:
  explicit TokenPlaces(std::string_view text) : text_(text) {}

  // Runs the parser over the text with `handler`; returns what the parser
  // returns.
  template <class Handler>
  bool parse(Handler& handler) {
    return json::sax_parse(CountingIterator(text_.data(), &read_),
                           CountingIterator(text_.data() + text_.size(), &read_), &handler);
  }

  // To be called for every token the parser reports, as it reports it.
  void reported() {
    previousEnd_ = end_;
    end_ = read_;
  }

  // The offset where the token reported last starts.
  std::size_t start() const {
    std::size_t at = previousEnd_;
    // The parser has reported a token, so it accepted the mark, if any.
    if (at == 0 && text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      at = kByteOrderMark.size();
    while (at < end_ && isBetweenTokens(text_[at]))
      ++at;
    return at;
  }

  // How many bytes the parser has read.
  std::size_t read() const { return read_; }

 private:
  static bool isBetweenTokens(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':' || c == ',';
  }

  std::string_view text_;
  std::size_t read_ = 0;
  std::size_t end_ = 0;  // of the token reported last
  std::size_t previousEnd_ = 0;
};

// The handler of readJson()'s pass. The document is built in one tree and
// each element of an array that the sink takes in another, cleared once the
// sink has read it.
class Reading {
 public:
  Reading(std::string_view text, JsonReadLimits const& limits, JsonElementSink* sink,
          JsonReading& result)
      : places_(text), limits_(limits), sink_(sink), result_(result) {}

  bool run() { return places_.parse(*this); }
  std::size_t read() const { return places_.read(); }

  bool null() {
    return value([](JsonTree& tree) { tree.null(); });
  }
  bool boolean(bool value) {
    return this->value([value](JsonTree& tree) { tree.boolean(value); });
  }
  bool number_integer(json::number_integer_t value) {
    return this->value([value](JsonTree& tree) { tree.signedInteger(value); });
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return this->value([value](JsonTree& tree) { tree.unsignedInteger(value); });
  }
  bool number_float(json::number_float_t value, json::string_t const&) {
    return this->value([value](JsonTree& tree) { tree.number(value); });
  }
  bool string(json::string_t& value) {
    return this->value([&value](JsonTree& tree) { tree.string(value); });
  }
  // The parser reports binary values only for binary formats, not for text.
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(false); }
  bool start_array(std::size_t) { return open(true); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    places_.reported();
    if (!tree(open_.size()).name(name)) {
      result_.stop = JsonReading::Stop::kDuplicate;
      result_.offset = places_.start();
      result_.tokens = openTokens();
      result_.tokens.push_back(name);
      return false;
    }
    return true;
  }

  bool parse_error(std::size_t position, std::string const& lastToken,
                   json::exception const& error) {
    result_.stop = JsonReading::Stop::kSyntax;
    // The parser's position is one past the last character it read.
    result_.offset = position == 0 ? 0 : position - 1;
    result_.problem = error.what();
    result_.lastToken = lastToken;
    return false;
  }

 private:
  // An array or object being read.
  struct Open {
    bool isArray = false;
    bool counted = false;      // whether an array's elements count
    bool taken = false;        // whether the sink takes an array's elements
    std::size_t elements = 0;  // of an array, read so far
    JsonTree::NameRef name;    // its own, as a member of an object, in its tree
  };

  // The tree that a value within `depth` arrays and objects goes into.
  JsonTree& tree(std::size_t depth) {
    return depth >= 2 && open_[1].taken ? element_ : result_.document;
  }

  template <class Build>
  bool value(Build build) {
    places_.reported();
    if (!countElement())
      return false;
    build(tree(open_.size()));
    placed();
    handOver();
    return true;
  }

  // Counts the value just built as an element of the array open, if any.
  void placed() {
    if (!open_.empty() && open_.back().isArray)
      ++open_.back().elements;
  }

  // Hands the element just read whole to the sink, when it takes it.
  void handOver() {
    if (open_.empty() || !open_.back().taken)
      return;
    sink_->element(result_.document.nameText(open_.back().name), open_.back().elements - 1,
                   element_.root());
    element_.clear();
  }

  // Counts the value that starts now when it is an element of a counted
  // array; false when it is one too many.
  bool countElement() {
    if (open_.empty() || !open_.back().counted)
      return true;
    if (countedElements_ == limits_.countedElements) {
      result_.stop = JsonReading::Stop::kTooManyElements;
      result_.offset = places_.start();
      result_.tokens = openTokens();
      result_.tokens.push_back(std::to_string(open_.back().elements));
      return false;
    }
    ++countedElements_;
    return true;
  }

  bool open(bool isArray) {
    places_.reported();
    if (open_.size() == limits_.depth) {
      result_.stop = JsonReading::Stop::kTooDeep;
      result_.offset = places_.read() - 1;  // the parser read the bracket last
      return false;
    }
    if (!countElement())
      return false;
    JsonTree& into = tree(open_.size());
    if (isArray)
      into.openArray();
    else
      into.openObject();
    placed();
    bool const inObject = !open_.empty() && !open_.back().isArray;
    JsonTree::NameRef const name = inObject ? into.lastName() : JsonTree::NameRef();
    bool const counted = isArray && inObject && into.nameText(name) == limits_.countedMember;
    bool const taken = isArray && inObject && open_.size() == 1 && sink_ != nullptr &&
                       sink_->takes(into.nameText(name));
    open_.push_back({isArray, counted, taken, 0, name});
    return true;
  }

  bool close() {
    places_.reported();
    tree(open_.size() - 1).close();
    open_.pop_back();
    handOver();
    return true;
  }

  // The reference tokens of the values open now: the index or name of
  // each within the one before.
  std::vector<std::string> openTokens() {
    std::vector<std::string> tokens;
    for (std::size_t i = 1; i < open_.size(); ++i) {
      Open const& outer = open_[i - 1];
      tokens.push_back(outer.isArray ? std::to_string(outer.elements - 1)
                                     : std::string(tree(i).nameText(open_[i].name)));
    }
    return tokens;
  }

  TokenPlaces places_;
  JsonReadLimits const& limits_;
  JsonElementSink* sink_;
  JsonReading& result_;
  std::vector<Open> open_;
  std::size_t countedElements_ = 0;
  JsonTree element_;  // of a taken array, being read
};

// The handler of jsonOffsets()'s pass. It keeps, for each array or object
// open, the targets whose tokens so far match the path to its current
// element, so each token is compared once with the few targets that are
// left.
class Finding {
 public:
  Finding(std::string_view text, std::vector<JsonTarget> const& targets)
      : places_(text),
        targets_(targets),
        offsets_(targets.size(), 0),
        found_(targets.size(), false),
        unfound_(targets.size()) {
    for (std::size_t i = 0; i < targets.size(); ++i)
      everyTarget_.push_back(i);
  }

  std::vector<std::size_t> run() {
    if (unfound_ > 0)
      places_.parse(*this);
    // A target not found keeps the offset of the document's value.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      if (!found_[i])
        offsets_[i] = documentOffset_;
    }
    return std::move(offsets_);
  }

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(json::number_integer_t) { return value(); }
  bool number_unsigned(json::number_unsigned_t) { return value(); }
  bool number_float(json::number_float_t, json::string_t const&) { return value(); }
  bool string(json::string_t&) { return value(); }
  bool binary(json::binary_t&) { return value(); }
  bool start_object(std::size_t) { return open(false); }
  bool start_array(std::size_t) { return open(true); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    places_.reported();
    enter(name);
    return match(true);
  }

  bool parse_error(std::size_t, std::string const&, json::exception const&) { return false; }

 private:
  struct Open {
    bool isArray = false;
    std::size_t next = 0;                // the index of an array's next element
    std::vector<std::size_t> matching;   // the targets matching up to here
  };

  // The current element of the innermost open value is now `token`.
  void enter(std::string const& token) {
    std::size_t const depth = open_.size();
    std::vector<std::size_t> const& outer = depth == 1 ? everyTarget_ : open_[depth - 2].matching;
    std::vector<std::size_t> matching;
    for (std::size_t target : outer) {
      std::vector<std::string> const& tokens = targets_[target].tokens;
      if (tokens.size() >= depth && tokens[depth - 1] == token)
        matching.push_back(target);
    }
    open_.back().matching = std::move(matching);
  }

  // Records the token reported last for the targets whose path is complete
  // here; false, to stop the parse, when every target is found.
  bool match(bool name) {
    std::vector<std::size_t> const& matching = open_.empty() ? everyTarget_ : open_.back().matching;
    for (std::size_t target : matching) {
      if (targets_[target].tokens.size() == open_.size() && targets_[target].name == name &&
          !found_[target]) {
        offsets_[target] = places_.start();
        found_[target] = true;
        --unfound_;
      }
    }
    return unfound_ > 0;
  }

  bool value() {
    places_.reported();
    if (open_.empty())
      documentOffset_ = places_.start();
    else if (open_.back().isArray)
      enter(std::to_string(open_.back().next++));
    return match(false);
  }

  bool open(bool isArray) {
    if (!value())
      return false;
    open_.push_back({isArray, 0, {}});
    return true;
  }

  bool close() {
    places_.reported();
    open_.pop_back();
    return true;
  }

  TokenPlaces places_;
  std::vector<JsonTarget> const& targets_;
  std::vector<std::size_t> offsets_;
  std::vector<bool> found_;
  std::size_t unfound_;
  std::vector<std::size_t> everyTarget_;
  std::size_t documentOffset_ = 0;
  std::vector<Open> open_;
};

}  // namespace

JsonReading readJson(std::string_view text, JsonReadLimits const& limits,
                     JsonElementSink* sink) {
  JsonReading result;
  Reading reading(text, limits, sink, result);
  if (reading.run()) {
    // The parser takes a NUL byte for the end of the text; it read it last.
    std::size_t const read = reading.read();
    if (read > 0 && text[read - 1] == '\0') {
      result.stop = JsonReading::Stop::kNul;
      result.offset = read - 1;
    }
    return result;
  }
  if (result.stop == JsonReading::Stop::kDuplicate)
    result.firstOffset = jsonOffsets(text, {{result.tokens, true}}).front();
  return result;
}

std::vector<std::size_t> jsonOffsets(std::string_view text,
                                     std::vector<JsonTarget> const& targets) {
  return Finding(text, targets).run();
}

std::string lineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t const from =
      text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  for (std::size_t i = from; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
