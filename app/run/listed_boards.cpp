/*
 * Reads the boards of the command line's words into a table and turns its rows back into paths.
 * The constructor settles once which words are folders; Read stores with each row the index of its
 * word, and PathOf uses that index to rebuild the path. Join only appends to words_, so the
 * indexes in a table read earlier stay valid.
 */
#include "app/run/listed_boards.h"

#include <utility>

#include "app/formats/board_folder.h"
#include "app/formats/directory_file.h"
#include "kit/posix/path_kind.h"
#include "kit/posix/path_parts.h"

namespace app {
namespace {

// What comes after the last slash: a file's name in its folder.
std::string_view NameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file word is a board when it loads and is no blank form (an empty file, or one gone).
bool IsBoard(const LoadResult& loaded) {
  return loaded.file && loaded.file->stamp.state == FileStamp::State::kPresent &&
         loaded.file->stamp.size > 0;
}

}  // namespace

ListedBoards::ListedBoards(const std::vector<std::string>& words) {
  for (const std::string& word : words) words_.push_back({word, kit::IsFolder(word)});
}

BoardsRead ListedBoards::Read() const {
  BoardsRead read;
  read.title.place = OneFolder() ? words_[0].word : std::to_string(words_.size()) + " files";
  std::uint32_t source = 0;
  // Captures source by reference, so each row gets the index of the word being read at that
  // moment.
  const BoardVisitor keep = [&](const std::string& path, LoadedFile&& file) {
    read.table.Add(NameOf(path), source, file.document.record, file.document.flags);
  };
  for (; source < words_.size(); ++source) {
    const Word& word = words_[source];
    if (word.isFolder) {
      const FolderReading folder = ForEachBoard(word.word, keep);
      if (folder.outcome != FolderReading::Outcome::kRead) {
        read.refusal = folder.refusal;
        // The outcome is still kNotRead: one unreadable folder gives up the whole reading, and the
        // rows gathered so far are not to be used.
        return read;
      }
      read.title.leftOut += static_cast<int>(folder.leftOut);
      continue;
    }
    // Unlike an unreadable folder, a file that does not load is merely counted as left out.
    LoadResult loaded = LoadDirectoryFile(word.word);
    if (IsBoard(loaded))
      keep(word.word, std::move(*loaded.file));
    else
      ++read.title.leftOut;
  }
  // A folder's boards come in order; several words' are put in order together.
  if (words_.size() > 1) read.table.Sort(BoardOrderLess);
  read.table.ShrinkToFit();
  read.outcome = BoardsRead::Outcome::kRead;
  return read;
}

std::string ListedBoards::PathOf(const BoardTable& table, int i) const {
  const Word& word = words_[table.Source(i)];
  if (!word.isFolder) return word.word;
  return kit::InDirectory(word.word, table.Name(i));
}

int ListedBoards::Find(const BoardTable& table, const std::string& path) const {
  const std::string_view name = NameOf(path);
  // Rows count from 1, which frees 0 for "not there". Comparing names first avoids building a path
  // for every row.
  for (int i = 1; i <= table.Count(); ++i)
    if (table.Name(i) == name && PathOf(table, i) == path) return i;
  return 0;
}

std::string ListedBoards::NewPath(const std::string& name) const {
  return OneFolder() ? kit::InDirectory(words_[0].word, name) : name;
}

void ListedBoards::Join(const std::string& path) {
  // A second word would make OneFolder false and list the new board twice, once from its folder
  // and once as a file.
  if (!OneFolder()) words_.push_back({path, false});
}

}  // namespace app
