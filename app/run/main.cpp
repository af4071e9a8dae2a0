// plv-edit: full-screen editor for one dialing-directory file.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/formats/catalogue_places.h"
#include "app/run/board_list_run.h"
#include "app/run/command_line.h"
#include "app/run/file_words.h"
#include "app/run/program_flow.h"
#include "app/run/session.h"
#include "app/run/text_output.h"
#include "app/run/twin_command.h"
#include "app/system/environment.h"
#include "app/system/program_path.h"
#include "kit/terminal/signals.h"
#include "kit/terminal/terminal.h"

extern char** environ;

int main(int argc, char** argv) {
  const app::CommandLine command =
      app::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  app::Session session;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) session.environment.emplace_back(*e);
  session.programDir = app::ProgramDirFromPath(
      app::OwnProgramPath(argc > 0 ? argv[0] : nullptr, session.environment));
  // The twin finds the catalogue where the form does, so both write the flags in its order.
  if (app::IsTwinCommand(command.action))
    return app::RunTwinCommand(command,
                               app::CataloguePlaces(session.programDir, session.environment),
                               app::ProgramStateDir(session.environment));
  if (command.action != app::CommandLine::Action::kEdit) {
    const std::string text =
        command.action == app::CommandLine::Action::kHelp ? app::UsageText() : app::VersionText();
    return app::PrintText(text);  // a failed write (a full disk, say) is an error like any other
  }
  // Refused before anything runs or is created: a pattern that matched nothing, say.
  const app::FileTargets targets = app::ReadFileWords(command.fileWords, command.afterDashDash);
  if (targets.outcome == app::FileTargets::Outcome::kRefused) {
    std::fprintf(stderr, "plv-edit: %s\n", targets.refusal.c_str());
    return targets.status;
  }
  if (targets.outcome == app::FileTargets::Outcome::kOneFile) session.dirFileName = targets.file;
  using Mouse = app::CommandLine::Mouse;
  const kit::InputReports reports = command.mouse == Mouse::kOn    ? kit::InputReports::kAll
                                    : command.mouse == Mouse::kOff ? kit::InputReports::kNoMouse
                                                                   : kit::InputReports::kUsual;
  const app::TerminalOpener openTerminal = [reports](std::string& error) {
    return kit::MakeTerminalBackend(error, {.reports = reports});
  };
  // A folder, or several files and folders: the board list.
  const int status = targets.outcome == app::FileTargets::Outcome::kBoards
                         ? app::RunBoardListProgram(session, targets.boards, openTerminal)
                         : app::RunProgram(session, openTerminal);
  // After Ctrl-C and Y the run has ended as every run does; the program then dies of the
  // signal, as Ctrl-C ends a program on a terminal in its normal mode, so a shell loop
  // around it stops too.
  if (status == app::kQuitStatus) kit::terminal_signals::EndBySignal(SIGINT);
  // A hangup or SIGTERM has ended the run the same way, the edits kept; now it takes its course.
  if (session.endSignal != 0) kit::terminal_signals::EndBySignal(session.endSignal);
  return status;
}
