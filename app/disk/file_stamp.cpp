/*
 * Builds stamps from stat results and compares two by presence first, then by bytes, and by
 * identity, size and times only as a fallback.
 */
#include "app/disk/file_stamp.h"

namespace app {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileStamp FileStamp::Of(const struct stat& info, std::optional<std::string> content) {
  FileStamp stamp;
  stamp.state = State::kPresent;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;
  stamp.content = std::move(content);
  return stamp;
}

bool FileStamp::Matches(const FileStamp& other) const {
  if (state != other.state) return false;
  if (state == State::kMissing) return true;
  // Tests whether content is there, not its length: two empty files read whole match here,
  // whatever their inodes and times.
  if (content && other.content) return *content == *other.content;
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

}  // namespace app
