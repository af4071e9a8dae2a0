#include "app/formats/board_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "app/disk/folder_flush.h"
#include "app/disk/in_place.h"
#include "app/disk/link_path.h"
#include "app/disk/regular_file.h"
#include "app/formats/save_message.h"
#include "kit/posix/path_parts.h"
#include "kit/posix/unique_fd.h"
#include "kit/text/printable.h"

namespace app {
namespace {

// Letters folded to lower case, so "_" and "[" come before every letter, as in a Unix listing.
char FoldedLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The program's own copies of a board hold "2.00" too, but are no boards: a recovery copy
// (NAME~plv) and the edits a hangup kept (NAME.save, NAME.save.1, ...). Editing them with the
// folder's boards would spoil the copy that is to be recovered from.
bool IsOwnCopy(std::string_view name) {
  if (name.ends_with(kRecoverySuffix)) return true;
  const size_t digits = name.find_last_not_of("0123456789");
  if (digits != std::string_view::npos && digits + 1 < name.size() && name[digits] == '.')
    name = name.substr(0, digits);  // NAME.save.N
  return name.ends_with(kKeptEditsSuffix) && name.size() > std::strlen(kKeptEditsSuffix);
}

struct Entry {
  std::string name;
  unsigned char type = DT_UNKNOWN;  // as the directory listed it
};

FolderReading NotRead(const std::string& folder, int error) {
  FolderReading reading;
  reading.refusal = "cannot read " + kit::Printable(folder) + ": " + std::strerror(error);
  return reading;
}

// The folder opened for listing, its name followed under the link rule as a file's is;
// throughLink says whether a link was on the way to it.
kit::UniqueFd OpenFolder(const std::string& folder, std::string& refusal, bool& throughLink) {
  const ResolvedPath place = ResolvePath(folder);
  throughLink = place.throughLink;
  int error = 0;
  if (place.outcome == ResolvedPath::Outcome::kRefused) {
    refusal = "cannot read " + kit::Printable(folder) + ": " + kit::Printable(place.refusal);
    return kit::UniqueFd();
  }
  if (place.outcome == ResolvedPath::Outcome::kFailed)
    error = place.error;
  else if (!place.exists)
    error = ENOENT;
  else if (!S_ISDIR(place.info.st_mode))
    error = ENOTDIR;
  kit::UniqueFd fd;
  if (error == 0) {
    fd.Reset(openat(place.dir.get(), place.entry.c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) error = errno;
  }
  if (error != 0) refusal = NotRead(folder, error).refusal;
  return fd;
}

// Every name in the folder but "." and "..", with its type; false with errno set on an error.
bool ListFolder(int fd, std::vector<Entry>& entries) {
  // The listing gets a descriptor of its own, which closedir closes.
  const int listed = dup(fd);
  if (listed < 0) return false;
  DIR* dir = fdopendir(listed);
  if (dir == nullptr) {
    const int error = errno;
    close(listed);
    errno = error;
    return false;
  }
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type});
    errno = 0;
  }
  const int error = errno;
  closedir(dir);
  errno = error;
  return error == 0;
}

bool IsFolderIn(int fd, const std::string& name) {
  struct stat info {};
  return fstatat(fd, name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(int fd, const std::string& name) {
  struct stat info {};
  return fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

bool BoardOrderLess(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char fa = FoldedLetter(a[i]), fb = FoldedLetter(b[i]);
    if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

FolderReading ForEachBoard(const std::string& folder, const BoardVisitor& visit) {
  FolderReading reading;
  bool folderThroughLink = false;
  const kit::UniqueFd fd = OpenFolder(folder, reading.refusal, folderThroughLink);
  if (!fd.IsOpen()) return reading;
  std::vector<Entry> entries;
  if (!ListFolder(fd.get(), entries)) return NotRead(folder, errno);
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return BoardOrderLess(a.name, b.name); });
  reading.outcome = FolderReading::Outcome::kRead;
  for (Entry& entry : entries) {
    if (entry.type == DT_DIR) continue;
    if (IsOwnCopy(entry.name)) {
      ++reading.leftOut;
      continue;
    }
    const std::string path = kit::InDirectory(folder, entry.name);
    // A regular file is opened in the folder in one step; a link is followed by its whole
    // name, under the rule, and a link to a folder is a folder.
    OpenedFile opened;
    if (entry.type == DT_REG) {
      opened = OpenRegularFileIn(fd.get(), entry.name);
      // The file's whole name leads where the folder's does.
      opened.throughLink = folderThroughLink;
    }
    if (entry.type != DT_REG ||
        (opened.outcome == OpenedFile::Outcome::kFailed && opened.error == ELOOP)) {
      if (IsFolderIn(fd.get(), entry.name)) continue;
      if (!Exists(fd.get(), entry.name)) continue;  // removed meanwhile
      opened = OpenRegularFile(path);
    }
    if (opened.outcome == OpenedFile::Outcome::kMissing && entry.type == DT_REG) continue;
    LoadResult loaded = LoadOpenedFile(path, opened);
    // An empty file (or a link leading nowhere) loads as a blank form, which is no board.
    if (!loaded.file || loaded.file->stamp.state != FileStamp::State::kPresent ||
        loaded.file->stamp.size == 0) {
      ++reading.leftOut;
      continue;
    }
    visit(path, std::move(*loaded.file));
  }
  return reading;
}

void FlushFoldersOf(const std::vector<std::string>& paths) {
  std::set<std::string> folders;
  for (const std::string& path : paths) folders.insert(kit::DirectoryOf(path));
  // The files are in place already: a folder that cannot be flushed fails no save.
  for (const std::string& folder : folders) FlushFolder(folder);
}

}  // namespace app
