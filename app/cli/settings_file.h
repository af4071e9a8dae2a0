// The settings of --set-from: KEY=VALUE lines as --print writes them, so that the lines of
// one board set another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/setting.h"

namespace app {

// The settings of text, the bytes read from source (a file's name, or "standard input"): one
// a line (LF or CR LF), blank lines and lines starting with "#" passed over. Nothing, with one
// line naming the source, the line's number and the fault in error, when a line cannot be
// stored.
std::optional<std::vector<Setting>> ParseSettingLines(std::string_view text,
                                                      const std::string& source,
                                                      std::string& error);

}  // namespace app
