#include "app/disk/in_place.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"

namespace app {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// A flush that fails with EIO at its failAt-th call (1-based) and succeeds otherwise.
int syncCalls = 0;
int failAt = 0;
int FailingSync(int fd) {
  if (++syncCalls == failAt) return EIO;
  return fsync(fd) == 0 ? 0 : errno;
}

// A write in place that fails at a flush puts the old file back whole where it can: before the
// file is cut short always, and after it when every old byte is held. A file longer than what
// is held keeps the new text once cut, never the old head over zeros.
TEST(RewriteInPlace, AFailedFlushLeavesTheOldFileOrTheNewOneNeverAMix) {
  constexpr size_t kHeld = 1 << 20;
  const std::string small = "2.00\r\nOld Board, a longer line\r\n";
  const std::string big = "2.00\r\n" + std::string(kHeld + 4096, 'z') + "\r\n";
  const std::string shorter = "2.00\r\nNew\r\n";
  const std::string longer = "2.00\r\n" + std::string(100, 'n') + "\r\n";
  struct Case {
    const char* what;
    const std::string& old;
    const std::string& written;
    int failAt;
    const std::string& after;
  } cases[] = {
      {"no failure", big, shorter, 0, shorter},
      {"a long file, the first flush fails", big, shorter, 1, big},
      {"a long file, the flush after the cut fails", big, shorter, 2, shorter},
      {"a held file, the flush after the cut fails", small, shorter, 2, small},
      {"a held file grown, the flush fails", small, longer, 1, small},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Path("x.dir");
    WriteFile(path, c.old);
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const ReadBack held = ReadFromStart(fd, kHeld);
    syncCalls = 0;
    failAt = c.failAt;
    EXPECT_EQ(RewriteInPlace(fd, held, static_cast<off_t>(c.old.size()), c.written, FailingSync),
              c.failAt == 0 ? 0 : EIO);
    close(fd);
    EXPECT_TRUE(ReadFile(path) == c.after)
        << "the file holds " << ReadFile(path).size() << " bytes";
  }
}

}  // namespace
}  // namespace app
