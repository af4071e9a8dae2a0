// The SHA-256 digest of a file's content, the fingerprint an approval is given for.
#pragma once

#include <optional>
#include <string>

namespace app {

// SHA-256 of everything in the open file fd, read from its start (its offset is left alone),
// as 64 lower-case hex digits; nothing when a read fails.
std::optional<std::string> ContentDigest(int fd);

}  // namespace app
