/*
 * Looks up and records approvals as text lines in one file, reached through the descriptor of its
 * directory. Lookup and recording both start with OpenPrivateDir and then ReadLines, which gives
 * either a reason to leave the file alone or its lines with the open descriptor and stat data. A
 * lookup compares those lines with a path and digest; recording builds the whole text anew and
 * passes it to ReplaceExisting or CreateNew. Nothing is cached between calls, so an edit to the
 * file counts from the next call on.
 */
#include "app/help/help_approvals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "app/disk/private_dir.h"
#include "app/disk/read_back.h"
#include "app/disk/safe_place.h"
#include "app/disk/stand_in.h"
#include "app/system/environment.h"
#include "kit/posix/ignored_signal.h"
#include "kit/posix/path_parts.h"
#include "kit/posix/unique_fd.h"
#include "kit/text/printable.h"

namespace app {

namespace {

constexpr char kFileName[] = "approved-help-programs";

// More than ten thousand approvals: not a file this program wrote.
constexpr size_t kLargestFile = 1024 * 1024;

// No lines and no reason can mean a missing file, an empty one or one whose lines were dropped; fd
// tells them apart, being open only when the file was there and read whole.
struct Lines {
  std::vector<std::string> lines;
  std::string unsafe;  // why the file is not used
  kit::UniqueFd fd;    // the file, when there is one
  struct stat info {};
};

// Blank lines are kept and a last line needs no newline: "a\n\nb" gives "a", "" and "b", while
// "a\n" gives just "a".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines of the approvals file in dir; none when there is none yet. A file others could
// have written approves nothing this time, and is made the user's alone.
Lines ReadLines(int dir) {
  Lines found;
  // O_NONBLOCK keeps a FIFO under this name from blocking the open; the S_ISREG check then refuses
  // it.
  kit::UniqueFd fd(
      openat(dir, kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.IsOpen()) {
    if (errno == ELOOP)
      found.unsafe = "is a symbolic link";
    else if (errno != ENOENT)
      found.unsafe = std::string("cannot be read: ") + std::strerror(errno);
    return found;
  }
  struct stat& info = found.info;
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    found.unsafe = "is not a regular file";
    return found;
  }
  if (info.st_uid != CurrentUser()) {
    found.unsafe = "belongs to another user";
    return found;
  }
  // Taken before fchmod, since info.st_mode is overwritten next: a file found as 0664 becomes
  // 0600, and its lines must still be dropped.
  const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if ((info.st_mode & 07077) != 0 && fchmod(fd.get(), 0600) == 0) info.st_mode = S_IFREG | 0600;
  const ReadBack read = ReadFromStart(fd.get(), kLargestFile);
  if (!read.Whole()) {
    found.unsafe = read.outcome == ReadBack::Outcome::kFailed
                       ? std::string("cannot be read: ") + std::strerror(read.error)
                       : "is too large to be the approvals file";
    return found;
  }
  // Handed over even when the lines are dropped, so RecordApproval replaces the file, then holding
  // the new approval alone, instead of trying to create it.
  found.fd = std::move(fd);
  if (!othersMayWrite) found.lines = SplitLines(read.bytes);
  return found;
}

// The path part of an approval line ("digest path"), or empty.
std::string_view PathOf(std::string_view line) {
  // Only the first blank separates, so a path with blanks stays whole: "ab12 /my dir/x" gives "/my
  // dir/x". The result points into line and must not outlive it.
  const size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

}  // namespace

std::string ApprovalsFile(const std::vector<std::string>& environment) {
  const std::string dir = ProgramStateDir(environment);
  return dir.empty() ? dir : dir + "/" + kFileName;
}

Approval LookUpApproval(const std::string& file, const std::string& path, const std::string& digest,
                        std::string& whyNotKept) {
  if (file.empty()) return Approval::kUnknown;
  const PrivateDir dir = OpenPrivateDir(kit::DirectoryOf(file), false);
  if (dir.outcome == PrivateDir::Outcome::kUnsafe) whyNotKept = dir.unsafe;
  if (dir.outcome != PrivateDir::Outcome::kOpened) return Approval::kUnknown;
  const Lines read = ReadLines(dir.fd.get());
  if (!read.unsafe.empty()) whyNotKept = kit::Printable(file) + " " + read.unsafe;
  // The file holds paths in their Printable form, so the comparison needs that form too.
  const std::string shown = kit::Printable(path);
  Approval found = Approval::kUnknown;
  for (const std::string& line : read.lines) {
    if (PathOf(line) != shown) continue;
    if (line.compare(0, line.find(' '), digest) == 0) return Approval::kApproved;
    // The search goes on, as a later line for the same path may still carry the right digest.
    found = Approval::kChanged;
  }
  return found;
}

SaveResult RecordApproval(const std::string& file, const std::string& path,
                          const std::string& digest) {
  if (file.empty()) return SaveFailure("neither XDG_STATE_HOME nor HOME names a directory");
  const PrivateDir dir = OpenPrivateDir(kit::DirectoryOf(file), true);
  if (dir.outcome != PrivateDir::Outcome::kOpened) return SaveFailure(dir.unsafe);
  const Lines read = ReadLines(dir.fd.get());
  if (!read.unsafe.empty()) return SaveFailure(kit::Printable(file) + " " + read.unsafe);
  const std::string shown = kit::Printable(path);
  std::string bytes;
  // Leaves out every older line of this path, so that one remains, and blank lines too.
  for (const std::string& line : read.lines)
    if (PathOf(line) != shown && !line.empty()) bytes += line + "\n";
  bytes += digest + " " + shown + "\n";
  // A file size limit makes the write fail, not end the program with a temporary file left.
  const kit::IgnoredSignal ignoreFileSize(SIGXFSZ);
  const StandInResult replaced =
      read.fd.IsOpen() ? ReplaceExisting(dir.fd.get(), kFileName, read.fd.get(), read.info, bytes)
                       : CreateNew(dir.fd.get(), kFileName, bytes, 0600);
  switch (replaced.outcome) {
    case StandInResult::Outcome::kDone:
      return SaveSuccess();
    case StandInResult::Outcome::kNameTaken:
      return SaveFailure(kit::Printable(file) + " appeared meanwhile");
    case StandInResult::Outcome::kCannotStandIn:
      return SaveFailure(kit::Printable(file) + " cannot be replaced whole");
    case StandInResult::Outcome::kFailed:
    case StandInResult::Outcome::kNoRoom:
      break;
  }
  return SaveFailure(std::strerror(replaced.error));
}

}  // namespace app
