#include "app/run/listed_boards.h"

#include <sys/stat.h>

#include <utility>

#include "app/formats/board_folder.h"
#include "app/formats/directory_file.h"
#include "kit/posix/path_parts.h"

namespace app {
namespace {

// The file's name in its folder: what comes after the last slash of the path ForEachBoard made.
std::string_view NameInFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file word is a board when it loads and is no blank form (an empty file, or one gone).
bool IsBoard(const LoadResult& loaded) {
  return loaded.file && loaded.file->stamp.state == FileStamp::State::kPresent &&
         loaded.file->stamp.size > 0;
}

}  // namespace

ListedBoards::ListedBoards(std::vector<std::string> words) : words_(std::move(words)) {}

BoardsRead ListedBoards::Read() const {
  BoardsRead read;
  read.title.place = OneFolder() ? words_[0] : std::to_string(words_.size()) + " files";
  // One folder shows its files by their names; several words by their whole paths, as given.
  const bool byName = OneFolder();
  const BoardVisitor keep = [&](const std::string& path, LoadedFile&& file) {
    read.table.Add(byName ? NameInFolder(path) : std::string_view(path), 0,
                   file.document.record, file.document.flags);
  };
  for (const std::string& word : words_) {
    if (byName || IsFolder(word)) {
      const FolderReading folder = ForEachBoard(word, keep);
      if (folder.outcome != FolderReading::Outcome::kRead) {
        read.refusal = folder.refusal;
        return read;
      }
      read.title.leftOut += static_cast<int>(folder.leftOut);
      continue;
    }
    LoadResult loaded = LoadDirectoryFile(word);
    if (IsBoard(loaded))
      keep(word, std::move(*loaded.file));
    else
      ++read.title.leftOut;
  }
  if (!byName) read.table.Sort(BoardOrderLess);
  read.table.ShrinkToFit();
  read.outcome = BoardsRead::Outcome::kRead;
  return read;
}

std::string ListedBoards::PathOf(const BoardTable& table, int i) const {
  const std::string name(table.Name(i));
  return OneFolder() ? kit::InDirectory(words_[0], name) : name;
}

int ListedBoards::Find(const BoardTable& table, const std::string& path) const {
  return table.Find(0, OneFolder() ? NameInFolder(path) : std::string_view(path));
}

std::string ListedBoards::NewPath(const std::string& name) const {
  return OneFolder() ? kit::InDirectory(words_[0], name) : name;
}

void ListedBoards::Join(const std::string& path) {
  if (!OneFolder()) words_.push_back(path);
}

}  // namespace app
