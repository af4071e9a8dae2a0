// Test helpers for code that touches files: a fresh directory that is removed with all it
// holds, file helpers, and a capture of what is written to a file descriptor.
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

namespace test_support {

// A new directory under the temporary directory, removed (whatever its permissions were
// set to by the test) when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plv-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Path of name inside the directory.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A TempDir that is the working directory while it lives.
class ScratchDir : public TempDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~ScratchDir() { std::filesystem::current_path(previous_); }

 private:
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
    char pattern[] = "/tmp/plv-capture.XXXXXX";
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

}  // namespace test_support
