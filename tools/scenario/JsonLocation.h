#ifndef VORN_TOOLS_SCENARIO_JSON_LOCATION_H_
#define VORN_TOOLS_SCENARIO_JSON_LOCATION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scenario/JsonTree.h"

// What readJson() reads of a text at most.
struct JsonReadLimits {
  // Arrays and objects open at once; the outermost value is at depth 1.
  std::size_t depth = 0;
  // Elements of the arrays that are the value of a member named
  // `countedMember`, together.
  std::string_view countedMember;
  std::size_t countedElements = 0;
};

// What readJson() found in a JSON text: the document, or where and why it
// stopped reading.
struct JsonReading {
  enum class Stop {
    kNone,             // the text is one JSON value: see `document`
    kSyntax,           // the parser refused the text: see `problem`, `lastToken`
    kTooDeep,          // an array or object is nested deeper than the limit
    kDuplicate,        // an object gives one member twice
    kTooManyElements,  // the counted arrays hold more elements than the limit
    kNul,              // a NUL byte, at which the parser stops, is not the end
  };

  Stop stop = Stop::kNone;
  JsonTree document;  // complete when `stop` is kNone
  // The offset of the character where the text is refused: the last one
  // the parser read (kSyntax), the bracket that opens the value too deep,
  // the opening quote of the second occurrence of the member given twice,
  // the first element past the limit, the NUL byte.
  std::size_t offset = 0;
  // The reference tokens (unescaped, outermost first) of the member given
  // twice, its name last, or of the element past the limit.
  std::vector<std::string> tokens;
  // Where the name of the member given twice first occurs.
  std::size_t firstOffset = 0;
  std::string problem;    // the parser's message
  std::string lastToken;  // the text the parser read last, which it quotes
};

// Takes elements of the document's arrays from readJson() one by one, as
// the pass reads each, so that the document need not hold them all.
class JsonElementSink {
 public:
  virtual ~JsonElementSink() = default;

  // Whether the elements of the array that is the document's member `name`
  // come to element() rather than stay in the document, where the array is
  // then left empty. Asked as the array opens; the document's members before
  // it are read whole by then.
  virtual bool takes(std::string_view name) = 0;

  // The element `index` of the document's member `name`, whole, to be read
  // during the call: `name` and `value` are valid only until it returns,
  // since the pass builds each element in the buffers of the one before.
  // Must not throw but std::bad_alloc.
  virtual void element(std::string_view name, std::size_t index, JsonValue value) = 0;
};

// Reads `text` in one pass of the JSON library's parser, whose verdict is
// final: the one handler of the pass builds the document as a JsonTree
// (handing to `sink`, when there is one, the elements it takes, each built
// in one more tree cleared for the next) and stops at the
// first array or object nested deeper than `limits.depth`, at the first
// member whose name an earlier member of the same object has (names
// compared as they read once their escapes are decoded) and at the first
// element past `limits.countedElements`, so the document is never built
// past a problem. A UTF-8 byte order mark at the start is skipped as the
// parser skips it.
//
// Never reads past the end of `text`; any bytes are accepted. Throws
// std::bad_alloc when memory runs out.
JsonReading readJson(std::string_view text, JsonReadLimits const& limits,
                     JsonElementSink* sink = nullptr);

// A value, or the name of a member, to be found in a JSON text.
struct JsonTarget {
  // The reference tokens (unescaped, outermost first) of the value.
  std::vector<std::string> tokens;
  // Whether the offset sought is that of the member's name (its first
  // occurrence) rather than that of its value.
  bool name = false;
};

// The offset in `text` of the first character of each of `targets`, in
// their order, found by one more pass of the parser that readJson() runs,
// so the two cannot disagree; the pass stops once every target is found. A
// target that names nothing in the text, or whose place the text does not
// reach, gets the offset of the document's value.
//
// Reads only what the parser reads, so any text is fine; meant for text that
// readJson() accepted up to the targets. Throws std::bad_alloc when memory
// runs out.
std::vector<std::size_t> jsonOffsets(std::string_view text, std::vector<JsonTarget> const& targets);

// "line L, column C" of the character at `offset` in `text`, both counted
// from 1; columns count bytes, those of a byte order mark at the start of
// the text not among them, since editors do not show it. The end of the
// text counts as one more character.
std::string lineAndColumn(std::string_view text, std::size_t offset);

#endif  // VORN_TOOLS_SCENARIO_JSON_LOCATION_H_
