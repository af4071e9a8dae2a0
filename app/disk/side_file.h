// A new file that goes with a file: beside it where its directory takes one, else in the
// program's state directory under a name made of the file's whole path. Made with O_EXCL and
// never through a link, so it is never written over anything.
#pragma once

#include <functional>
#include <string>

#include "kit/posix/unique_fd.h"

namespace app {

struct SideFile {
  enum class Outcome {
    kFailed,     // could be made in neither place; see error
    kNameTaken,  // every name tried is taken
    kMade,
  };
  Outcome outcome = Outcome::kFailed;
  int error = 0;      // errno when kFailed
  kit::UniqueFd dir;  // when kMade: the directory that holds it
  std::string entry;  // when kMade: its name there
  std::string shown;  // its path, for messages (also when kNameTaken: the first name tried)
};

// Where a side file of the file entry in dir may go, and what it is called there.
struct SidePlaces {
  int dir = -1;              // the file's directory (O_PATH will do); -1: only stateDir is used
  std::string entry;         // the file's name in dir
  std::string shownPath;     // the file's path as the user knows it, for messages
  std::string stateDir;      // the program's state directory (absolute); empty for none
  std::string absolutePath;  // when dir is -1: the file's absolute path, to name it in stateDir
};

// Writes a side file's content into fd; 0 or the errno of the write that failed.
using SideFill = std::function<int(int fd)>;

// Makes a side file, readable and writable by its owner only, filled by fill and flushed with
// its directory. Its name is the file's name followed by suffix, beside the file when the
// directory may be written and is not append-only (a file there could never go again), else in
// stateDir (made under the private-directory rules) as StateDirName gives it. A side file that
// cannot be filled beside the file (a full disk, say) is removed and made in stateDir instead.
// numbered: when the name is taken, suffix.1, suffix.2, ... are tried; without, a taken name is
// kNameTaken.
SideFile MakeSideFile(const SidePlaces& places, const std::string& suffix, const SideFill& fill,
                      bool numbered);

// MakeSideFile for the file name, followed under the link rule of link_path.h: beside the file
// the links lead to, or only in stateDir when a link is refused or the way is not there.
SideFile MakeSideFileFor(const std::string& name, const std::string& stateDir,
                         const std::string& suffix, const SideFill& fill, bool numbered);

// Removes a side file made by MakeSideFile.
void RemoveSideFile(const SideFile& made);

// The path of an existing side file of the file with that suffix (beside it, else in
// stateDir); empty when there is none.
std::string FindSideFile(const SidePlaces& places, const std::string& suffix);

// FindSideFile with the state directory (places.stateDir) open already as stateDirFd, or -1
// when there is none: for looking for the side files of many files.
std::string FindSideFileIn(const SidePlaces& places, const std::string& suffix, int stateDirFd);

// The file's absolute path as the kernel knows its directory; empty when that cannot be told.
std::string AbsolutePathOf(int dir, const std::string& entry);

// The name in the state directory for the file at absolutePath: the path with "%2F" for each
// "/" and "%25" for each "%", so that no two files share one, followed by suffix.
std::string StateDirName(const std::string& absolutePath, const std::string& suffix);

}  // namespace app
