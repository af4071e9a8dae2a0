/*
 * Cuts text into lines and hands each one that is neither blank nor a comment to ParseSetting, so
 * a file obeys the rules of --set. Settings come back in the order of their lines, and the first
 * bad line discards them all.
 */
#include "app/cli/settings_file.h"

#include "kit/text/printable.h"

namespace app {
namespace {

bool Skipped(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos || line[start] == '#';
}

}  // namespace

std::optional<std::vector<Setting>> ParseSettingLines(std::string_view text,
                                                      const std::string& source,
                                                      std::string& error) {
  std::vector<Setting> settings;
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // A last line may lack its line feed; start then becomes size + 1, which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before the skip, so blank and comment lines keep the number in step with the file.
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (Skipped(line)) continue;
    std::optional<Setting> setting = ParseSetting(line, error);
    if (!setting) {
      // The fault as --set says it, with the line in place of the option.
      constexpr std::string_view kOption = "--set ";
      if (error.starts_with(kOption)) error.erase(0, kOption.size());
      error = kit::Printable(source) + " line " + std::to_string(number) + ": " + error;
      return std::nullopt;
    }
    settings.push_back(std::move(*setting));
  }
  return settings;
}

}  // namespace app
