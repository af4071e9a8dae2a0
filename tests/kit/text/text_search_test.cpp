#include "kit/text/text_search.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

using namespace std::string_literals;

TEST(FindText, FindsFirstCaseBlindMatchWithWildcard) {
  struct Case {
    int start;
    Text text, pattern;
    int expected;
  } cases[] = {
      {1, "Ask /Novice users", "/NOVICE", 5},
      {6, "Ask /Novice users", "/NOVICE", 0},
      {5, "Ask /Novice users", "/novice", 5},
      {1, "abc", "B?", 2},
      {2, "abc", "bcd", 0},  // does not fit
      {1, "abc", "abc", 1},  // fits exactly
      {1, "abc", "abcd", 0},
      {0, "abc", "a", 0},
      {-3, "abc", "a", 0},
      {4, "abc", "", 0},  // beyond the end
      {1, "", "", 0},     // empty text
      {2, "abc", "", 2},  // empty pattern
      {1, "abc", "???", 1},
      {1, "a?c", "x?", 0},  // "?" in the text is ordinary
      {1, "xa?c", "?C", 3},
      {1, "ab\0cd"s, "\0c"s, 3},  // NUL is ordinary
      {1, "\x8E", "\x84", 0},     // codes above 127 never fold
      {1, "\x84", "\x84", 1},
      {1, "[x", "{X", 0},  // [ and { are not a letter pair
      {1, "aaab", "aab", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindText(c.start, c.text, c.pattern), c.expected)
        << "FindText(" << c.start << ", '" << c.text << "', '" << c.pattern << "')";
}

TEST(ReplaceAll, ReplacesLeftToRightNeverRescanning) {
  struct Case {
    Text text, pattern, replacement, expected;
    bool changed;
  } cases[] = {
      {"Ask /Novice users first", "/NOVICE", "", "Ask  users first", true},
      {"/NOVICE/NOVICE x", "/NOVICE", "", " x", true},
      {"Call @entry$(2) daily", "@ENTRY$(2)", "your BBS", "Call your BBS daily", true},
      {"aXb", "x", "xx", "axxb", true},
      {"aaaa", "aa", "a", "aa", true},  // non-overlapping, result not rescanned
      {"abab", "a?", "<>", "<><>", true},
      {"tail x", "X", "yz", "tail yz", true},  // match at the very end
      {"nothing here", "zz", "y", "nothing here", false},
      {"", "a", "b", "", false},
      {"keep", "", "x", "keep", false},  // empty pattern changes nothing
  };
  for (const auto& c : cases) {
    Text t = c.text;
    EXPECT_EQ(ReplaceAll(t, c.pattern, c.replacement), c.changed) << "'" << c.text << "'";
    EXPECT_EQ(t, c.expected) << "'" << c.text << "' / '" << c.pattern << "'";
  }
}

}  // namespace
}  // namespace kit
