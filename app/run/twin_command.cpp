#include "app/run/twin_command.h"

#include <cstdio>

#include "app/cli/print_and_set.h"
#include "app/run/file_words.h"
#include "app/run/text_output.h"

namespace app {
namespace {

using Action = CommandLine::Action;

// The output on stdout, then the message on stderr; the status, 1 when stdout did not take it.
int Report(const ActionOutcome& outcome) {
  if (!outcome.note.empty()) std::fprintf(stderr, "plv-edit: %s\n", outcome.note.c_str());
  const int written = outcome.output.empty() ? 0 : PrintText(outcome.output);
  if (!outcome.message.empty()) std::fprintf(stderr, "plv-edit: %s\n", outcome.message.c_str());
  return written != 0 ? written : outcome.status;
}

ActionOutcome Run(const CommandLine& command, const std::string& stateDir) {
  if (command.action == Action::kUsageError) return {kUsageStatus, {}, command.usageError, {}};
  // Every setting is checked before the file is looked at.
  std::string error;
  const std::optional<std::vector<Setting>> settings = ParseSettings(command.settings, error);
  if (!settings) return {kUsageStatus, {}, error, {}};
  // A shell's *.dir made several words of several files: none of them is the file meant.
  if (std::string refusal = SeveralFilesRefusal(command.fileWords); !refusal.empty())
    return {1, {}, std::move(refusal), {}};
  if (command.action == Action::kSet) return SetFile(command.fileName, *settings, stateDir);
  return PrintFile(command.fileName,
                   command.action == Action::kJson ? PrintFormat::kJson : PrintFormat::kLines,
                   stateDir);
}

}  // namespace

bool IsFileAction(Action action) {
  return action == Action::kPrint || action == Action::kJson || action == Action::kSet ||
         action == Action::kUsageError;
}

int RunFileAction(const CommandLine& command, const std::string& stateDir) {
  return Report(Run(command, stateDir));
}

}  // namespace app
