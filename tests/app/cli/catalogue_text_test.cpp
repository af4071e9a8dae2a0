/*
 * Checks the plain and the JSON report that ShowCatalogue gives on a flags catalogue, using files
 * in a temporary folder. Both tests call it twice with the same list of places, first with false
 * for lines and then with true for JSON, and compare the whole output. The status is 0 when a
 * catalogue was found and 1 when none was.
 */
#include "app/cli/catalogue_text.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::TempDir;
using test_support::WriteFile;

class CatalogueTextTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // The first place holds nothing; the second the catalogue.
  const std::vector<std::string> places_ = {dir_.Path("none/BBSFLAGS"), dir_.Path("BBSFLAGS")};
};

TEST_F(CatalogueTextTest, ListsThePathThenEachFlagAsTheFlagsScreenShowsIt) {
  // A PC letter (130, é), a control code, and the words the screen cleans out.
  WriteFile(places_[1],
            "Header\r\n1,7,0,Open all night\r\n2,3,0,\"Caf\x82 \x1b[2J\"\r\n"
            "3,12,0,Ask @ENTRY$(2)/NOVICE\r\n");
  // Nothing exists at places_[0], so the path in the output shows that the search goes on past a
  // missing file. The number shown is the second value of a catalogue line, so "2,3,0," gives flag
  // 3, and the flags keep the file's order: 7, 3, 12.
  const ActionOutcome lines = ShowCatalogue(places_, false);
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines.output,
            places_[1] + "\n7\tOpen all night\n3\tCaf\xc3\xa9 \\x1b[2J\n12\tAsk your BBS\n");
  const ActionOutcome json = ShowCatalogue(places_, true);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.output,
            "{\"catalogue\": \"" + places_[1] +
                "\", \"flags\": [{\"number\": 7, \"description\": \"Open all night\"}, "
                "{\"number\": 3, \"description\": \"Caf\xc3\xa9 \\u001b[2J\"}, "
                "{\"number\": 12, \"description\": \"Ask your BBS\"}]}\n");
}

TEST_F(CatalogueTextTest, NoneFoundSaysWhereItWasLookedFor) {
  const ActionOutcome lines = ShowCatalogue(places_, false);
  EXPECT_EQ(lines.status, 1);
  EXPECT_EQ(lines.output,
            "no catalogue found; looked for " + places_[0] + ", " + places_[1] + "\n");
  const ActionOutcome json = ShowCatalogue(places_, true);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.output, "{\"catalogue\": null, \"looked-in\": [\"" + places_[0] + "\", \"" +
                             places_[1] + "\"], \"flags\": []}\n");
}

}  // namespace
}  // namespace app
