// Puts a fresh pseudo-terminal (80x25 unless asked otherwise; 0x0 is a terminal that does
// not tell its size) on stdin and stdout for the lifetime of the object, so the terminal
// backend can run in-process; a thread keeps everything written to it, so writes never block.
// Stdin and stdout come back when the object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace test_support {

class PtyOnStdio {
 public:
  explicit PtyOnStdio(int rows = 25, int cols = 80) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(slave, TIOCSWINSZ, &size);
    std::fflush(stdout);
    savedIn_ = dup(STDIN_FILENO);
    savedOut_ = dup(STDOUT_FILENO);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    drain_ = std::thread([this] { Drain(); });
    ok_ = true;
  }
  PtyOnStdio(const PtyOnStdio&) = delete;
  PtyOnStdio& operator=(const PtyOnStdio&) = delete;
  ~PtyOnStdio() {
    if (ok_) {
      std::fflush(stdout);
      dup2(savedIn_, STDIN_FILENO);
      dup2(savedOut_, STDOUT_FILENO);
      close(savedIn_);
      close(savedOut_);
      stop_ = true;
      drain_.join();
    }
    if (master_ >= 0) close(master_);
  }

  bool ok() const { return ok_; }
  // Types bytes on the terminal's keyboard, in one write.
  void Type(std::string_view keys) {
    [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
  }
  // Everything the terminal has received once it holds text, waiting up to 10 s for it: what
  // was written before that text has come too, whatever the load.
  std::string ReceivedUpTo(std::string_view text) {
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (received_.find(text) != std::string::npos) return received_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // Waits (up to 10 s) until bytes typed are all waiting to be read on stdin, so that the
  // program finds them there together, as keys typed ahead; false if they never are.
  bool InputWaiting(size_t bytes) {
    for (int i = 0; i < 1000; ++i) {
      int waiting = 0;
      if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && static_cast<size_t>(waiting) >= bytes)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Everything the terminal has received, once the output has come to rest.
  std::string Settled() {
    long last = -1;
    while (last != count_.load()) {
      last = count_.load();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  void Drain() {
    char buffer[1 << 16];
    while (!stop_) {
      pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 10) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<size_t>(n));
      count_ += n;
    }
  }

  int master_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
  bool ok_ = false;
  std::atomic<bool> stop_ = false;
  std::atomic<long> count_ = 0;
  std::mutex mutex_;
  std::string received_;
  std::thread drain_;
};

}  // namespace test_support
