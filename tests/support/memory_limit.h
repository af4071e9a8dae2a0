// Running code with little memory left: an address-space limit a little above what the process
// already uses, so that the next large allocation fails with std::bad_alloc.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace test_support {

// True in a build with AddressSanitizer, whose shadow memory an address-space limit would break.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Limits the calling process (meant for a forked child) to its current address space plus
// headroom bytes; false when that cannot be done.
inline bool LimitAddressSpace(std::size_t headroom) {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  if (pages == 0) return false;
  const rlim_t limit =
      static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom);
  const rlimit value{limit, limit};
  return setrlimit(RLIMIT_AS, &value) == 0;
}

}  // namespace test_support
