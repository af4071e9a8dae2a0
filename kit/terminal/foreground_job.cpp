#include "kit/terminal/foreground_job.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "kit/terminal/signals.h"

namespace kit {

namespace {

constexpr time_t kHangUpGrace = 2;  // seconds a hung-up child has to end before it is killed

constexpr int kTimeIsUp = -2;

bool IsIgnored(int sig) {
  struct sigaction now {};
  return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void HangUp(pid_t group) {
  kill(-group, SIGHUP);
  kill(-group, SIGCONT);  // a stopped child must run to act on it
}

}  // namespace

ForegroundJob::ForegroundJob() {
  sigemptyset(&waited_);
  sigaddset(&waited_, SIGCHLD);
  terminal_signals::AddEndSignals(waited_);
  sigset_t blocked = waited_;
  sigaddset(&blocked, SIGTTOU);  // taking the terminal back from the background
  sigprocmask(SIG_BLOCK, &blocked, &oldMask_);
  if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp()) terminal_ = STDIN_FILENO;
}

ForegroundJob::~ForegroundJob() {
  // Also when the child never got as far as being waited for (a failed exec may already
  // have handed its group the terminal).
  GiveTerminal(getpgrp());
  if (ending_ != 0) raise(ending_);  // pending until the mask is put back, then as it would have
  sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
}

void ForegroundJob::EnterInChild() const {
  setpgid(0, 0);
  if (terminal_ >= 0) tcsetpgrp(terminal_, getpid());  // SIGTTOU is still blocked here
  sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
}

void ForegroundJob::GiveTerminal(pid_t group) const {
  if (terminal_ >= 0) tcsetpgrp(terminal_, group);
}

void ForegroundJob::Wait(pid_t child) {
  setpgid(child, child);  // as the child does itself, whichever comes first
  GiveTerminal(child);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG | WUNTRACED);
    if (done == child && WIFSTOPPED(status)) {
      GiveTerminal(getpgrp());
      if (ending_ == 0 && !IsIgnored(SIGTSTP)) terminal_signals::StopProcess();  // back on SIGCONT
      GiveTerminal(child);
      kill(-child, SIGCONT);
      continue;
    }
    if (done == child || (done < 0 && errno != EINTR)) break;  // ended, or not ours to wait for
    const int sig = ending_ == 0 ? sigwaitinfo(&waited_, nullptr) : WaitUntil(deadline_);
    if (sig == kTimeIsUp || (sig > 0 && sig != SIGCHLD && ending_ != 0)) {
      // The grace is over, or a second signal came: the child's group goes now.
      kill(-child, SIGKILL);
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    if (sig > 0 && sig != SIGCHLD) {
      ending_ = sig;
      HangUp(child);
      clock_gettime(CLOCK_MONOTONIC, &deadline_);
      deadline_.tv_sec += kHangUpGrace;
    }
  }
}

int ForegroundJob::WaitUntil(const timespec& deadline) const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
  if (left.tv_nsec < 0) left = {left.tv_sec - 1, left.tv_nsec + 1000000000L};
  if (left.tv_sec < 0) return kTimeIsUp;
  const int sig = sigtimedwait(&waited_, nullptr, &left);
  return sig < 0 && errno == EAGAIN ? kTimeIsUp : sig;
}

}  // namespace kit
