#include "app/cli/record_text.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(JsonNameTest, AFileNameIsAJsonStringOfItsCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"night.dir", "\"night.dir\""},
      {"dir/My BBS.DIR", "\"dir/My BBS.DIR\""},
      {"caf\xc3\xa9.dir", "\"caf\xc3\xa9.dir\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\n\x1b\x7f", "\"tab\\u0009here\\u000a\\u001b\\u007f\""},
      // A byte that is no UTF-8 cannot stand in a JSON string.
      {"x\xff.dir", "\"x\xef\xbf\xbd.dir\""},
      {"", "\"\""},
  };
  for (const auto& [name, json] : cases) EXPECT_EQ(JsonName(name), json) << name;
}

}  // namespace
}  // namespace app
