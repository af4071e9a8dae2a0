/*
 * Feeds an open file to Nettle's SHA-256 in blocks of at most 64 KiB, so memory use stays the same
 * for a file of any size, then spells the hash as hex.
 */
#include "app/help/content_digest.h"

#include <nettle/sha2.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace app {

std::optional<std::string> ContentDigest(int fd) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  std::uint8_t block[64 * 1024];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = pread(fd, block, sizeof block, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    sha256_update(&ctx, static_cast<size_t>(n), block);
    offset += n;
  }
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    // High half first: 0xA7 gives 'a' (index 10), then '7'.
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

}  // namespace app
