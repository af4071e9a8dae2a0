/*
 * Feeds catalogues to ReadFlagCatalogue as bytes in memory and checks the records that come out,
 * then lets LoadFlagCatalogue choose among real files. After a header line, the text is a run of
 * items taken four at a time: the second is the flag number and the fourth the description.
 * Descriptions are cleaned of two patterns and cut to 77 characters. The tests go from the
 * cleaning to the item rules, the width and the choice of file.
 */
#include "app/formats/catalogue_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/text/text_search.h"
#include "support/temp_dir.h"

namespace app {
namespace {

// The description of a catalogue of one record that gives it as its last item.
Text ReadDescription(const Text& description) {
  // The description goes in unquoted, so the texts passed here must hold no comma, which would end
  // the item early.
  TextReader reader = TextReader::FromBytes("Header\r\n1,1,0," + description + "\r\n");
  const FlagCatalogue catalogue = ReadFlagCatalogue(reader);
  return catalogue.Count() == 1 ? Text(catalogue.Description(1)) : "(no record)";
}

// Both patterns match in either case, and the blanks around a removed one stay, which leaves two
// in "Ask  users first".
TEST(CatalogueDescription, RemovesNoviceAndNamesTheBoard) {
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
  for (const auto& c : cases) EXPECT_EQ(ReadDescription(c.in), c.out) << c.in;
}

// Cleaned as the characters pass, a description comes out as the two replacements made one
// after the other on the whole text; texts of the patterns' characters try every overlap.
TEST(CatalogueDescription, IsTheTwoReplacementsInTurn) {
  // Both cases of the letters, and no comma, quote or blank, so each text stays one item.
  const std::string alphabet = "/NOVICEnovice@ENTRY$(2)x";
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::uint32_t seed = 1;
  for (int round = 0; round < 20000; ++round) {
    Text in;
    // At most 39 characters, well below the shown width, so cutting never blurs the comparison.
    for (int n = static_cast<int>(seed % 40); n > 0; --n) {
      // The unsigned product wraps by rule. The character is picked from the upper bits, because
      // the low bits of such a generator repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      in += alphabet[(seed >> 16) % alphabet.size()];
    }
    Text want = in;
    // The order matters: "@ENT/NOVICERY$(2)" becomes "@ENTRY$(2)" by the removal, and then "your
    // BBS".
    kit::ReplaceAll(want, "/NOVICE", "");
    kit::ReplaceAll(want, "@ENTRY$(2)", "your BBS");
    ASSERT_EQ(ReadDescription(in), want) << in;
  }
}

// The two lists run in parallel, one entry for each record expected.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<Text> descriptions;
  std::vector<int> flagNumbers;
};

TEST(ReadFlagCatalogue, FollowsTheItemRules) {
  // Items are counted without regard to lines. In "1,5,0,Fast, cheap" the first record is 1, 5, 0,
  // Fast; the next takes cheap, 2, 6, 0, so its number is 2 and its description "0", and the lone
  // Next is dropped. The literal with \x1a is split because the escape would otherwise take in the
  // digit 2 after it.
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
      {"lines ended by LF alone",
       "Header\n1,1,0,First\n2,2,0,Second\n",
       {"First", "Second"},
       {1, 2}},
      {"an LF is text in a catalogue that holds a CR", "Header\n1,1,0,First\r\n", {}, {}},
      {"header only", "Header\r\n", {}, {}},
      {"empty file", "", {}, {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader reader = TextReader::FromBytes(c.bytes);
    const FlagCatalogue catalogue = ReadFlagCatalogue(reader);
    std::vector<int> numbers;
    std::vector<Text> descriptions;
    for (int i = 1; i <= catalogue.Count(); ++i) {
      numbers.push_back(catalogue.Item(i).number);
      descriptions.emplace_back(catalogue.Description(i));
    }
    EXPECT_EQ(numbers, c.flagNumbers);
    EXPECT_EQ(descriptions, c.descriptions);
  }
}

TEST(ReadFlagCatalogue, KeepsCleanedDescriptionsUpToTheShownWidth) {
  // With "yz" added this makes 78 characters: the y is the 77th and stays, the z is cut.
  const Text longer(76, 'x');
  TextReader reader =
      TextReader::FromBytes("H\r\n1,1,0,\"Ask /NOVICE users\"\r\n2,2,0," + longer + "yz\r\n");
  const FlagCatalogue catalogue = ReadFlagCatalogue(reader);
  ASSERT_EQ(catalogue.Count(), 2);
  EXPECT_EQ(catalogue.Description(1), "Ask  users");
  EXPECT_EQ(catalogue.Description(2), longer + "y");
}

// A description far longer than a line shows is cleaned as it is read and no more of it kept:
// what the removals pull into view still shows, and the next record reads as usual.
TEST(ReadFlagCatalogue, ReadsPastALongDescriptionUnheld) {
  // 700000 characters that all vanish, so the width must be counted on the cleaned text and not on
  // what was read.
  const std::string novices = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "/novice";
    return s;
  }();
  // Each expected text that is cut has 77 characters: 73 and "your", or "Start" and 72.
  const struct {
    const char* what;
    std::string description;
    Text shown;
  } cases[] = {
      {"removals before the text", "\"" + novices + "Real\"", "Real"},
      {"a replacement cut at the width", Text(73, 'x') + "@ENTRY$(2)" + Text(300000, 'y'),
       Text(73, 'x') + "your"},
      {"a long tail", "Start" + Text(300000, 'z'), "Start" + Text(72, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The second record shows that the whole long item was consumed: a rest left unread would
    // shift the items after it.
    TextReader reader = TextReader::FromBytes("H\r\n1,1,0," + c.description + "\r\n2,2,0,Next\r\n");
    const FlagCatalogue catalogue = ReadFlagCatalogue(reader);
    ASSERT_EQ(catalogue.Count(), 2);
    EXPECT_EQ(catalogue.Description(1), c.shown);
    EXPECT_EQ(catalogue.Description(2), "Next");
  }
}

// Places that hold nothing readable as a catalogue are passed over, never opened in a way that
// could block; the first regular file is read and the rest are not looked at.
TEST(LoadFlagCatalogue, TheFirstRegularFileOfThePlacesIsRead) {
  const test_support::TempDir dir;
  const std::string a = dir.Path("a"), b = dir.Path("b");
  // Both files are valid and differ in number and text, so the result tells which one was read.
  test_support::WriteFile(a, "H\r\n1,3,0,From a\r\n");
  test_support::WriteFile(b, "H\r\n1,4,0,From b\r\n");
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.Path("subdir").c_str(), 0755), 0);
  // The link leads to a device that never ends; the type that counts is that of the target, not of
  // the link.
  ASSERT_EQ(symlink("/dev/zero", dir.Path("zero").c_str()), 0);
  const std::vector<std::string> passedOver = {dir.Path("missing"), dir.Path("fifo"),
                                               dir.Path("subdir"), dir.Path("zero"), "/dev/null"};
  std::vector<std::string> places = passedOver;
  // The usable files come last, so every unusable place has to be passed before "a" is reached,
  // and "b" must not replace or add to it.
  places.insert(places.end(), {a, b});
  const FlagCatalogue catalogue = LoadFlagCatalogue(places);
  ASSERT_EQ(catalogue.Count(), 1);
  EXPECT_EQ(catalogue.Description(1), "From a");
  EXPECT_EQ(catalogue.Item(1).number, 3);
  // With no regular file among the places, or no places at all, the result is an empty catalogue.
  EXPECT_TRUE(LoadFlagCatalogue(passedOver).Empty());
  EXPECT_TRUE(LoadFlagCatalogue({}).Empty());
}

}  // namespace
}  // namespace app
