// What one run knows about its surroundings: the file it edits, where the program lives, the
// environment children get, and the help program it may run.
#pragma once

#include <string>
#include <vector>

#include "app/help/help_program.h"

namespace app {

inline constexpr char kDefaultFileName[] = "PLV.DIR";

struct Session {
  std::string dirFileName = kDefaultFileName;
  std::string programDir;  // directory of the running program, ending in "/", or empty
  // The program's environment, "NAME=value" entries in order; children get a copy.
  std::vector<std::string> environment;
  // The approved help program, held open so that F1 runs the very file that was approved.
  HelpProgram helpProgram;
  bool helpAvailable = false;  // set once F1 found and ran the help program
  // A line for stderr once the terminal is given back at the end (why approvals are not kept).
  std::string exitNote;
  // The signal from outside (SIGHUP, SIGTERM) that ended the run; the program dies of it once
  // the run has ended as every run does. 0 for none.
  int endSignal = 0;
};

}  // namespace app
