// The boards the board list shows: those of one folder, or of several files and folders named
// on the command line, read afresh each time the list shows.
#pragma once

#include <string>
#include <vector>

#include "app/document/board_table.h"
#include "app/screens/board_list.h"

namespace app {

struct BoardsRead {
  enum class Outcome { kNotRead, kRead };
  Outcome outcome = Outcome::kNotRead;
  std::string refusal;  // kNotRead: one line naming the folder and why
  BoardTable table;
  BoardListTitle title;
};

class ListedBoards {
 public:
  // words: one folder, or several existing files and folders, as the command line gave them.
  explicit ListedBoards(const std::vector<std::string>& words);

  // Every board of the words, each read once, in file-name order of the names in their
  // folders (boards of one name in the order of the words). Files that are not boards are
  // counted as left out.
  BoardsRead Read() const;

  // The path of board i of a table Read gave.
  std::string PathOf(const BoardTable& table, int i) const;
  // The board of a table Read gave with that path, or 0 when it is not there.
  int Find(const BoardTable& table, const std::string& path) const;

  // Where a new board of that name goes: in the folder, or with several words in the working
  // directory (where a FILE word without a slash names a file).
  std::string NewPath(const std::string& name) const;
  // A new file made there joins the list (with several words; a folder's shows by itself).
  void Join(const std::string& path);

 private:
  // A word as the list reads it: a folder of boards, or one file (shown by its name).
  struct Word {
    std::string word;
    bool isFolder = false;
  };
  bool OneFolder() const { return words_.size() == 1 && words_[0].isFolder; }

  std::vector<Word> words_;
};

}  // namespace app
