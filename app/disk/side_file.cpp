/*
 * Makes, finds and removes a companion file, tried beside its file first and in the state
 * directory second. MakeSideFileFor turns a name into a SidePlaces for MakeSideFile, which has
 * MakeIn create, fill and flush the file in whichever directory takes it. The searches build their
 * names with the same helpers, so a change to the naming would hide files made earlier.
 * RemoveSideFile works through the directory descriptor kept in the result, not through the shown
 * path.
 */
#include "app/disk/side_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "app/disk/directory_fd.h"
#include "app/disk/link_path.h"
#include "app/disk/private_dir.h"
#include "app/disk/sync_file.h"
#include "kit/posix/path_parts.h"

namespace app {

namespace {

// Enough for every copy a user would keep; beyond, something keeps making names.
constexpr int kMostNumbers = 1000;

std::string Numbered(const std::string& name, int number) {
  return number == 0 ? name : name + "." + std::to_string(number);
}

// Makes name (or, numbered, the first free numbered name) in dir and fills it; the outcome, with
// entry set to the name made.
SideFile MakeIn(int dir, const std::string& name, const SideFill& fill, bool numbered) {
  SideFile made;
  // Numbered, "a.bak" is tried as a.bak, a.bak.1 and so on up to a.bak.999. Only a taken name
  // moves on to the next number; another error ends the loop at once.
  for (int number = 0; number < (numbered ? kMostNumbers : 1); ++number) {
    const std::string entry = Numbered(name, number);
    kit::UniqueFd fd(openat(dir, entry.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (!fd.IsOpen() && errno == EEXIST) continue;
    if (!fd.IsOpen()) {
      made.error = errno;
      return made;
    }
    int error = fill(fd.get());
    if (error == 0) error = SyncFile(fd.get());
    // Closed by hand because close can still report a failed write, which the destructor could not
    // pass on; Release keeps the descriptor from being closed twice.
    if (error == 0 && close(fd.Release()) != 0) error = errno;
    if (error != 0) {
      unlinkat(dir, entry.c_str(), 0);
      made.error = error;
      return made;
    }
    SyncDirectory(dir);
    made.outcome = SideFile::Outcome::kMade;
    made.entry = entry;
    return made;
  }
  made.outcome = SideFile::Outcome::kNameTaken;
  return made;
}

std::string BesideName(const SidePlaces& places, const std::string& suffix) {
  return places.entry + suffix;
}

std::string BesideShown(const SidePlaces& places, const std::string& entry) {
  const std::string dir = kit::DirectoryOf(places.shownPath);
  // A bare "a.txt" shows the side name alone, while "./a.txt" keeps the directory as the user
  // wrote it.
  return dir == "." && places.shownPath.rfind("./", 0) != 0 ? entry : kit::InDirectory(dir, entry);
}

}  // namespace

std::string AbsolutePathOf(int dir, const std::string& entry) {
  const std::string link = "/proc/self/fd/" + std::to_string(dir);
  char target[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), target, sizeof target);
  // readlink adds no ending null and does not say when it cut the text, so a full buffer counts as
  // cut. A descriptor without a path, such as a pipe, gives text that does not begin with a slash.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target || target[0] != '/') return {};
  return kit::InDirectory(std::string(target, static_cast<size_t>(n)), entry);
}

// "/a%b" with ".bak" becomes "%2Fa%25b.bak". Without the escape for "%", a file whose name holds a
// literal "%2F" could share a name with a path that has a slash there.
std::string StateDirName(const std::string& absolutePath, const std::string& suffix) {
  std::string name;
  for (const char c : absolutePath) {
    if (c == '/')
      name += "%2F";
    else if (c == '%')
      name += "%25";
    else
      name += c;
  }
  return name + suffix;
}

SideFile MakeSideFile(const SidePlaces& places, const std::string& suffix, const SideFill& fill,
                      bool numbered) {
  const std::string beside = BesideName(places, suffix);
  // Why it is not beside the file, said when the state directory cannot take it either.
  SideFile failed;
  // Stands when nothing is tried beside the file; an attempt there puts its own error in its
  // place.
  failed.error = EACCES;
  if (places.dir >= 0 && TakesNewNames(places.dir)) {
    SideFile made = MakeIn(places.dir, beside, fill, numbered);
    failed.error = made.error;
    if (made.outcome == SideFile::Outcome::kNameTaken) made.shown = BesideShown(places, beside);
    // A taken name is an answer too and is returned; only kFailed goes on to the state directory.
    // There fill is called again on a new, empty file, so it must be able to write the whole
    // content twice.
    if (made.outcome != SideFile::Outcome::kFailed) {
      if (made.outcome == SideFile::Outcome::kMade) {
        // A duplicate, since the result owns its descriptor while places.dir stays the caller's.
        made.dir.Reset(fcntl(places.dir, F_DUPFD_CLOEXEC, 0));
        made.shown = BesideShown(places, made.entry);
      }
      return made;
    }
  }
  if (places.stateDir.empty()) return failed;
  const std::string absolute =
      places.dir < 0 ? places.absolutePath : AbsolutePathOf(places.dir, places.entry);
  if (absolute.empty()) return failed;
  PrivateDir state = OpenPrivateDir(places.stateDir, true);
  if (state.outcome != PrivateDir::Outcome::kOpened) return failed;
  const std::string name = StateDirName(absolute, suffix);
  SideFile made = MakeIn(state.fd.get(), name, fill, numbered);
  if (made.outcome == SideFile::Outcome::kMade) {
    made.dir = std::move(state.fd);
    made.shown = kit::InDirectory(places.stateDir, made.entry);
  } else if (made.outcome == SideFile::Outcome::kNameTaken) {
    made.shown = kit::InDirectory(places.stateDir, name);
  }
  return made;
}

SideFile MakeSideFileFor(const std::string& name, const std::string& stateDir,
                         const std::string& suffix, const SideFill& fill, bool numbered) {
  const ResolvedPath place = ResolvePath(name);
  if (place.Reached())
    return MakeSideFile({place.dir.get(), place.entry, place.path, stateDir, {}}, suffix, fill,
                        numbered);
  // With no directory descriptor to ask the kernel about, the absolute path is built from the name
  // and the working directory.
  std::string absolute = name;
  if (!kit::IsAbsolutePath(name)) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
      return SideFile{SideFile::Outcome::kFailed, errno, {}, {}, {}};
    absolute = kit::InDirectory(cwd, name);
  }
  return MakeSideFile({-1, {}, name, stateDir, absolute}, suffix, fill, numbered);
}

void RemoveSideFile(const SideFile& made) {
  if (made.outcome == SideFile::Outcome::kMade) unlinkat(made.dir.get(), made.entry.c_str(), 0);
}

namespace {

// The side file in the state directory open as stateDirFd; empty when there is none.
std::string FindInStateDir(const SidePlaces& places, const std::string& suffix, int stateDirFd) {
  const std::string absolute = AbsolutePathOf(places.dir, places.entry);
  if (absolute.empty()) return {};
  const std::string name = StateDirName(absolute, suffix);
  struct stat info {};
  if (fstatat(stateDirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    return kit::InDirectory(places.stateDir, name);
  return {};
}

bool BesideThere(const SidePlaces& places, const std::string& beside) {
  struct stat info {};
  // A dangling link counts as there, just as O_EXCL finds its name taken.
  return fstatat(places.dir, beside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

// Looks for the unnumbered name only, so "a.bak.1" is not found by ".bak". A state directory that
// is missing or refused gives an empty result, and looking does not create it.
std::string FindSideFile(const SidePlaces& places, const std::string& suffix) {
  const std::string beside = BesideName(places, suffix);
  if (BesideThere(places, beside)) return BesideShown(places, beside);
  if (places.stateDir.empty()) return {};
  const PrivateDir state = OpenPrivateDir(places.stateDir, false);
  if (state.outcome != PrivateDir::Outcome::kOpened) return {};
  return FindInStateDir(places, suffix, state.fd.get());
}

std::string FindSideFileIn(const SidePlaces& places, const std::string& suffix, int stateDirFd) {
  const std::string beside = BesideName(places, suffix);
  if (BesideThere(places, beside)) return BesideShown(places, beside);
  return stateDirFd < 0 ? std::string() : FindInStateDir(places, suffix, stateDirFd);
}

}  // namespace app
