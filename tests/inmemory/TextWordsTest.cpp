#include "inmemory/TextWords.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Texts of every length up to three words, compared with themselves, with a
// copy elsewhere in memory and with every copy that differs in one byte:
// the words and the tail's overlapping loads must see every byte.
TEST(TextWordsTest, TextsAreTheSameExactlyWhenEveryByteIs) {
  for (std::size_t size = 0; size <= 24; ++size) {
    SCOPED_TRACE(size);
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
      text += static_cast<char>('a' + i);
    std::string const copy = " " + text;
    EXPECT_TRUE(textWords::sameBytes(text.data(), copy.data() + 1, size));
    for (std::size_t at = 0; at < size; ++at) {
      SCOPED_TRACE(at);
      for (char other : {'\0', 'Z', static_cast<char>(0xff)}) {
        std::string changed = text;
        changed[at] = other;
        EXPECT_FALSE(textWords::sameBytes(text.data(), changed.data(), size));
        EXPECT_FALSE(textWords::sameBytes(changed.data(), text.data(), size));
      }
    }
  }
}

}  // namespace
