// One --set KEY=VALUE, checked against the field table before any file is touched: the new
// text of a field, or a change of the flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/field_keys.h"
#include "app/cli/flag_list.h"
#include "app/document/document.h"

namespace app {

struct Setting {
  KeyTarget target;  // a field or the flags, never unknown
  kit::Text text;    // a field's new text, at its full width
  FlagChange flags;  // for the flags
};

// The setting an argument asks for, with the form's rules: each character must have a PC
// form, a-z become capitals where the field keeps capitals, and the text must fit the field.
// Nothing, with one line naming the key and the fault in error, when it cannot be stored.
std::optional<Setting> ParseSetting(std::string_view argument, std::string& error);

// Every argument checked, in order; nothing, with the first fault in error, when one fails.
std::optional<std::vector<Setting>> ParseSettings(const std::vector<std::string>& arguments,
                                                  std::string& error);

void ApplySetting(const Setting& setting, Document& document);

}  // namespace app
