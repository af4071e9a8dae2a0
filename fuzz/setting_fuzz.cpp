// Takes arbitrary bytes as a --set argument and as a field's text, and checks what the
// command line must keep: a setting that is accepted fits its field and holds neither CR nor
// Ctrl-Z; what --print and --json write holds no control code; and every printed value reads
// back as the text it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/cli/field_keys.h"
#include "app/cli/field_value.h"
#include "app/cli/setting.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool HoldsControlCodes(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const std::optional<app::Setting> setting = app::ParseSetting(bytes, error)) {
    Require(setting->target.kind != app::KeyTarget::Kind::kUnknown);
    if (const int f = setting->target.field; setting->target.kind == app::KeyTarget::Kind::kField) {
      Require(setting->text.size() == static_cast<size_t>(app::FieldWidth(f)));
      Require(setting->text.find_first_of("\r\x1a") == std::string::npos);
      // Printed and set again, the field is what it was (the save drops trailing NULs alike).
      const std::string key = app::FieldSpecOf(f).key;
      const std::optional<app::Setting> again =
          app::ParseSetting(key + "=" + app::PrintedValue(setting->text), error);
      Require(again.has_value() && kit::TrimRight(again->text) == kit::TrimRight(setting->text));
    }
  } else {
    Require(!error.empty() && error.find('\n') == std::string::npos);
  }

  // The bytes as a field the file gave: what the loader can hold (no CR, no Ctrl-Z).
  std::string field = bytes.substr(0, 40);
  for (char& c : field)
    if (c == '\r' || c == '\x1a') c = 'x';
  const std::string printed = app::PrintedValue(field);
  Require(!HoldsControlCodes(printed) && !HoldsControlCodes(app::JsonValue(field)));
  const std::optional<kit::Text> back = app::CodesFromValue(printed, error);
  Require(back.has_value() && *back == kit::TrimRight(field));
  return 0;
}
