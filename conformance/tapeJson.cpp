/*
 * Builds JSON by plain string concatenation and keeps nothing between calls. Text taken from the
 * model goes through jsonString(), which checks every byte above ASCII as UTF-8; the object and
 * array texts are put together from its results. A parameter's value is written by ValueText, a
 * visitor that calls itself on nested variants and list elements until it reaches an alternative
 * it can write directly.
 */
#include "conformance/tapeJson.h"

#include <cmath>
#include <cstdio>

#include <boost/variant.hpp>

#include "host/CallbackAgent.h"

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t utf8Length(std::string const& text, std::size_t at) {
  // Plain char may be signed, and then no byte above 0x7F would match the ranges below.
  auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char const lead = byte(at);
  std::size_t length = 0;
  unsigned minimum = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads length - 1 bytes past the lead; a sequence cut off by
  // the end of the text is invalid.
  if (at + length > text.size())
    return 0;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9
  // the code starts as 0x03, and the loop makes it (0x03 << 6) | 0x29 = 0xE9.
  unsigned code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  bool const surrogate = code >= 0xD800 && code <= 0xDFFF;
  // A code below the minimum is an overlong form: E0 80 80 decodes to 0, which is under 0x800.
  return code < minimum || code > 0x10FFFF || surrogate ? 0 : length;
}

std::string jsonReal(double real) {
  if (std::isnan(real))
    return "\"nan\"";
  if (std::isinf(real))
    return real > 0 ? "\"inf\"" : "\"-inf\"";
  char text[32];
  // 17 significant digits let a double be read back exactly, so 0.1 is written as
  // 0.10000000000000001. The longest result has 24 characters and fits the buffer.
  std::snprintf(text, sizeof text, "%.17g", real);
  return text;
}

// The JSON text of one alternative of a parameter's value.
struct ValueText : boost::static_visitor<std::string> {
  std::string operator()(Unset) const { return "null"; }
  std::string operator()(double real) const { return jsonReal(real); }
  std::string operator()(int integer) const { return std::to_string(integer); }
  std::string operator()(bool logical) const { return logical ? "true" : "false"; }
  std::string operator()(std::string const& text) const { return jsonString(text); }
  std::string operator()(Expression const& expression) const {
    return "{\"expression\":" + jsonString(expression.text) + "}";
  }
  std::string operator()(PlainText const& text) const {
    return "{\"plainText\":" + jsonString(text.text) + "}";
  }

  // Catches the parameter types that hold a variant in `value` and visits that variant with this
  // same visitor. The list types need their own overloads below, since they keep `values` instead;
  // a non-template overload wins over this one.
  template <class Parameter>
  std::string operator()(Parameter const& parameter) const {
    return boost::apply_visitor(*this, parameter.value);
  }

  template <class Element>
  std::string operator()(std::vector<Element> const& values) const {
    return jsonArray(values, [this](Element const& value) { return (*this)(value); });
  }
  std::string operator()(RealTripletParameter const& list) const { return (*this)(list.values); }
  std::string operator()(RealListParameter const& list) const { return (*this)(list.values); }
  std::string operator()(IntegerListParameter const& list) const { return (*this)(list.values); }
  std::string operator()(LogicalListParameter const& list) const { return (*this)(list.values); }
  std::string operator()(StringListParameter const& list) const { return (*this)(list.values); }
};

}  // namespace

char const* kindName(ParameterValue const& value) {
  // At the indexes of ParameterValue's alternatives.
  static char const* const kinds[] = {"Real",        "Integer",     "Logical",
                                      "String",      "RealTriplet", "RealList",
                                      "IntegerList", "LogicalList", "StringList"};
  // which() counts alternatives from zero, so reordering the variant without reordering the table
  // would compile and give wrong names.
  return kinds[value.which()];
}

std::string jsonString(std::string const& text) {
  std::string json = "\"";
  for (std::size_t at = 0; at < text.size();) {
    unsigned char const byte = static_cast<unsigned char>(text[at]);
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else if (byte < 0x80) {
      json += static_cast<char>(byte);
    } else if (std::size_t const length = utf8Length(text, at)) {
      // A valid sequence is copied whole, and `continue` skips the single-byte step at the end of
      // the loop.
      json.append(text, at, length);
      at += length;
      continue;
    } else {
      // U+FFFD in UTF-8. Only one byte is consumed, so the next one is judged afresh: FF followed
      // by A gives U+FFFD and then A.
      json += "\xEF\xBF\xBD";
    }
    ++at;
  }
  return json + "\"";
}

std::string jsonPath(ObjectPath const& path) {
  return jsonString(path.str().empty() ? kRootPathText : path.str());
}

std::string jsonParameter(ParameterPath const& parameter) {
  return "{\"object\":" + jsonPath(parameter.getObjectPath()) +
         ",\"parameter\":" + jsonString(parameter.getName()) + "}";
}

std::string jsonNode(NodeInfo const& node) {
  return "{\"type\":" + jsonString(node.type()) + ",\"name\":" + jsonString(node.name()) + "}";
}

std::string jsonStrings(std::vector<std::string> const& texts) {
  return jsonArray(texts, jsonString);
}

std::string jsonValue(ParameterValue const& value) {
  return "{\"kind\":\"" + std::string(kindName(value)) +
         "\",\"value\":" + boost::apply_visitor(ValueText(), value) + "}";
}

std::string jsonEntry(ModelEntryT<ParameterValue> const& entry) {
  std::string parameters = "{";
  for (auto const& parameter : entry.parameters) {
    // A size above 1 means something already follows the opening brace, so a comma is due.
    parameters += (parameters.size() > 1 ? "," : "") + jsonString(parameter.first) + ":" +
                  jsonValue(parameter.second);
  }
  return "{\"path\":" + jsonPath(entry.path) + ",\"parameters\":" + parameters + "}}";
}

std::string jsonCallback(CallbackAgent const& callback) {
  return "{\"name\":" + jsonString(callback.name()) +
         ",\"patterns\":" + jsonArray(callback.callbackAspect().objectPatterns, jsonPath) +
         ",\"types\":" + jsonStrings(callback.types()) + "}";
}
