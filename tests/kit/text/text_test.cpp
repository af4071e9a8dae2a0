/*
 * Checks the helpers for fixed-width and ASCII text: filling a field, trimming its tail,
 * shortening a string in the middle, reading hex digits and folding case. The string tests run
 * tables of inputs with their results written out. Several rows hold a NUL, so lengths must come
 * from the string and not from a terminator.
 */
#include "kit/text/text.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

using namespace std::string_literals;

TEST(SetFixed, CutsOrFillsKeepingLength) {
  struct Case {
    Text destination, source, expected;
  } cases[] = {
      {"xxxxx", "ab", "ab   "}, {"xxxxx", "abcdefgh", "abcde"}, {"xxx", "", "   "},
      {"", "abc", ""},          {"xxxx", "a\0b"s, "a\0b "s},
  };
  // The rows are not const here because SetFixed writes into the destination.
  for (auto& c : cases) {
    SetFixed(c.destination, c.source);
    EXPECT_EQ(c.destination, c.expected) << "source " << c.source;
  }
}

// Spaces and NULs go in any mixture, but only from the end; leading ones, inner ones and a tab
// stay.
TEST(TrimRight, RemovesTrailingSpacesAndNulsOnly) {
  struct Case {
    Text text, expected;
  } cases[] = {
      {"abc  ", "abc"},
      {"abc \0 \0"s, "abc"},
      {"  a b  ", "  a b"},
      {"a\0b\0"s, "a\0b"s},
      {"a\t", "a\t"},
      {" \0 "s, ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimRight(c.text), c.expected);
}

TEST(ShortenMiddle, KeepsBothEndsAroundThreeDotsInExactlyTheWidth) {
  // The dots take three cells and the ends share the rest, the start getting the odd one: width 8
  // leaves 5, so abc and ij.
  struct Case {
    Text text;
    size_t width;
    Text shown;
  } cases[] = {
      {"board.dir", 9, "board.dir"},  // fits exactly
      {"board.dir", 40, "board.dir"},
      {"", 0, ""},
      {"abcdefghij", 9, "abc...hij"},  // the ends equal
      {"abcdefghij", 8, "abc...ij"},   // the start one longer
      {"abcdefghij", 4, "a..."},
      {"abcdefghij", 3, "..."},
      {"abcdefghij", 2, ".."},  // no room even for the dots: as many as fit
      {Text("a\0b\0cdefgh", 10), 6, Text("a\0...h", 6)},  // NUL is a character
  };
  for (const Case& c : cases) {
    const Text shown = ShortenMiddle(c.text, c.width);
    EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
    EXPECT_LE(shown.size(), c.width);
  }
}

TEST(HexDigitValue, DigitsInEitherCaseAndNothingElse) {
  const std::string digits = "0123456789abcdef";
  for (int v = 0; v < 16; ++v) {
    EXPECT_EQ(HexDigitValue(digits[static_cast<size_t>(v)]), v);
    EXPECT_EQ(HexDigitValue(static_cast<char>(
                  UpperAscii(static_cast<unsigned char>(digits[static_cast<size_t>(v)])))),
              v);
  }
  // These include the neighbours of the digit and letter ranges, and \xB0, which is '0' with the
  // top bit set.
  for (const char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xB0'})
    EXPECT_EQ(HexDigitValue(c), -1) << c;
}

TEST(UpperAscii, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii('a'), 'A');
  EXPECT_EQ(UpperAscii('z'), 'Z');
  EXPECT_EQ(UpperAscii('{'), '{');
  EXPECT_EQ(UpperAscii('`'), '`');
  EXPECT_EQ(UpperAscii(132), 132);
}

}  // namespace
}  // namespace kit
