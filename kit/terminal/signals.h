// Signals while the terminal backend owns the terminal. Handlers only note what arrived and
// wake the key wait through a pipe; the backend acts on it outside the handler, where curses
// may be called. The noted signals are process-wide state, so this is a single instance.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace kit::terminal_signals {

struct Events {
  int endSignal = 0;     // a signal whose default action ends the process: restore and end
  bool resized = false;  // SIGWINCH
  bool stop = false;     // SIGTSTP from outside: leave the terminal, then stop
  bool resumed = false;  // SIGCONT: take the terminal back and repaint
};

// Installs the handlers (once per process): every signal whose default action ends the process
// restores the terminal first; signals that were ignored at start stay ignored.
// Returns the descriptor that becomes readable when a signal arrived.
int Install();

// Tells the handlers whether the terminal is in curses mode. When it is not, an ending or
// stopping signal takes its default action at once, as there is nothing to restore.
void SetTerminalActive(bool active);

// Tells the handlers whether the terminal is lent to a child for now (it is not in curses mode,
// but will be again): an ending signal then is noted like one in curses mode, so that the
// program ends once it has the terminal back, through the same steps, instead of at once.
void SetTerminalLent(bool lent);

// Sets what a crash handler writes and the tty modes it restores before the process dies.
void SetCrashRestore(const std::string& bytes, const termios& shellModes);

// Takes the signals noted since the last call and empties the wake pipe.
Events Take();

// Stops the process with the default action of SIGTSTP; returns after SIGCONT.
void StopProcess();

// Sends SIGTSTP to the foreground process group, as Ctrl-Z on a terminal in its normal mode
// does; the signal then takes its course (caught, ignored, or discarded in an orphaned group).
void StopAsCtrlZ();

// Adds to set every signal whose default action ends the process and that comes from outside
// (the ones Install handles, real-time ones included), unless it is ignored now.
void AddEndSignals(sigset_t& set);

// Holds back every signal AddEndSignals names, from now until the process ends: the run is
// ending already, through its own steps, and a second signal (the SIGHUP that follows a closed
// terminal's end of file, say) must not cut them short. EndBySignal still ends by its signal.
void HoldEndSignals();

// Ends the process by the signal's default action (status 128 + sig if that returns).
[[noreturn]] void EndBySignal(int sig);

}  // namespace kit::terminal_signals
