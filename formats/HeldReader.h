#ifndef VORN_FORMATS_HELD_READER_H_
#define VORN_FORMATS_HELD_READER_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/static_visitor.hpp>

#include "formats/JsonShapes.h"
#include "formats/Kinds.h"

// The one reader of a parameter value's "value" (the shape heldJson()
// writes), over any JSON reader: the tape's JSON values and the scenario
// loader's tree both read values through readHeldValue(), so that one set
// of rules decides what a value may hold and each problem is worded once.
//
// `In` is one JSON value together with its place, with:
//   bool isNull(), isNumber(), isBoolean(), isString(), isObject(),
//        isArray() const;
//   double number() const;  bool boolean() const;
//   std::string_view string() const;
//   std::size_t size() const;              // of an object or an array
//   std::optional<std::uint64_t> unsignedInteger() const;  // a number
//   std::optional<std::int64_t> signedInteger() const;     //   written so
//   template <class F> void forEachElement(F f) const;     // f(In)
//   template <class F> auto withMember(std::size_t i, F f) const;
//                                          // f(std::string_view name, In)
//   std::string quote(std::string_view text) const;  // a text, fit to show
//   [[noreturn]] void fail(std::string const& problem) const;
//   [[noreturn]] void wrongType(std::string const& expected) const;
// where fail() and wrongType() throw, placing the problem at the value;
// wrongType() words it as wrongTypeProblem() does.

// "expected EXPECTED, found a TYPE", TYPE being the JSON type's name
// ("null", "boolean", "number", "string", "array", "object").
std::string wrongTypeProblem(std::string const& expected, std::string_view found);

namespace held_reading {

// A text: a string, or {"bytes": HEX} for one that is not UTF-8.
template <class In>
std::string text(In const& in, char const* expected) {
  if (in.isString())
    return std::string(in.string());
  if (in.isObject() && in.size() == 1) {
    std::optional<std::string> bytes =
        in.withMember(0, [](std::string_view name, In const& member) -> std::optional<std::string> {
          if (name != "bytes" || !member.isString())
            return std::nullopt;
          return textOfBytes(member.string());
        });
    if (bytes)
      return std::move(*bytes);
  }
  in.wrongType(expected);
}

// The text of a one-member object {"expression": TEXT}, or of
// {"plainText": TEXT} when `plainTextAllowed`; `isExpression` tells which.
template <class In>
std::string alternative(In const& in, bool plainTextAllowed, bool& isExpression,
                        std::string const& expected) {
  if (in.size() != 1)
    in.fail("expected " + expected + ", found an object with " + std::to_string(in.size()) +
            " members");
  return in.withMember(0, [&](std::string_view name, In const& member) {
    isExpression = name == "expression";
    if (!isExpression && !(plainTextAllowed && name == "plainText"))
      member.fail("expected " + expected + ", found the member " + in.quote(name));
    return text(member, "a string");
  });
}

template <class In>
RealParameter real(In const& in) {
  static std::string const expected =
      "a number, null, {\"expression\": TEXT} or {\"plainText\": TEXT}";
  if (in.isNull())
    return RealParameter(Unset{});
  if (in.isNumber())
    return RealParameter(in.number());
  if (in.isString()) {
    if (std::optional<double> const nonFinite = nonFiniteReal(in.string()))
      return RealParameter(*nonFinite);
  }
  if (!in.isObject())
    in.wrongType(expected);
  bool isExpression = false;
  std::string found = alternative(in, true, isExpression, expected);
  if (isExpression)
    return RealParameter(Expression{std::move(found)});
  return RealParameter(PlainText{std::move(found)});
}

template <class In>
IntegerParameter integer(In const& in) {
  static std::string const expected = "an integer, null or {\"expression\": TEXT}";
  if (in.isNull())
    return IntegerParameter(Unset{});
  if (std::optional<std::uint64_t> const number = in.unsignedInteger()) {
    if (*number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      in.fail("the integer " + std::to_string(*number) + " does not fit in 32 bits");
    return IntegerParameter(static_cast<int>(*number));
  }
  if (std::optional<std::int64_t> const number = in.signedInteger()) {
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
      in.fail("the integer " + std::to_string(*number) + " does not fit in 32 bits");
    return IntegerParameter(static_cast<int>(*number));
  }
  if (!in.isObject())
    in.wrongType(expected);
  bool isExpression = false;
  return IntegerParameter(Expression{alternative(in, false, isExpression, expected)});
}

template <class In>
LogicalParameter logical(In const& in) {
  static std::string const expected = "true, false, null or {\"expression\": TEXT}";
  if (in.isNull())
    return LogicalParameter(Unset{});
  if (in.isBoolean())
    return LogicalParameter(in.boolean());
  if (!in.isObject())
    in.wrongType(expected);
  bool isExpression = false;
  return LogicalParameter(Expression{alternative(in, false, isExpression, expected)});
}

template <class In>
StringParameter string(In const& in) {
  if (in.isNull())
    return StringParameter(Unset{});
  return StringParameter(text(in, "a string or null"));
}

template <class In, class List, class Read>
void readList(In const& in, List& list, Read read) {
  if (!in.isArray())
    in.wrongType("an array");
  list.values.reserve(in.size());
  in.forEachElement([&](In const& item) { list.values.push_back(read(item)); });
}

// Reads `in` into the kind that the visited value holds.
template <class In>
struct Into : boost::static_visitor<void> {
  explicit Into(In const& in) : in_(in) {}

  void operator()(RealParameter& value) const { value = real(in_); }
  void operator()(IntegerParameter& value) const { value = integer(in_); }
  void operator()(LogicalParameter& value) const { value = logical(in_); }
  void operator()(StringParameter& value) const { value = string(in_); }
  void operator()(RealTripletParameter& triplet) const {
    readList(in_, triplet, real<In>);
    if (triplet.values.size() != kRealTripletSize)
      in_.fail("a real triplet holds " + std::to_string(kRealTripletSize) + " values, found " +
               std::to_string(triplet.values.size()));
  }
  void operator()(RealListParameter& list) const { readList(in_, list, real<In>); }
  void operator()(IntegerListParameter& list) const { readList(in_, list, integer<In>); }
  void operator()(LogicalListParameter& list) const { readList(in_, list, logical<In>); }
  void operator()(StringListParameter& list) const { readList(in_, list, string<In>); }

 private:
  In const& in_;
};

}  // namespace held_reading

// The value of the kind at ParameterValue's index `which` that `in` holds.
// REQUIRES: which < kKindCount. Throws what `in` throws for a value that
// the kind cannot hold, and std::bad_alloc.
template <class In>
ParameterValue readHeldValue(std::size_t which, In const& in) {
  ParameterValue value = valueOfKind(which);
  boost::apply_visitor(held_reading::Into<In>(in), value);
  return value;
}

#endif  // VORN_FORMATS_HELD_READER_H_
