// Puts a fresh 80x25 pseudo-terminal on stdin and stdout for the lifetime of the object, so
// the terminal backend can run in-process; a thread keeps everything written to it, so
// writes never block. Stdin and stdout come back when the object goes.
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
  PtyOnStdio() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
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
