/*
 * Ties the keys of the command line to their field numbers, widths and letter case. One test looks
 * the keys up through TargetOfKey and KnownKeys, the other sends values through ParseSetting, and
 * both run over the same table, so a changed key or width has to be changed in the table too.
 */
#include "app/cli/field_keys.h"

#include <gtest/gtest.h>

#include "app/cli/setting.h"

namespace app {
namespace {

// The keys in the form's order with the widths of the file's fields and whether the field
// keeps small letters.
struct KeyCase {
  const char* key;
  int field;
  int width;
  bool keepsCase;
};
constexpr KeyCase kKeys[] = {
    {"name", 1, 40, true},          {"phone1", 2, 20, false}, {"baud1", 3, 6, false},
    {"phone2", 4, 20, false},       {"baud2", 5, 6, false},   {"phone3", 6, 20, false},
    {"baud3", 7, 6, false},         {"phone4", 8, 20, false}, {"baud4", 9, 6, false},
    {"graphics", 10, 1, false},     {"door", 11, 40, false},  {"language", 12, 3, false},
    {"rip-language", 13, 3, false}, {"script", 14, 8, false}, {"conference", 15, 5, false},
    {"lines", 16, 6, false},
};

TEST(FieldKeysTest, EveryKeyNamesItsFieldInTheFormsOrder) {
  std::string known;
  for (const KeyCase& c : kKeys) {
    EXPECT_EQ(TargetOfKey(c.key), KeyTarget::Field(c.field)) << c.key;
    // Builds the list in table order, so the comparison with KnownKeys fails for a moved key as
    // well as for a renamed one.
    known += std::string(c.key) + ", ";
  }
  EXPECT_EQ(TargetOfKey("flags"), KeyTarget::Flags());
  EXPECT_EQ(KnownKeys(), known + "flags");
  // A word that is no key gives the default KeyTarget. Keys match whole and by case, blanks are
  // not trimmed, and an underscore does not stand for the hyphen.
  for (const char* word : {"", "Name", "NAME", "name ", " name", "phone", "phone5", "baud0", "flag",
                           "rip_language", "field1", "1"})
    EXPECT_EQ(TargetOfKey(word), KeyTarget{}) << "[" << word << "]";
}

// What the entry screen and --set share: the field's width and which letters become capitals.
TEST(FieldKeysTest, SettingAFieldTakesItsWidthAndLetterCase) {
  for (const KeyCase& c : kKeys) {
    std::string error;
    // The longest value that fits: for baud1 six x are taken and stored as XXXXXX, and the seventh
    // below is refused.
    const std::string full(static_cast<size_t>(c.width), 'x');
    const std::optional<Setting> fits = ParseSetting(std::string(c.key) + "=" + full, error);
    ASSERT_TRUE(fits) << c.key << ": " << error;
    EXPECT_EQ(fits->target, KeyTarget::Field(c.field)) << c.key;
    EXPECT_EQ(fits->text, c.keepsCase ? full : std::string(full.size(), 'X')) << c.key;

    EXPECT_FALSE(ParseSetting(std::string(c.key) + "=" + full + "x", error)) << c.key;
    // The searched text stops at "character" because the word is singular for graphics, whose
    // width is 1.
    EXPECT_NE(error.find("holds " + std::to_string(c.width) + " character"), std::string::npos)
        << error;

    const std::optional<Setting> shorter = ParseSetting(std::string(c.key) + "=a", error);
    ASSERT_TRUE(shorter) << c.key;
    EXPECT_EQ(shorter->text.size(), static_cast<size_t>(c.width)) << "filled to the width";
  }
}

}  // namespace
}  // namespace app
