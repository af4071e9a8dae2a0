/*
 * Carries out the actions IsFileAction accepts: RunFileAction passes the result of PrintFile or
 * SetFile to ReportOutcome, which gives the exit status.
 */
#include "app/run/file_action.h"

#include "app/cli/file_actions.h"

namespace app {

using Action = CommandLine::Action;

bool IsFileAction(Action action) {
  return action == Action::kPrint || action == Action::kJson || action == Action::kSet ||
         action == Action::kUsageError;
}

int RunFileAction(const CommandLine& command) {
  switch (command.action) {
    case Action::kPrint:
      return ReportOutcome(PrintFile(command.fileName, PrintFormat::kLines));
    case Action::kJson:
      return ReportOutcome(PrintFile(command.fileName, PrintFormat::kJson));
    case Action::kSet:
      return ReportOutcome(SetFile(command.fileName, command.settings));
    // Meant for kUsageError, but takes any other action too, so ask IsFileAction first.
    default:
      return ReportOutcome({kUsageStatus, {}, command.usageError});
  }
}

}  // namespace app
