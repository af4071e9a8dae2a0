/*
 * Checks KEY=VALUE arguments and applies them to a document in two separate steps. ParseSetting
 * turns one argument into a complete Setting or an error, and ParseSettings does so for a list,
 * giving all or none. Neither touches a document; only ApplySetting writes to one, and it reports
 * no errors because the checks come before it.
 */
#include "app/cli/setting.h"

#include "app/cli/field_keys.h"
#include "app/cli/field_value.h"
#include "kit/text/printable.h"

namespace app {

std::optional<Setting> ParseSetting(std::string_view argument, std::string& error) {
  // The first '=' splits, so "K=a=b" has the value "a=b". Without one, substr takes the whole
  // argument as the key, which the error then names.
  const size_t equals = argument.find('=');
  const std::string_view key = argument.substr(0, equals);
  const std::string_view value =
      equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
  const std::string named = "--set " + kit::Printable(key) + ": ";
  if (equals == std::string_view::npos) {
    error = named + "no '=' between KEY and VALUE";
    return std::nullopt;
  }
  Setting setting;
  setting.target = TargetOfKey(key);
  if (setting.target.kind == KeyTarget::Kind::kUnknown) {
    error = named + "no such key; the keys are " + KnownKeys();
    return std::nullopt;
  }
  std::string why;
  if (setting.target.kind == KeyTarget::Kind::kFlags) {
    std::optional<FlagChange> flags = ParseFlagList(value, why);
    if (!flags) {
      error = named + why;
      return std::nullopt;
    }
    setting.flags = std::move(*flags);
    return setting;
  }
  std::optional<kit::Text> codes = CodesFromValue(value, why);
  if (!codes) {
    error = named + why;
    return std::nullopt;
  }
  const int field = setting.target.field;
  const int width = FieldWidth(field);
  if (codes->size() > static_cast<size_t>(width)) {
    error = named + "too long: the field holds " + std::to_string(width) +
            (width == 1 ? " character, not " : " characters, not ") + std::to_string(codes->size());
    return std::nullopt;
  }
  if (FieldCapitals(field))
    for (char& c : *codes) c = static_cast<char>(kit::UpperAscii(static_cast<unsigned char>(c)));
  // The text starts as width spaces, so a short value still gives a string of the field's full
  // size.
  setting.text = kit::Text(static_cast<size_t>(width), ' ');
  kit::SetFixed(setting.text, *codes);
  return setting;
}

std::optional<std::vector<Setting>> ParseSettings(const std::vector<std::string>& arguments,
                                                  std::string& error) {
  std::vector<Setting> settings;
  for (const std::string& argument : arguments) {
    std::optional<Setting> setting = ParseSetting(argument, error);
    if (!setting) return std::nullopt;
    settings.push_back(std::move(*setting));
  }
  return settings;
}

void ApplySetting(const Setting& setting, Document& document) {
  if (setting.target.kind == KeyTarget::Kind::kFlags)
    ApplyFlagChange(setting.flags, document.flags);
  else
    document.record.Field(setting.target.field) = setting.text;
}

}  // namespace app
