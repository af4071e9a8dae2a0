#include "app/child_programs.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "app/help_program.h"

namespace app {
namespace {

constexpr char kShellMessage[] = "Type 'exit' to return to PLV-EDIT\r\n";
constexpr char kDefaultInterpreter[] = "/bin/sh";

std::string InterpreterPath(const std::vector<std::string>& environment) {
  static const std::string prefix = "SHELL=";
  for (const std::string& entry : environment) {
    if (entry.compare(0, prefix.size(), prefix) != 0) continue;
    if (entry.size() > prefix.size()) return entry.substr(prefix.size());
    break;  // an empty SHELL names no program
  }
  return kDefaultInterpreter;
}

// execve wants mutable, null-terminated arrays; the strings outlive the spawn.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

void WithScreenHandedOver(kit::Console& console, const std::function<void()>& child) {
  kit::CellBuffer saved;
  console.SaveRect(1, 1, kit::kRows, kit::kColumns, saved);
  const kit::CursorState cursor = console.SaveCursor();
  console.ClearScreen();
  console.ReleaseTerminal();
  child();
  console.ReclaimTerminal();
  console.RestoreRect(1, 1, kit::kRows, kit::kColumns, saved);
  console.RestoreCursor(cursor);
}

void RunHelpProgram(const Session& session, kit::Console& console) {
  const std::string command = std::string("./") + kHelpProgramName;
  WithScreenHandedOver(console, [&] { RunInterpreter(session.environment, command); });
}

void RunShell(const Session& session, kit::Console& console) {
  WithScreenHandedOver(console, [&] {
    // Written on the handed-over terminal, so it stands on row 1 above the shell's prompt.
    std::fputs(kShellMessage, stdout);
    std::fflush(stdout);
    RunInterpreter(session.environment, {});
  });
}

void RunInterpreter(const std::vector<std::string>& environment, const std::string& command) {
  std::vector<std::string> args{InterpreterPath(environment)};
  if (!command.empty()) {
    args.emplace_back("-c");
    args.push_back(command);
  }
  std::vector<std::string> childEnvironment = environment;
  std::vector<char*> argv = NullTerminated(args);
  std::vector<char*> envp = NullTerminated(childEnvironment);

  // As system(3) does: Ctrl-C and Ctrl-\ typed in the child must not end the editor, and the
  // child is reaped here, not by any SIGCHLD handler.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {
  }, oldQuit{};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  sigset_t blockChild, oldMask;
  sigemptyset(&blockChild);
  sigaddset(&blockChild, SIGCHLD);
  sigprocmask(SIG_BLOCK, &blockChild, &oldMask);

  // The child gets the signal handling the editor was started with, not the ignoring above.
  sigset_t defaults;
  sigemptyset(&defaults);
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &oldMask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  // A missing interpreter, or one that cannot start, passes in silence.
  if (posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), envp.data()) == 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawnattr_destroy(&attributes);

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigprocmask(SIG_SETMASK, &oldMask, nullptr);
}

}  // namespace app
