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
  for (auto& c : cases) {
    SetFixed(c.destination, c.source);
    EXPECT_EQ(c.destination, c.expected) << "source " << c.source;
  }
}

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

TEST(CharAt, GivesUnsignedCodeOrMinusOne) {
  const Text t = "A\0\xFB"s;
  struct Case {
    int n, expected;
  } cases[] = {{1, 65}, {2, 0}, {3, 251}, {0, -1}, {4, -1}, {-5, -1}};
  for (const auto& c : cases) EXPECT_EQ(CharAt(t, c.n), c.expected) << "n " << c.n;
  EXPECT_EQ(CharAt("", 1), -1);
}

TEST(OverwriteAt, CopiesSmallestOfCountSourceAndRoom) {
  struct Case {
    int start, count;
    Text source, expected;
  } cases[] = {
      {2, 3, "XYZW", "aXYZe"},                                                // count limits
      {2, 9, "XY", "aXYde"},                                                  // source limits
      {4, 9, "XYZ", "abcXY"},                                                 // room limits
      {5, 1, "XY", "abcdX"},   {1, 0, "XY", "abcde"}, {0, 2, "XY", "abcde"},  // start below 1
      {6, 2, "XY", "abcde"},  // start beyond the end
      {-1, 5, "XYZ", "abcde"},
  };
  for (const auto& c : cases) {
    Text d = "abcde";
    OverwriteAt(d, c.start, c.count, c.source);
    EXPECT_EQ(d, c.expected) << "start " << c.start << " count " << c.count;
  }
}

TEST(ShortenMiddle, KeepsBothEndsAroundThreeDotsInExactlyTheWidth) {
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

TEST(UpperAscii, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii('a'), 'A');
  EXPECT_EQ(UpperAscii('z'), 'Z');
  EXPECT_EQ(UpperAscii('{'), '{');
  EXPECT_EQ(UpperAscii('`'), '`');
  EXPECT_EQ(UpperAscii(132), 132);
}

}  // namespace
}  // namespace kit
