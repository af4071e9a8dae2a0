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

ActionOutcome Run(const CommandLine& command, const std::vector<std::string>& cataloguePlaces,
                  const std::string& stateDir) {
  if (command.action == Action::kUsageError) return {kUsageStatus, {}, command.usageError, {}};
  // Every setting is checked before the file is looked at.
  std::string error;
  const std::optional<std::vector<Setting>> settings = ParseSettings(command.settings, error);
  if (!settings) return {kUsageStatus, {}, error, {}};
  // In the twin each word is one file as written, whether "--" came before it or not.
  FileTargets targets = ReadFileWords(command.fileWords, true);
  if (targets.outcome == FileTargets::Outcome::kRefused)
    return {targets.status, {}, std::move(targets.refusal), {}};
  if (targets.outcome == FileTargets::Outcome::kBoards && targets.boards.size() > 1)
    return {1, {}, "works on one file, and several were given", {}};
  // A folder is refused when it is loaded, as not a regular file.
  const std::string& file =
      targets.outcome == FileTargets::Outcome::kBoards ? targets.boards[0] : targets.file;
  if (command.action == Action::kSet) return SetFile(file, *settings, cataloguePlaces, stateDir);
  return PrintFile(file, command.action == Action::kJson ? PrintFormat::kJson : PrintFormat::kLines,
                   stateDir);
}

}  // namespace

bool IsTwinCommand(Action action) {
  return action == Action::kPrint || action == Action::kJson || action == Action::kSet ||
         action == Action::kUsageError;
}

int RunTwinCommand(const CommandLine& command, const std::vector<std::string>& cataloguePlaces,
                   const std::string& stateDir) {
  return Report(Run(command, cataloguePlaces, stateDir));
}

}  // namespace app
