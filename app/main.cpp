// plv-edit: full-screen editor for one dialing-directory file.
#include <string>
#include <vector>

#include "app/program_flow.h"
#include "app/program_path.h"
#include "app/session.h"
#include "kit/terminal_backend.h"

extern char** environ;

int main(int argc, char** argv) {
  app::Session session;
  session.dirFileName = app::FileNameFromArguments(std::vector<std::string>(argv + 1, argv + argc));
  // clearenv() can leave environ itself null, hence both checks. The loop comes before
  // OwnProgramPath, which is given the copied environment.
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) session.environment.emplace_back(*e);
  session.programDir = app::ProgramDirFromPath(
      app::OwnProgramPath(argc > 0 ? argv[0] : nullptr, session.environment));
  // Passes a way to open the terminal, not an open one: the backend is made when this is called.
  return app::RunProgram(session,
                         [](std::string& error) { return kit::MakeTerminalBackend(error); });
}
