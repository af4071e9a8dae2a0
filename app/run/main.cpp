// plv-edit: full-screen editor for one dialing-directory file.
#include <cstdio>
#include <string>
#include <vector>

#include "app/run/command_line.h"
#include "app/run/file_words.h"
#include "app/run/program_flow.h"
#include "app/run/session.h"
#include "app/run/text_output.h"
#include "app/run/twin_command.h"
#include "app/system/program_path.h"
#include "kit/terminal/terminal.h"

extern char** environ;

int main(int argc, char** argv) {
  const app::CommandLine command =
      app::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (app::IsFileAction(command.action)) return app::RunFileAction(command);
  if (command.action != app::CommandLine::Action::kEdit) {
    const std::string text =
        command.action == app::CommandLine::Action::kHelp ? app::UsageText() : app::VersionText();
    return app::PrintText(text);  // a failed write (a full disk, say) is an error like any other
  }
  // Refused before anything runs or is created: a shell's *.dir made several files of it.
  if (const std::string refusal = app::SeveralFilesRefusal(command.fileWords); !refusal.empty()) {
    std::fprintf(stderr, "plv-edit: %s\n", refusal.c_str());
    return 1;
  }
  app::Session session;
  session.dirFileName = command.fileName;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) session.environment.emplace_back(*e);
  session.programDir = app::ProgramDirFromPath(
      app::OwnProgramPath(argc > 0 ? argv[0] : nullptr, session.environment));
  using Mouse = app::CommandLine::Mouse;
  const kit::InputReports reports = command.mouse == Mouse::kOn    ? kit::InputReports::kAll
                                    : command.mouse == Mouse::kOff ? kit::InputReports::kNoMouse
                                                                   : kit::InputReports::kUsual;
  return app::RunProgram(session, [reports](std::string& error) {
    return kit::MakeTerminalBackend(error, {.reports = reports});
  });
}
