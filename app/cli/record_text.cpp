#include "app/cli/record_text.h"

#include "app/cli/field_keys.h"
#include "app/cli/field_value.h"
#include "app/cli/flag_list.h"

namespace app {

std::string RecordLines(const Document& document) {
  std::string text;
  for (int f = 1; f <= kFieldCount; ++f)
    text += FieldSpecOf(f).key + ("=" + PrintedValue(document.record.Field(f))) + "\n";
  return text + kFlagsKey + "=" + FlagListText(document.flags) + "\n";
}

std::string RecordJson(const Document& document) {
  std::string text = "{\n";
  for (int f = 1; f <= kFieldCount; ++f)
    text += std::string("  \"") + FieldSpecOf(f).key +
            "\": " + JsonValue(document.record.Field(f)) + ",\n";
  text += std::string("  \"") + kFlagsKey + "\": [" + FlagListText(document.flags, ", ");
  return text + "]\n}\n";
}

}  // namespace app
