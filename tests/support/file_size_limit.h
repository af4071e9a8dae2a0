// Running code in a child process under a file size limit, as a full disk would stop a write.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace test_support {

struct ChildEnd {
  bool exited = false;  // ended by _exit, not by a signal
  int code = -1;        // its exit code: 0 when the body returned true
  int signal = 0;       // the signal that ended it
};

// Runs body in a forked child whose files may grow to limit bytes, SIGXFSZ at its default
// action (so a write past the limit ends the child unless the code under test guards it).
inline ChildEnd RunUnderFileSizeLimit(rlim_t limit, const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit value = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &value);
    _exit(body() ? 0 : 1);
  }
  ChildEnd end;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return end;
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

}  // namespace test_support
