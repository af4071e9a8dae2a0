// The help program in the working directory. It is opened once, checked on the open file and
// copied into a sealed memory file; the digest is taken of that copy and that copy is what
// runs, so nothing done to the file afterwards (put under its name or written in place) is
// ever what runs.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "kit/posix/unique_fd.h"

namespace app {

inline constexpr char kHelpProgramName[] = "PLV-BBS.EXE";
// The name the user is shown and the program is started under.
inline constexpr char kShownHelpProgramName[] = "./PLV-BBS.EXE";
// A larger file is no help program: it is not read, hashed or asked about.
inline constexpr off_t kLargestHelpProgram = 16 * 1024 * 1024;

class HelpProgram {
 public:
  HelpProgram() = default;  // no program

  // Opens name in the working directory, never through a symbolic link, and keeps it only when
  // the open file is a regular file of at most kLargestHelpProgram bytes owned by the user or
  // root that neither its group nor others may write, in a directory that keeps strangers out,
  // and when a "#!" first line names its interpreter by an absolute path. Otherwise, or when
  // it cannot be read or copied, gives no program.
  static HelpProgram Open(const std::string& name);

  bool IsOpen() const { return fd_.IsOpen(); }
  // The sealed copy, close-on-exec: only the help program's own child may keep it.
  int fd() const { return fd_.get(); }
  // What the file was when it was opened (owner, size, time), for the question.
  const struct stat& info() const { return info_; }
  // Absolute name the program was found under.
  const std::string& path() const { return path_; }
  // SHA-256 of the copy.
  const std::string& digest() const { return digest_; }

 private:
  kit::UniqueFd fd_;
  struct stat info_ {};
  std::string path_;
  std::string digest_;
};

// True unless content starts with "#!" and the interpreter named there is not an absolute
// path (one that the working directory, or PATH, would decide).
bool InterpreterIsAbsolute(const std::string& firstBytes);

}  // namespace app
