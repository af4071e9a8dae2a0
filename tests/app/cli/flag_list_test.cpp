/*
 * Exercises the lists that replace or change a set of flags numbered 1 to 40. ParseFlagList turns
 * a string into a FlagChange or an error, ApplyFlagChange works that change into a FlagSet in
 * place, and FlagListText writes a set as ascending numbers. The first test compares sets by that
 * text.
 */
#include "app/cli/flag_list.h"

#include <gtest/gtest.h>

namespace app {
namespace {

FlagSet Flags(std::initializer_list<int> numbers) {
  FlagSet flags;
  for (const int n : numbers) flags.Set(n);
  return flags;
}

TEST(FlagListTest, AnUnsignedListIsTheWholeSetASignedOneChangesIt) {
  const FlagSet file = Flags({3, 5, 40});
  const struct Case {
    const char* list;
    FlagSet result;
  } cases[] = {
      {"", Flags({})},
      {"7", Flags({7})},
      {"1,40,7,7", Flags({1, 7, 40})},
      {"05", Flags({5})},
      {"+7", Flags({3, 5, 7, 40})},
      {"-3", Flags({5, 40})},
      {"+7,-3", Flags({5, 7, 40})},
      {"-40,-1,+5", Flags({3, 5})},
      {"+9,-9", Flags({3, 5, 40})},  // in order: the last item wins
      {"-9,+9", Flags({3, 5, 9, 40})},
  };
  // The cases all start from a new copy of 3, 5, 40. "-40,-1,+5" removes 40, finds 1 already clear
  // and 5 already set, and leaves 3,5. An empty list counts as unsigned, so it clears the set.
  for (const Case& c : cases) {
    std::string error;
    const std::optional<FlagChange> change = ParseFlagList(c.list, error);
    ASSERT_TRUE(change) << c.list << ": " << error;
    FlagSet flags = file;
    ApplyFlagChange(*change, flags);
    EXPECT_EQ(FlagListText(flags), FlagListText(c.result)) << c.list;
  }
}

TEST(FlagListTest, RefusesBadNumbersAndMixedItems) {
  // Length counts as well as value: "05" is taken above, but "005" is refused. An empty item
  // beside a comma is a fault although a wholly empty list is not.
  const std::pair<const char*, const char*> cases[] = {
      {"0", "\"0\" is not a flag number 1-40"},     {"41", "\"41\" is not a flag number 1-40"},
      {"+41", "\"+41\" is not a flag number 1-40"}, {"100", "\"100\" is not a flag number 1-40"},
      {"005", "\"005\" is not a flag number 1-40"}, {"1,,2", "\"\" is not a flag number 1-40"},
      {"1,", "\"\" is not a flag number 1-40"},     {",1", "\"\" is not a flag number 1-40"},
      {"+", "\"+\" is not a flag number 1-40"},     {"1 2", "\"1 2\" is not a flag number 1-40"},
      {" 1", "\" 1\" is not a flag number 1-40"},   {"x", "\"x\" is not a flag number 1-40"},
      {"&H5", "\"&H5\" is not a flag number 1-40"}, {"1,+2", "signed and unsigned items mixed"},
      {"+1,2", "signed and unsigned items mixed"},  {"-1,2,3", "signed and unsigned items mixed"},
  };
  for (const auto& [list, why] : cases) {
    std::string error;
    EXPECT_FALSE(ParseFlagList(list, error)) << list;
    EXPECT_EQ(error.rfind(why, 0), 0u) << list << ": " << error;
  }
}

TEST(FlagListTest, TextListsTheSetFlagsAscending) {
  EXPECT_EQ(FlagListText(Flags({})), "");
  EXPECT_EQ(FlagListText(Flags({40, 1, 17})), "1,17,40");
}

}  // namespace
}  // namespace app
