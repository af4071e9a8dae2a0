// The help program in the working directory. It is opened once, checked and fingerprinted on
// the open file, and later run from that same open file, so a file put under its name
// afterwards is never what runs.
#pragma once

#include <sys/stat.h>

#include <string>

#include "kit/posix/unique_fd.h"

namespace app {

inline constexpr char kHelpProgramName[] = "PLV-BBS.EXE";
// The name the user is shown and the program is started under.
inline constexpr char kShownHelpProgramName[] = "./PLV-BBS.EXE";

class HelpProgram {
 public:
  HelpProgram() = default;  // no program

  // Opens name in the working directory, never through a symbolic link, and keeps it only when
  // the open file is a regular file owned by the user or root that neither its group nor others
  // may write, in a directory that others may not write unless it is sticky and owned by the
  // user or root. Otherwise, or when it cannot be read, gives no program.
  static HelpProgram Open(const std::string& name);

  bool IsOpen() const { return fd_.IsOpen(); }
  // The open file, close-on-exec: only the help program's own child may keep it.
  int fd() const { return fd_.get(); }
  const struct stat& info() const { return info_; }
  // Absolute name the program was found under.
  const std::string& path() const { return path_; }
  // SHA-256 of the content when it was opened.
  const std::string& digest() const { return digest_; }
  // True while the content still has the digest taken when it was opened.
  bool Unchanged() const;

 private:
  kit::UniqueFd fd_;
  struct stat info_ {};
  std::string path_;
  std::string digest_;
};

}  // namespace app
