// Loaded with LD_PRELOAD, a write(2) that stalls in the middle on one file, so that a test can
// kill a save while it rewrites that file in place. With PLV_SLOW_FILE naming the file, the
// first write to it of more than one byte writes half of them, creates PLV_SLOW_MARK (the test
// waits for it, not for time) and then waits up to a minute before it returns; the rest of the
// bytes come with the caller's next write. Every other write goes straight to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

WriteFunction RealWrite() {
  static WriteFunction real = [] {
    WriteFunction found = nullptr;
    void* symbol = dlsym(RTLD_NEXT, "write");
    std::memcpy(&found, &symbol, sizeof found);
    return found;
  }();
  return real;
}

bool IsTheSlowFile(int fd) {
  const char* slow = std::getenv("PLV_SLOW_FILE");
  struct stat written {}, named {};
  return slow != nullptr && fstat(fd, &written) == 0 && S_ISREG(written.st_mode) &&
         stat(slow, &named) == 0 && written.st_dev == named.st_dev &&
         written.st_ino == named.st_ino;
}

void Mark() {
  if (const char* mark = std::getenv("PLV_SLOW_MARK"); mark != nullptr)
    close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}

void Stall() {
  const timespec step = {0, 10 * 1000 * 1000};
  for (int i = 0; i < 6000; ++i) nanosleep(&step, nullptr);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static bool stalled = false;
  if (stalled || count < 2 || !IsTheSlowFile(fd)) return RealWrite()(fd, bytes, count);
  stalled = true;
  const ssize_t written = RealWrite()(fd, bytes, count / 2);
  Mark();
  Stall();
  return written;
}
