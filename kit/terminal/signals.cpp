#include "kit/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace kit::terminal_signals {
namespace {

// Process-wide by nature: a signal handler can reach nothing else.
volatile sig_atomic_t gEndSignal = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gResumed = 0;
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gLent = 0;        // the terminal is with a child and comes back
volatile sig_atomic_t gCaughtStop = 0;  // SIGTSTP is ours (not ignored at start)
int gWakePipe[2] = {-1, -1};
char gCrashBytes[512];
volatile sig_atomic_t gCrashLength = 0;
termios gShellModes;
volatile sig_atomic_t gHaveShellModes = 0;
volatile sig_atomic_t gWoken = 0;  // a handler has written to the wake pipe since the last Take

// Every signal whose default action ends the process (besides SIGKILL and the real-time ones,
// added in Install) either ends it here, after the terminal is restored, or stays ignored.
// These come from outside: they are acted on where curses may be called.
constexpr int kEndSignals[] = {
    SIGHUP,    SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// These may come from a fault of the program itself, which cannot go on: the handler restores
// the terminal and the process dies at once.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

void SetHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

void SetDefault(int sig) { SetHandler(sig, SIG_DFL, 0); }

// Whether sig is ignored now (Install asks this once, at the start).
bool IgnoredAtStart(int sig) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

void Wake() {
  gWoken = 1;
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(gWakePipe[1], &byte, 1);
  errno = saved;
}

void OnEnd(int sig) {
  if (!gActive && !gLent) {
    // Nothing to restore: die now (the raised signal is delivered when the handler returns).
    SetDefault(sig);
    raise(sig);
    return;
  }
  gEndSignal = sig;
  Wake();
}

void OnStop(int) {
  if (!gActive) {
    SetDefault(SIGTSTP);
    raise(SIGTSTP);  // stops on return; OnResume puts this handler back
    return;
  }
  gStop = 1;
  Wake();
}

void OnResume(int) {
  if (gCaughtStop) SetHandler(SIGTSTP, OnStop, SA_RESTART);
  gResumed = 1;
  Wake();
}

void OnResize(int) {
  gResized = 1;
  Wake();
}

void OnCrash(int sig) {
  // Best effort with async-signal-safe calls only; the handler was reset on entry, so the
  // re-raised signal (or the faulting instruction, re-run) ends the process.
  if (gActive) {
    [[maybe_unused]] const ssize_t n =
        write(STDOUT_FILENO, gCrashBytes, static_cast<size_t>(gCrashLength));
    if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  }
  raise(sig);
}

}  // namespace

int Install() {
  if (gWakePipe[0] >= 0) return gWakePipe[0];
  if (pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  for (int sig : kEndSignals)
    if (!IgnoredAtStart(sig)) SetHandler(sig, OnEnd, SA_RESTART);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    if (!IgnoredAtStart(sig)) SetHandler(sig, OnEnd, SA_RESTART);
  if (!IgnoredAtStart(SIGTSTP)) {
    gCaughtStop = 1;
    SetHandler(SIGTSTP, OnStop, SA_RESTART);
  }
  SetHandler(SIGCONT, OnResume, SA_RESTART);
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  for (int sig : kCrashSignals)
    if (!IgnoredAtStart(sig)) SetHandler(sig, OnCrash, static_cast<int>(SA_RESETHAND));
  return gWakePipe[0];
}

void SetTerminalActive(bool active) { gActive = active ? 1 : 0; }

void SetTerminalLent(bool lent) { gLent = lent ? 1 : 0; }

void SetCrashRestore(const std::string& bytes, const termios& shellModes) {
  gCrashLength = 0;
  const size_t n = std::min(bytes.size(), sizeof gCrashBytes);
  std::copy_n(bytes.data(), n, gCrashBytes);
  gShellModes = shellModes;
  gHaveShellModes = 1;
  gCrashLength = static_cast<sig_atomic_t>(n);
}

Events Take() {
  // Nothing came since the last call (the common case, once per key): no need to read the
  // pipe. Every handler sets its flag before it wakes, so a flag is never missed.
  if (!gWoken) return {};
  // Empty the pipe first: a signal arriving after this leaves a byte for the next wait.
  gWoken = 0;
  char buffer[64];
  while (gWakePipe[0] >= 0 && read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
  Events events;
  events.endSignal = gEndSignal;
  events.resized = gResized != 0;
  events.stop = gStop != 0;
  events.resumed = gResumed != 0;
  gEndSignal = 0;
  gResized = 0;
  gStop = 0;
  gResumed = 0;
  return events;
}

void AddEndSignals(sigset_t& set) {
  for (int sig : kEndSignals)
    if (!IgnoredAtStart(sig)) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    if (!IgnoredAtStart(sig)) sigaddset(&set, sig);
}

void HoldEndSignals() {
  sigset_t set;
  sigemptyset(&set);
  AddEndSignals(set);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void StopProcess() {
  SetDefault(SIGTSTP);
  raise(SIGTSTP);
  // Running again: OnResume has put the handler back and noted the resumption.
}

void StopAsCtrlZ() {
  const pid_t group = tcgetpgrp(STDIN_FILENO);
  kill(group > 0 ? -group : 0, SIGTSTP);
}

void EndBySignal(int sig) {
  SetDefault(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

}  // namespace kit::terminal_signals
