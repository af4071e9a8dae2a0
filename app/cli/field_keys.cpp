#include "app/cli/field_keys.h"

#include "app/document/field_table.h"

namespace app {

int FieldForKey(std::string_view key) {
  for (int f = 1; f <= kFieldCount; ++f)
    if (key == FieldSpecOf(f).key) return f;
  return key == kFlagsKey ? kFlagsField : kNoField;
}

std::string KnownKeys() {
  std::string keys;
  for (int f = 1; f <= kFieldCount; ++f) (keys += FieldSpecOf(f).key) += ", ";
  return keys + kFlagsKey;
}

}  // namespace app
