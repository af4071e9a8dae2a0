// The program-wide state of one run, created at start-up and alive until exit.
#pragma once

#include <string>
#include <vector>

#include "app/entry_record.h"

namespace app {

struct AppState {
  std::string dirFileName = "PLV.DIR";
  std::string programDir;      // directory of the running program, ending in "/", or empty
  bool helpAvailable = false;  // set once F1 found and ran the help program
  int helpTopic = 1;           // help text of the field being edited, 1-10
  EntryRecord record;
  FlagSet flags;      // as loaded from the file
  FlagList flagList;  // as left by the flags screen
  // The program's environment, "NAME=value" entries in order; children get a copy.
  std::vector<std::string> environment;
};

}  // namespace app
