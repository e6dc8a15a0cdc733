#include "tools/scenario/TerminalEscape.h"

#include <cstddef>

namespace {

void appendHex(std::string& out, unsigned char byte) {
  static char const kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

bool inRange(std::string_view text, std::size_t i, unsigned char low, unsigned char high) {
  if (i >= text.size())
    return false;
  unsigned char const byte = static_cast<unsigned char>(text[i]);
  return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence of two or more bytes that starts
// at `i`, or 0. The ranges of the second byte are those of the UTF-8
// definition; they rule out overlong forms, surrogates and code points above
// U+10FFFF.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  unsigned char const lead = static_cast<unsigned char>(text[i]);
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (!inRange(text, i + 1, low, high))
    return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!inRange(text, i + k, 0x80, 0xBF))
      return 0;
  }
  return length;
}

// Whether `byte` is printable ASCII that passes unchanged.
bool passes(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '\\';
}

}  // namespace

std::string escapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The bytes up to the next one to look at closely, as one run.
    std::size_t run = i;
    while (run < text.size() && passes(static_cast<unsigned char>(text[run])))
      ++run;
    out.append(text.substr(i, run - i));
    i = run;
    if (i == text.size())
      break;
    unsigned char const byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      std::size_t const length = sequenceLength(text, i);
      if (length == 0) {
        appendHex(out, byte);
        ++i;
      } else if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
        // A C1 control (U+0080..U+009F): some terminals act on these too.
        appendHex(out, byte);
        appendHex(out, static_cast<unsigned char>(text[i + 1]));
        i += 2;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    if (byte == '\\')
      out += "\\\\";
    else if (byte == '\n')
      out += "\\n";
    else if (byte == '\t')
      out += "\\t";
    else if (byte == '\r')
      out += "\\r";
    else
      appendHex(out, byte);  // another C0 control byte, or DEL
    ++i;
  }
  return out;
}
