// escapeForTerminal(): what passes unchanged and how each kind of unsafe
// byte is written.
#include <string>

#include <gtest/gtest.h>

#include "tools/scenario/TerminalEscape.h"

namespace {

// Both members are std::string rather than char pointers, so that a text can hold a NUL byte.
struct EscapeCase {
  char const* name;
  std::string text;
  std::string escaped;
};

// Valid UTF-8 is not enough to pass: C2 9B encodes the control U+009B and is escaped, while C2 A0
// just above that range stays. In a malformed sequence each byte is escaped on its own, and
// reading resumes at the next valid one, so F0 9F C3 BC gives two escapes followed by the
// untouched C3 BC. The NUL case passes its length, since the text would otherwise end at the NUL.
// In new cases, a hex digit must not directly follow a \x escape, because C++ would read it as
// part of the escape.
EscapeCase const kCases[] = {
    {"empty", "", ""},
    {"plain ASCII", "/Plant:p1/Pump:main#speed", "/Plant:p1/Pump:main#speed"},
    {"backslash", "a\\b", "a\\\\b"},
    {"newline, tab, carriage return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
    {"NUL in the middle", std::string("a\0b", 3), "a\\x00b"},
    {"escape sequence", "\x1b[31mred", "\\x1b[31mred"},
    {"other C0 controls and DEL", "\x01\x07\x08\x0b\x0c\x1f\x7f",
     "\\x01\\x07\\x08\\x0b\\x0c\\x1f\\x7f"},
    {"space and tilde stay", " ~", " ~"},
    {"two-byte UTF-8", "gr\xc3\xbc\xc3\x9f", "gr\xc3\xbc\xc3\x9f"},
    {"three-byte UTF-8", "\xe2\x82\xac \xef\xbf\xbd", "\xe2\x82\xac \xef\xbf\xbd"},
    {"four-byte UTF-8 up to U+10FFFF", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf",
     "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
    {"smallest code points of each length", "\xc2\xa0\xe0\xa0\x80\xf0\x90\x80\x80",
     "\xc2\xa0\xe0\xa0\x80\xf0\x90\x80\x80"},
    {"C1 controls", "\xc2\x80\xc2\x9b", "\\xc2\\x80\\xc2\\x9b"},
    {"stray continuation byte", "a\x80z", "a\\x80z"},
    {"byte that never starts UTF-8", "\xff\xfe\xc0\xc1\xf5", "\\xff\\xfe\\xc0\\xc1\\xf5"},
    {"overlong two-byte form", "\xc0\xaf", "\\xc0\\xaf"},
    {"overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"overlong four-byte form", "\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"last code point before the surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"truncated at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
    {"truncated before ASCII", "\xe2\x82z", "\\xe2\\x82z"},
    {"truncated before a valid sequence", "\xf0\x9f\xc3\xbc", "\\xf0\\x9f\xc3\xbc"},
    {"continuation replaced by a control", "\xc3\n", "\\xc3\\n"},
};

TEST(TerminalEscapeTest, EscapesEveryUnsafeByteAndKeepsValidText) {
  for (EscapeCase const& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(escapeForTerminal(c.text), c.escaped);
  }
}

}  // namespace
