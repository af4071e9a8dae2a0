// plv-edit: full-screen editor for one dialing-directory file.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_flow.h"
#include "app/session.h"
#include "kit/console.h"
#include "kit/printable.h"
#include "kit/terminal_backend.h"

extern char** environ;

namespace {

std::string OwnPath(const char* argv0) {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  return argv0 != nullptr ? argv0 : "";
}

}  // namespace

int main(int argc, char** argv) {
  const app::CommandLine command =
      app::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (command.action != app::CommandLine::Action::kEdit) {
    const std::string text =
        command.action == app::CommandLine::Action::kHelp ? app::UsageText() : app::VersionText();
    // A failed write (a full disk, say) is an error like any other.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
  }
  app::Session session;
  session.dirFileName = command.fileName;
  session.programDir = app::ProgramDirFromPath(OwnPath(argc > 0 ? argv[0] : nullptr));
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) session.environment.emplace_back(*e);

  std::string error;
  std::unique_ptr<kit::Backend> backend = kit::MakeTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "plv-edit: %s\n", kit::Printable(error).c_str());
    return 1;
  }
  kit::Console console(*backend);
  app::RunHelpProbe(session);
  return app::RunEditingSession(session, console);
}
