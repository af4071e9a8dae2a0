/*
 * Matches a key word against the field table and lists the known words, the flags key coming after
 * the fields in both.
 */
#include "app/cli/field_keys.h"

#include "app/document/field_table.h"

namespace app {

KeyTarget TargetOfKey(std::string_view key) {
  for (int f = 1; f <= kFieldCount; ++f)
    if (key == FieldSpecOf(f).key) return KeyTarget::Field(f);
  return key == kFlagsKey ? KeyTarget::Flags() : KeyTarget{};
}

std::string KnownKeys() {
  std::string keys;
  for (int f = 1; f <= kFieldCount; ++f) (keys += FieldSpecOf(f).key) += ", ";
  return keys + kFlagsKey;
}

}  // namespace app
