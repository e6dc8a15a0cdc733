/*
 * Turns the model's texts, paths, nodes, values, entries and callbacks into JSON and back. The
 * larger shapes are built from the smaller: an entry uses the path and value functions, and these
 * use textJson() and readText(). Readers first refuse foreign members with requireMembers(), then
 * fetch each required one with member(), which reports a missing one. A value is written by
 * visiting it with HeldJson and read by wrapping its JSON in JsonIn for readHeldValue(), so the
 * kind must be known before the held part can be read.
 */
#include "formats/JsonShapes.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/variant.hpp>

#include "formats/HeldReader.h"
#include "formats/Kinds.h"
#include "formats/Utf8.h"
#include "host/CallbackAgent.h"

namespace {

using json = nlohmann::json;

// Quotes the offending JSON through jsonText(), so control characters in the input reach the
// message escaped.
[[noreturn]] void wrong(std::string const& what, json const& value) {
  throw std::invalid_argument(what + ", not " + jsonText(value));
}

// The member `name` of the object `value`; throws when it has none.
json const& member(json const& value, char const* name) {
  auto const found = value.find(name);
  if (found == value.end())
    wrong(std::string("the member \"") + name + "\" is missing", value);
  return *found;
}

// Throws unless `value` is an object with no members other than `names`.
void requireMembers(json const& value, std::initializer_list<char const*> names,
                    char const* shape) {
  // This check must come first: the count below compares member names, which only an object has.
  if (!value.is_object())
    wrong(std::string("a ") + shape + " is an object", value);
  // Counts how many of `names` are present; any surplus in size() is a foreign member. {"levels",
  // "x"} read as a path gives 1 present against size 2 and throws. A missing name passes here,
  // which lets "rootText" be optional; member() catches the required ones.
  std::size_t present = 0;
  for (char const* name : names)
    present += value.contains(name) ? 1 : 0;
  if (present != value.size())
    wrong(std::string("a ") + shape + " has no other members than its own", value);
}

// The digit's value, 0 to 15, or -1. Uppercase is refused because textJson() writes lowercase
// only, so bytes have a single spelling.
int hexDigit(char digit) {
  if (digit >= '0' && digit <= '9')
    return digit - '0';
  if (digit >= 'a' && digit <= 'f')
    return digit - 'a' + 10;
  return -1;
}

// realJson() and nonFiniteReal() both pick from this table by position, so its order is part of
// what they agree on.
char const* const kNonFinite[] = {"inf", "-inf", "nan"};

json realJson(double real) {
  if (std::isnan(real))
    return kNonFinite[2];
  if (std::isinf(real))
    return real > 0 ? kNonFinite[0] : kNonFinite[1];
  return real;
}

// The JSON of one alternative of a parameter's value.
struct HeldJson : boost::static_visitor<json> {
  json operator()(Unset) const { return nullptr; }
  json operator()(double real) const { return realJson(real); }
  json operator()(int integer) const { return integer; }
  json operator()(bool logical) const { return logical; }
  json operator()(std::string const& text) const { return textJson(text); }
  json operator()(Expression const& expression) const {
    return {{"expression", textJson(expression.text)}};
  }
  json operator()(PlainText const& text) const { return {{"plainText", textJson(text.text)}}; }

  // Takes the parameter types that wrap a variant in `value` and visits that variant with this
  // same visitor, ending in one of the overloads above.
  template <class Parameter>
  json operator()(Parameter const& parameter) const {
    return boost::apply_visitor(*this, parameter.value);
  }

  template <class Element>
  json operator()(std::vector<Element> const& values) const {
    // Starting from an explicit array makes an empty list come out as []; a default json would
    // stay null, which the list readers refuse.
    json list = json::array();
    for (Element const& value : values)
      list.push_back((*this)(value));
    return list;
  }
  // The list types hold `values`, not `value`. Without these exact overloads they would match the
  // general template above, which would not compile for them.
  json operator()(RealTripletParameter const& list) const { return (*this)(list.values); }
  json operator()(RealListParameter const& list) const { return (*this)(list.values); }
  json operator()(IntegerListParameter const& list) const { return (*this)(list.values); }
  json operator()(LogicalListParameter const& list) const { return (*this)(list.values); }
  json operator()(StringListParameter const& list) const { return (*this)(list.values); }
};

// One JSON value of the tape, as readHeldValue() reads it.
struct JsonIn {
  // Only a reference is kept, so the JSON must outlive this object and the view that string()
  // returns.
  json const& value;

