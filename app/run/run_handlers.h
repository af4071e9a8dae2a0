// The run's ways out of whatever reads a key or draws a frame: Ctrl-C, and a hangup or SIGTERM
// that ends the session. Set for the life of a scope, where the run can end through its own
// last steps.
#pragma once

#include <csignal>
#include <functional>
#include <utility>

#include "kit/console/console.h"

namespace app {

// Thrown by the console's end handler when a hangup or SIGTERM ends the session; caught where
// the run set its handlers.
struct HungUp {
  int signal;
};

class RunHandlers {
 public:
  // Ctrl-C runs onInterrupt; a hangup or SIGTERM throws HungUp; any other ending signal ends
  // the process at once.
  RunHandlers(kit::Console& console, std::function<void()> onInterrupt) : console_(console) {
    console_.SetInterruptHandler(std::move(onInterrupt));
    console_.SetEndHandler([](int signal) {
      if (signal == SIGHUP || signal == SIGTERM) throw HungUp{signal};
    });
  }
  ~RunHandlers() {
    console_.SetInterruptHandler(nullptr);
    console_.SetEndHandler(nullptr);
  }
  RunHandlers(const RunHandlers&) = delete;
  RunHandlers& operator=(const RunHandlers&) = delete;

 private:
  kit::Console& console_;
};

}  // namespace app
