/*
 * Checks the text side of the flags list: cleaning a catalogue description, laying one item out as
 * a fixed-width line, and reading a whole catalogue from bytes. The reading tests go through the
 * other two steps as well, since each item that comes back is a finished line with its mark column
 * and padding. Items and their flag numbers sit in parallel vectors, and item numbers count from
 * 1. The expected values fix how damaged or irregular catalogues are read, not only well-formed
 * ones.
 */
#include "app/flag_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

const Text kMark(1, static_cast<char>(kCheckMark));

// Both patterns match in any letter case and wherever they stand, even back to back. Removing one
// leaves the blanks around it, so "Ask /Novice users" keeps two. Only the argument 2 is replaced:
// @ENTRY$(3) comes through as it is.
TEST(CleanDescription, RemovesNoviceAndNamesTheBoard) {
  const struct {
    Text in, out;
  } cases[] = {
      {"Ask /Novice users first", "Ask  users first"},
      {"/NOVICE/NOVICE x", " x"},
      {"Call @ENTRY$(2) daily", "Call your BBS daily"},
      {"call @entry$(2)", "call your BBS"},
      {"/novice@ENTRY$(2)", "your BBS"},
      {"@ENTRY$(3) stays", "@ENTRY$(3) stays"},
      {"Plain text", "Plain text"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanDescription(c.in), c.out) << c.in;
}

TEST(MakeFlagItem, LaysOutMarkAndDescriptionInEightyColumns) {
  const FlagItem plain = MakeFlagItem("Fast", false);
  // Three mark columns, four letters and 73 blanks make 80.
  EXPECT_EQ(plain, "   Fast" + Text(73, ' '));
  const FlagItem checked = MakeFlagItem("Ask /NOVICE users", true);
  // The description is cleaned before it is padded: "Ask  users" has 10 characters, so 3 + 10 + 67
  // = 80.
  EXPECT_EQ(checked, " " + kMark + " Ask  users" + Text(67, ' '));
  // Columns 4-80 hold 77 characters of the description.
  const Text longer(76, 'x');
  EXPECT_EQ(MakeFlagItem(longer + "yz", false), "   " + longer + "y");
}

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<Text> descriptions;
  std::vector<int> flagNumbers;
};

// Records are counted in items, not lines: four items each, of which the second is the flag number
// and the fourth the description. In the shifting case "Fast" closes record one, so "cheap", 2, 6,
// 0 form record two with flag 2 and description "0", and the lone "Next" is dropped.
TEST(ReadFlagCatalogue, FollowsTheItemRules) {
  const ReadCase cases[] = {
      {"one record per line",
       "Header\r\n1,1,0,First\r\n2,2,0,Second\r\n",
       {"First", "Second"},
       {1, 2}},
      {"one item per line",
       "Header\r\n1\r\n5\r\n0\r\nFive\r\n2\r\n7\r\n0\r\nSeven\r\n",
       {"Five", "Seven"},
       {5, 7}},
      {"blanks between numbers", "Header\r\n1 3   0 \"Three\"\r\n", {"Three"}, {3}},
      {"the header is a whole line", "1,2,3,Head\r\n1,9,0,Nine", {"Nine"}, {9}},
      {"quoted description keeps its comma",
       "H\r\n1,5,0,\"Fast, cheap\"\r\n2,6,0,Next\r\n",
       {"Fast, cheap", "Next"},
       {5, 6}},
      {"unquoted description ends at a comma and shifts the rest",
       "H\r\n1,5,0,Fast, cheap\r\n2,6,0,Next\r\n",
       {"Fast", "0"},
       {5, 2}},
      {"comma before a line end gives an empty item", "H\r\n1,5,\r\n0,Five\r\n", {"0"}, {5}},
      {"record cut short after its first item is dropped", "H\r\n1,5,0,Five\r\n2", {"Five"}, {5}},
      {"record cut short later is kept with blanks",
       "H\r\n1,5,0,Five\r\n2,6",
       {"Five", ""},
       {5, 6}},
      {"Ctrl-Z ends the catalogue",
       "H\r\n1,5,0,Five\r\n\x1a"
       "2,6,0,Six\r\n",
       {"Five"},
       {5}},
      {"several records on one line",
       "H\r\n1,1,0,A,2,2,0,B,3,3,0,C\r\n",
       {"A", "B", "C"},
       {1, 2, 3}},
      {"numbers outside 1-40 are kept",
       "H\r\n1,41,0,Big\r\n2,0,0,Zero\r\n3,-3,0,Neg\r\n",
       {"Big", "Zero", "Neg"},
       {41, 0, -3}},
      {"header only", "Header\r\n", {}, {}},
      {"empty file", "", {}, {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader reader = TextReader::FromBytes(c.bytes);
    // With no flag set, each line must begin with three blanks, which the loop below relies on.
    const FlagList list = ReadFlagCatalogue(reader, FlagSet{});
    EXPECT_EQ(list.flagNumbers, c.flagNumbers);
    std::vector<Text> descriptions;
    for (const FlagItem& item : list.items) {
      EXPECT_EQ(item.size(), static_cast<size_t>(kFlagItemWidth));
      EXPECT_EQ(item.substr(0, 3), "   ");
      descriptions.push_back(kit::TrimRight(item.substr(3)));
    }
    EXPECT_EQ(descriptions, c.descriptions);
  }
}

// A mark follows the flag number, not the position in the list: in the second case item 2 is
// checked because its number is 5. Numbers 41 and 0 count as not set.
TEST(ReadFlagCatalogue, MarksTheFlagsThatAreSet) {
  FlagSet flags;
  flags.Set(2);
  flags.Set(5);
  flags.Set(40);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<bool> checked;
  } cases[] = {
      {"numbered 1 to 5",
       "H\r\n1,1,0,a\r\n2,2,0,b\r\n3,3,0,c\r\n4,4,0,d\r\n5,5,0,e\r\n",
       {false, true, false, false, true}},
      {"other numbers",
       "H\r\n1,10,0,a\r\n2,5,0,b\r\n3,41,0,c\r\n4,2,0,d\r\n5,0,0,e\r\n6,40,0,f\r\n",
       {false, true, false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader reader = TextReader::FromBytes(c.bytes);
    const FlagList list = ReadFlagCatalogue(reader, flags);
    // Stops here on a wrong count, because the loop indexes the expected marks by the item number.
    ASSERT_EQ(list.Count(), static_cast<int>(c.checked.size()));
    for (int i = 1; i <= list.Count(); ++i) {
      EXPECT_EQ(list.Checked(i), c.checked[static_cast<size_t>(i - 1)]) << "item " << i;
      // The mark must be in the line itself, at column 2, and agree with Checked().
      EXPECT_EQ(kit::CharAt(list.items[static_cast<size_t>(i - 1)], 2),
                c.checked[static_cast<size_t>(i - 1)] ? kCheckMark : ' ');
    }
  }
}

}  // namespace
}  // namespace app