  bool isNull() const { return value.is_null(); }
  bool isNumber() const { return value.is_number(); }
  bool isBoolean() const { return value.is_boolean(); }
  bool isString() const { return value.is_string(); }
  bool isObject() const { return value.is_object(); }
  bool isArray() const { return value.is_array(); }
  double number() const { return value.get<double>(); }
  bool boolean() const { return value.get<bool>(); }
  std::string_view string() const { return value.get_ref<std::string const&>(); }
  std::size_t size() const { return value.size(); }
  // The library keeps parsed non-negative integers as unsigned and negative ones as signed, while
  // an int stored by HeldJson is signed even when positive. The two functions split these cases,
  // so each integer is found by exactly one of them. 2.0 is a floating number, found by neither,
  // so an integer parameter refuses it.
  std::optional<std::uint64_t> unsignedInteger() const {
    if (!value.is_number_unsigned())
      return std::nullopt;
    return value.get<std::uint64_t>();
  }
  std::optional<std::int64_t> signedInteger() const {
    if (!value.is_number_integer() || value.is_number_unsigned())
      return std::nullopt;
    return value.get<std::int64_t>();
  }
  template <class F>
  void forEachElement(F f) const {
    for (json const& item : value)
      f(JsonIn{item});
  }
  template <class F>
  auto withMember(std::size_t index, F f) const {
    // `value` must be an object with more than `index` members, since neither is checked here and
    // key() is valid for object members only.
    auto member = value.begin();
    std::advance(member, static_cast<std::ptrdiff_t>(index));
    return f(std::string_view(member.key()), JsonIn{*member});
  }
  // Going through textJson() first means that a name that is not UTF-8 would be shown as its
  // bytes, instead of making the dump throw.
  std::string quote(std::string_view text) const { return jsonText(textJson(std::string(text))); }
  [[noreturn]] void fail(std::string const& problem) const { throw std::invalid_argument(problem); }
  [[noreturn]] void wrongType(std::string const& expected) const {
    fail(wrongTypeProblem(expected, value.type_name()));
  }
};

template <class Element, class Read>
std::vector<Element> readList(json const& value, Read read) {
  if (!value.is_array())
    wrong("a list is an array", value);
  std::vector<Element> list;
  list.reserve(value.size());
  for (json const& element : value)
    list.push_back(read(element));
  return list;
}

}  // namespace

json textJson(std::string const& text) {
  if (isUtf8(text))
    return text;
  static char const kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * text.size());
  for (char const byte : text) {
    // The cast keeps a byte above 0x7F from being a negative index where char is signed. A lone
    // byte 0xE9 gives 0xE and 0x9, written "e9".
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 0xF];
  }
  return {{"bytes", hex}};
}

