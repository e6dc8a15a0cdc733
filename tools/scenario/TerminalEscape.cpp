#include "tools/scenario/TerminalEscape.h"

#include <cstddef>

#include "formats/Utf8.h"

namespace {

void appendHex(std::string& out, unsigned char byte) {
  static char const kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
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
      std::size_t const length = utf8SequenceLength(text, i);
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
