#include "app/run/twin_command.h"

#include <cstdio>

#include "app/cli/many_boards.h"
#include "app/cli/print_and_set.h"
#include "app/run/file_words.h"
#include "app/run/text_output.h"

namespace app {
namespace {

using Action = CommandLine::Action;

// The output on stdout, then the message on stderr, each line behind the program's name; the
// status, 1 when stdout did not take it.
int Report(const ActionOutcome& outcome) {
  const int written = outcome.output.empty() ? 0 : PrintText(outcome.output);
  for (size_t start = 0; start < outcome.message.size();) {
    size_t end = outcome.message.find('\n', start);
    if (end == std::string::npos) end = outcome.message.size();
    std::fprintf(stderr, "plv-edit: %.*s\n", static_cast<int>(end - start),
                 outcome.message.data() + start);
    start = end + 1;
  }
  return written != 0 ? written : outcome.status;
}

ActionOutcome Run(const CommandLine& command, const std::vector<std::string>& cataloguePlaces) {
  if (command.action == Action::kUsageError)
    return {kUsageStatus, {}, command.usageError};
  // Every setting is checked before the file is looked at.
  std::string error;
  const std::optional<std::vector<Setting>> settings = ParseSettings(command.settings, error);
  if (!settings) return {kUsageStatus, {}, error};
  // In the twin each word is one file as written, whether "--" came before it or not.
  FileTargets targets = ReadFileWords(command.fileWords, true);
  if (targets.outcome == FileTargets::Outcome::kRefused)
    return {targets.status, {}, std::move(targets.refusal)};
  const PrintFormat format =
      command.action == Action::kJson ? PrintFormat::kJson : PrintFormat::kLines;
  if (targets.outcome == FileTargets::Outcome::kBoards) {
    if (command.action == Action::kSet)
      return SetBoards(targets.boards, *settings, cataloguePlaces);
    return PrintBoards(targets.boards, format);
  }
  if (command.action == Action::kSet) return SetFile(targets.file, *settings, cataloguePlaces);
  return PrintFile(targets.file, format);
}

}  // namespace

bool IsFileAction(Action action) {
  return action == Action::kPrint || action == Action::kJson || action == Action::kSet ||
         action == Action::kUsageError;
}

int RunFileAction(const CommandLine& command, const std::vector<std::string>& cataloguePlaces) {
  const int status = Report(Run(command, cataloguePlaces));
  // A word of the command line at fault: how the words go, under the line naming it.
  if (command.action == Action::kUsageError) std::fprintf(stderr, "%s\n", UsageLine().c_str());
  return status;
}

}  // namespace app