std::optional<std::string> textOfBytes(std::string_view hex) {
  if (hex.size() % 2 != 0)
    return std::nullopt;
  std::string text;
  text.reserve(hex.size() / 2);
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    int const high = hexDigit(hex[at]);
    int const low = hexDigit(hex[at + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    // For "e9", high is 14 and low is 9, so 14 << 4 | 9 gives 233, the byte 0xE9 again.
    text += static_cast<char>(high << 4 | low);
  }
  // "41" decodes to "A", which textJson() writes as a plain string, so the bytes form of it is
  // refused.
  if (isUtf8(text))
    return std::nullopt;
  return text;
}

std::string readText(json const& value) {
  return held_reading::text(JsonIn{value},
                            "a text: a string, or {\"bytes\": HEX} for one that is not UTF-8");
}

json textsJson(std::vector<std::string> const& texts) {
  json list = json::array();
  for (std::string const& text : texts)
    list.push_back(textJson(text));
  return list;
}

std::vector<std::string> readTexts(json const& value) {
  return readList<std::string>(value, readText);
}

std::string wrongTypeProblem(std::string const& expected, std::string_view found) {
  bool const article = found != "null";
  // Of the JSON type names only "array" and "object" start with a vowel, so two letters are
  // enough: "found an array", "found a number", and plain "found null".
  bool const vowel = !found.empty() && (found[0] == 'a' || found[0] == 'o');
  return "expected " + expected + ", found " + (article ? (vowel ? "an " : "a ") : "") +
         std::string(found);
}

// Matching is exact, so "Inf" or "+inf" is no real. Only the reader of reals asks this; a string
// parameter holding "inf" stays text.
std::optional<double> nonFiniteReal(std::string_view text) {
  if (text == kNonFinite[0])
    return std::numeric_limits<double>::infinity();
  if (text == kNonFinite[1])
    return -std::numeric_limits<double>::infinity();
  if (text == kNonFinite[2])
    return std::numeric_limits<double>::quiet_NaN();
  return std::nullopt;
}

json pathJson(ObjectPath const& path) {
  json levels = json::array();
  // textJson() gives a string or an object, never an array, so the braces make the array [FIRST,
  // SECOND] and are not taken for an object's name and value.
  for (ObjectPath::Level const& level : path.getLevels())
    levels.push_back({textJson(level.first), textJson(level.second)});
  json written = {{"levels", std::move(levels)}};
  if (!path.getRootText().empty())
    written["rootText"] = textJson(path.getRootText());
  return written;
}

ObjectPath readPath(json const& value) {
  // Tested ahead of requireMembers(), which would refuse a string as well but without naming the
  // older form.
  if (value.is_string())
    wrong("a path is {\"levels\", \"rootText\"}; a path as text is of a tape of version 1", value);
  requireMembers(value, {"levels", "rootText"}, "path");
  json const& levels = member(value, "levels");
  std::vector<ObjectPath::Level> read = readList<ObjectPath::Level>(levels, [](json const& level) {
    if (!level.is_array() || level.size() != 2)
      wrong("a level is an array of two texts", level);
    return ObjectPath::Level(readText(level[0]), readText(level[1]));
  });
  // An absent "rootText" reads as empty, matching what pathJson() leaves out. The contains() test
  // is needed because operator[] on a const json requires the key to exist.
  return ObjectPath(std::move(read), value.contains("rootText") ? readText(value["rootText"]) : "");
}

json parameterJson(ParameterPath const& parameter) {
  return {{"object", pathJson(parameter.getObjectPath())},
          {"parameter", textJson(parameter.getName())}};
}

ParameterPath readParameter(json const& value) {
  requireMembers(value, {"object", "parameter"}, "parameter");
  return ParameterPath(readPath(member(value, "object")), readText(member(value, "parameter")));
}

json nodeJson(NodeInfo const& node) {
  return {{"type", textJson(node.type())}, {"name", textJson(node.name())}};
}

NodeInfo readNode(json const& value) {
  requireMembers(value, {"type", "name"}, "node");
  return NodeInfo(readText(member(value, "type")), readText(member(value, "name")));
}

json heldJson(ParameterValue const& value) {
  return boost::apply_visitor(HeldJson(), value);
}

json valueJson(ParameterValue const& value) {
  return {{"kind", kindName(value)}, {"value", heldJson(value)}};
}

ParameterValue readHeld(std::string const& kind, json const& held) {
  std::optional<std::size_t> const which = kindIndex(kind);
  if (!which)
    wrong("a kind is one of the nine parameter kinds", kind);
  // The kind decides how the JSON is read: 1 becomes a real under a real kind and an integer under
  // an integer kind, and null is an unset value of either.
  return readHeldValue(*which, JsonIn{held});
}

ParameterValue readValue(json const& value) {
  requireMembers(value, {"kind", "value"}, "value");
  json const& kind = member(value, "kind");
  if (!kind.is_string())
    wrong("a kind is a string", kind);
  return readHeld(kind.get_ref<std::string const&>(), member(value, "value"));
}

json entryJson(ModelEntryT<ParameterValue> const& entry) {
  json parameters = json::array();
  for (auto const& parameter : entry.parameters) {
    json written = valueJson(parameter.second);
    // The name is added beside "kind" and "value", giving the three members that readEntry()
    // requires of each parameter.
    written["name"] = textJson(parameter.first);
    parameters.push_back(std::move(written));
  }
  return {{"path", pathJson(entry.path)}, {"parameters", std::move(parameters)}};
}

ModelEntryT<ParameterValue> readEntry(json const& value) {
  requireMembers(value, {"path", "parameters"}, "entry");
  ModelEntryT<ParameterValue> read{readPath(member(value, "path")), {}};
  json const& parameters = member(value, "parameters");
  if (!parameters.is_array())
    wrong("an entry's parameters are an array", parameters);
  for (json const& parameter : parameters) {
    requireMembers(parameter, {"name", "kind", "value"}, "parameter of an entry");
    json const& kind = member(parameter, "kind");
    if (!kind.is_string())
      wrong("a kind is a string", kind);
    std::string name = readText(member(parameter, "name"));
    // The value is read before the insertion is tried, so a bad value is reported ahead of a
    // repeated name. A repeated name throws instead of silently dropping one of the two values.
    if (!read.parameters
             .emplace(std::move(name),
                      readHeld(kind.get_ref<std::string const&>(), member(parameter, "value")))
             .second)
      wrong("each parameter of an entry has a name of its own", parameter);
  }
  return read;
}

json callbackJson(CallbackAgent const& callback) {
  json patterns = json::array();
  // Only the object patterns are taken from the aspect; readCallback() returns a plain record of
  // them, not a CallbackAgent.
  for (ObjectPath const& pattern : callback.callbackAspect().objectPatterns)
    patterns.push_back(pathJson(pattern));
  return {{"name", textJson(callback.name())},
          {"patterns", std::move(patterns)},
          {"types", textsJson(callback.types())}};
}

CallbackRecord readCallback(json const& value) {
  requireMembers(value, {"name", "patterns", "types"}, "callback");
  return {readText(member(value, "name")),
          readList<ObjectPath>(member(value, "patterns"), readPath),
          readTexts(member(value, "types"))};
}

std::string jsonText(json const& value, int indent) {
  // The last argument asks for ASCII output. By default dump() throws on a string that is not
  // valid UTF-8, which is why the writers above pass texts through textJson() first.
  return value.dump(indent, ' ', true);
}
