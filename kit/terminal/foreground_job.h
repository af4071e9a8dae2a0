// A child program run as the terminal's foreground job, the way a shell runs a command: the
// child gets a process group of its own and the terminal, so that Ctrl-C, Ctrl-Z and a hang-up
// reach all of it, and the program takes the terminal back when the child ends.
//
// While a ForegroundJob lives, SIGCHLD, SIGTTOU and every ending signal not ignored now are
// held back (blocked), so that none ends the program with its child left on the terminal:
// Wait hangs the child's group up first, and the signal takes its course when the object goes.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <time.h>

namespace kit {

class ForegroundJob {
 public:
  ForegroundJob();
  ~ForegroundJob();
  ForegroundJob(const ForegroundJob&) = delete;
  ForegroundJob& operator=(const ForegroundJob&) = delete;

  // The signal mask the child is to start with: the program's own from before.
  const sigset_t& ChildMask() const { return oldMask_; }
  // The terminal (stdin) the child's group is to be given, or -1 when the program is not the
  // terminal's foreground job (no terminal, or run in the background): then it keeps none.
  int Terminal() const { return terminal_; }

  // In a forked child before exec (async-signal-safe calls only): a process group of its own,
  // the terminal for it, the mask of before.
  void EnterInChild() const;

  // Waits until child (started in a group of its own) has ended. A child that stops (Ctrl-Z)
  // stops the program too, and is continued in the foreground when the program is. An ending
  // signal for the program meanwhile hangs up the child's group (SIGHUP, SIGCONT; SIGKILL if it
  // is still there 2 s later or at a second signal), and is held back until the child is gone.
  void Wait(pid_t child);

 private:
  void GiveTerminal(pid_t group) const;
  // The next of the waited signals, or a negative number when none came by deadline.
  int WaitUntil(const timespec& deadline) const;

  sigset_t oldMask_{};
  sigset_t waited_{};  // SIGCHLD and the ending signals
  int terminal_ = -1;
  int ending_ = 0;       // the ending signal that came while the child ran
  timespec deadline_{};  // when a hung-up child is killed
};

}  // namespace kit
