#include "kit/posix/ignored_signal.h"

namespace kit {

IgnoredSignal::IgnoredSignal(int sig) : sig_(sig) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(sig_, &ignore, &saved_);
}

IgnoredSignal::~IgnoredSignal() { sigaction(sig_, &saved_, nullptr); }

}  // namespace kit
