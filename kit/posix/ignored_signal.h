// A signal ignored for the life of a scope, its earlier handling put back at the end.
#pragma once

#include <signal.h>

namespace kit {

class IgnoredSignal {
 public:
  // Ignores sig from now on, keeping how it was handled.
  explicit IgnoredSignal(int sig);
  // Handles sig again as it was handled before.
  ~IgnoredSignal();
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

  // True when sig was ignored already before.
  bool WasIgnored() const { return saved_.sa_handler == SIG_IGN; }

 private:
  int sig_;
  struct sigaction saved_ {};
};

}  // namespace kit
