// Test helpers for code that runs child programs and touches files in the working directory:
// a scratch directory that is the working directory while it lives, file helpers, and a
// capture of what is written to a file descriptor.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace flow_test {

class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/plv-flow-test.XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Absolute path of name inside the directory.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

inline void WriteFile(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream(name, std::ios::binary) << bytes;
  chmod(name.c_str(), mode);
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool Exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

// While alive, what is written to fd goes into a file; Text() reads it back.
class CaptureFd {
 public:
  explicit CaptureFd(int fd) : fd_(fd) {
    std::fflush(nullptr);
    char pattern[] = "/tmp/plv-flow-capture.XXXXXX";
    const int file = mkstemp(pattern);
    path_ = pattern;
    saved_ = dup(fd_);
    dup2(file, fd_);
    close(file);
  }
  ~CaptureFd() {
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    std::remove(path_.c_str());
  }
  CaptureFd(const CaptureFd&) = delete;
  CaptureFd& operator=(const CaptureFd&) = delete;

  std::string Text() const {
    std::fflush(nullptr);
    return ReadFile(path_);
  }

 private:
  int fd_;
  int saved_;
  std::string path_;
};

}  // namespace flow_test
