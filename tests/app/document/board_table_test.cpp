/*
 * Fills a BoardTable with records and reads them back by row and field, both counted from 1. One
 * test covers what is stored, the other the order after Sort and the lookup by source and name
 * together.
 */
#include "app/document/board_table.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

EntryRecord RecordNamed(const std::string& name, const std::string& door = "") {
  EntryRecord record;
  kit::SetFixed(record.Field(1), name);
  kit::SetFixed(record.Field(11), door);
  return record;
}

// What goes in comes out: the name, every field without its filling blanks (inner and leading
// blanks kept, a field filled to its last cell whole), the flags counted, the source.
TEST(BoardTable, GivesBackWhatWasAddedFieldByField) {
  BoardTable table;
  EntryRecord full;
  // Each field gets its own letter over its full width, field 1 all 'b', field 2 all 'c', so a
  // mixed-up or shortened field shows.
  for (int f = 1; f <= kFieldCount; ++f)
    full.Field(f) = Text(static_cast<size_t>(FieldWidth(f)), static_cast<char>('a' + f));
  FlagSet flags;
  for (int n : {1, 7, 40}) flags.Set(n);
  table.Add("FULL.DIR", 7, full, flags);
  // Sizes past narrow integers: a name of 300 does not fit a length of one byte, nor the source
  // 70000 below one of two bytes.
  table.Add(std::string(300, 'n'), 0, RecordNamed("  Two  words  ", "DOOR"), FlagSet());
  table.Add("", 70000, EntryRecord(), FlagSet());
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.Name(1), "FULL.DIR");
  for (int f = 1; f <= kFieldCount; ++f) EXPECT_EQ(table.Field(1, f), full.Field(f)) << f;
  EXPECT_EQ(table.FlagsOn(1), 3);
  EXPECT_EQ(table.Source(1), 7u);
  EXPECT_EQ(table.Name(2), std::string(300, 'n'));
  EXPECT_EQ(table.Field(2, 1), "  Two  words");
  EXPECT_EQ(table.Field(2, 2), "");
  EXPECT_EQ(table.Field(2, 11), "DOOR");
  EXPECT_EQ(table.FlagsOn(2), 0);
  EXPECT_EQ(table.Name(3), "");
  EXPECT_EQ(table.Source(3), 70000u);
  EXPECT_EQ(table.Field(3, 16), "");
}

TEST(BoardTable, SortsByTheOrderGivenThenBySourceAndFindsByBoth) {
  BoardTable table;
  table.Add("b", 1, RecordNamed("b1"), FlagSet());
  table.Add("a", 2, RecordNamed("a2"), FlagSet());
  table.Add("b", 0, RecordNamed("b0"), FlagSet());
  table.Add("c", 0, RecordNamed("c0"), FlagSet());
  // The order given sees names alone. The two "b" rows tie, and source 0 goes before source 1
  // although it was added later.
  table.Sort([](std::string_view x, std::string_view y) { return x > y; });  // backwards
  std::string order;
  for (int i = 1; i <= table.Count(); ++i) order += std::string(table.Field(i, 1)) + " ";
  EXPECT_EQ(order, "c0 b0 b1 a2 ");
  EXPECT_EQ(table.Find(1, "b"), 3);
  // Name "b" and source 2 both occur, but not in one row, so the answer is 0, which is no row
  // number.
  EXPECT_EQ(table.Find(2, "b"), 0);
  EXPECT_EQ(table.Find(0, "c"), 1);
}

}  // namespace
}  // namespace app
