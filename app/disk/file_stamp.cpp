#include "app/disk/file_stamp.h"

#include <cerrno>

namespace app {

FileStamp FileStamp::Of(const struct stat& info) {
  FileStamp stamp;
  stamp.state = State::kPresent;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  return stamp;
}

FileStamp FileStamp::Now(const std::string& name) {
  struct stat info {};
  if (stat(name.c_str(), &info) == 0) return Of(info);
  FileStamp stamp;
  stamp.state = errno == ENOENT ? State::kMissing : State::kUnknown;
  return stamp;
}

bool FileStamp::operator==(const FileStamp& other) const {
  if (state == State::kUnknown || other.state == State::kUnknown) return false;
  if (state != other.state) return false;
  if (state == State::kMissing) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

}  // namespace app
