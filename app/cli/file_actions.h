// The command-line twin of the form: --print and --json show a directory file, --set changes
// it. The same loading (with its refusals), rules and save as the form; no terminal.
#pragma once

#include <string>
#include <vector>

namespace app {

inline constexpr int kUsageStatus = 2;  // the exit status of a usage error

struct ActionOutcome {
  int status = 0;
  std::string output;   // for stdout
  std::string message;  // one line for stderr (without "plv-edit: " and the line end), or empty
};

enum class PrintFormat { kLines, kJson };

// Loads the file and gives its fields and flags in the format; the file is only read. A
// missing file is an error here: there is nothing to show.
ActionOutcome PrintFile(const std::string& name, PrintFormat format);

// Checks every KEY=VALUE first (a fault is a usage error, nothing read or written), then
// loads the file, applies them in order and saves it; a missing file is created.
ActionOutcome SetFile(const std::string& name, const std::vector<std::string>& settings);

// Writes the outcome on stdout and stderr; the exit status, 1 when stdout did not take it.
int ReportOutcome(const ActionOutcome& outcome);

}  // namespace app
