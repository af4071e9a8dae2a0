#include "app/system/child_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/system/environment.h"
#include "kit/posix/ignored_signal.h"
#include "kit/posix/path_parts.h"
#include "kit/terminal/foreground_job.h"

namespace app {
namespace {

constexpr char kShellMessage[] = "Type 'exit' to return to PLV-EDIT\r\n";
constexpr char kDefaultInterpreter[] = "/bin/sh";

// A relative SHELL would be looked up in the working directory, where anyone's file may lie,
// so only an absolute path to an executable regular file counts.
bool IsUsableShell(const std::string& path) {
  struct stat st {};
  return kit::IsAbsolutePath(path) && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// execve wants mutable, null-terminated arrays; the strings outlive the spawn.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// While a child runs, as system(3) does: Ctrl-C and Ctrl-\ sent to the editor itself must not
// end it. The child gets the handling the editor was started with, runs as the terminal's
// foreground job, and is reaped here, not by any SIGCHLD handler.
class ChildSignals {
 public:
  ChildSignals() {
    sigemptyset(&defaults_);
    if (!interrupt_.WasIgnored()) sigaddset(&defaults_, SIGINT);
    if (!quit_.WasIgnored()) sigaddset(&defaults_, SIGQUIT);
  }

  // The same for posix_spawn.
  void SetUp(posix_spawnattr_t& attributes, posix_spawn_file_actions_t& actions) const {
    posix_spawnattr_setsigdefault(&attributes, &defaults_);
    posix_spawnattr_setsigmask(&attributes, &job_.ChildMask());
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    if (job_.Terminal() >= 0) posix_spawn_file_actions_addtcsetpgrp_np(&actions, job_.Terminal());
  }
  // The same in a forked child (only async-signal-safe calls).
  void RestoreInChild() const {
    for (const int sig : {SIGINT, SIGQUIT})
      if (sigismember(&defaults_, sig)) signal(sig, SIG_DFL);
    job_.EnterInChild();
  }
  void Wait(pid_t child) { job_.Wait(child); }

 private:
  const kit::IgnoredSignal interrupt_{SIGINT};  // before the job: set up first, put back last
  const kit::IgnoredSignal quit_{SIGQUIT};
  kit::ForegroundJob job_;
  sigset_t defaults_{};
};

}  // namespace

std::string InterpreterPath(const std::vector<std::string>& environment) {
  const std::optional<std::string> shell = EnvironmentValue(environment, "SHELL");
  return shell && IsUsableShell(*shell) ? *shell : kDefaultInterpreter;
}

void RunShell(const std::vector<std::string>& environment, kit::Console& console) {
  console.HandOver([&] {
    // Written on the handed-over terminal, so it stands on row 1 above the shell's prompt.
    std::fputs(kShellMessage, stdout);
    std::fflush(stdout);
    RunInterpreter(environment);
  });
}

void RunInterpreter(const std::vector<std::string>& environment) {
  std::vector<std::string> args{InterpreterPath(environment)};
  std::vector<std::string> childEnvironment = environment;
  std::vector<char*> argv = NullTerminated(args);
  std::vector<char*> envp = NullTerminated(childEnvironment);

  ChildSignals signals;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  signals.SetUp(attributes, actions);
  pid_t child = 0;
  int error = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  if (error != 0 && args[0] != kDefaultInterpreter) {
    // A SHELL that cannot start: the standard shell serves; if that fails too, in silence.
    std::string fallback = kDefaultInterpreter;
    argv[0] = fallback.data();
    error = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  }
  if (error == 0) signals.Wait(child);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
}

void RunProgramFile(const std::vector<std::string>& environment, int fd, const std::string& name) {
  std::vector<std::string> args{name};
  std::vector<std::string> scriptArgs{kDefaultInterpreter, "/dev/fd/" + std::to_string(fd)};
  std::vector<std::string> childEnvironment = environment;
  std::vector<char*> argv = NullTerminated(args);
  std::vector<char*> scriptArgv = NullTerminated(scriptArgs);
  std::vector<char*> envp = NullTerminated(childEnvironment);

  ChildSignals signals;
  const pid_t child = fork();
  if (child == 0) {
    signals.RestoreInChild();
    // Only this child keeps the file open across exec: the interpreter of a "#!" script reads
    // the script as /dev/fd/N, the very file that was checked.
    fcntl(fd, F_SETFD, 0);
    fexecve(fd, argv.data(), envp.data());
    // As execvp does: a file the system cannot run itself is a script of the standard shell.
    if (errno == ENOEXEC) execve(kDefaultInterpreter, scriptArgv.data(), envp.data());
    _exit(127);
  }
  if (child > 0) signals.Wait(child);
}

}  // namespace app
