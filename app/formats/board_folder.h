// Which files of a folder are boards: every regular file directly in it that loads as a
// directory file, in file-name order. The board list and the command-line twin read a folder
// the same way, each board once, however many the folder holds.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/formats/directory_file.h"

namespace app {

// File-name order: the names compared with ASCII letters case folded ("b.dir" before
// "C.DIR"), and names equal that way by their bytes ("A.DIR" before "a.dir").
bool BoardOrderLess(std::string_view a, std::string_view b);

// What reading a folder came to.
struct FolderReading {
  enum class Outcome { kNotRead, kRead };
  Outcome outcome = Outcome::kNotRead;
  std::string refusal;  // kNotRead: one line naming the folder and why it could not be read
  size_t leftOut = 0;   // kRead: entries passed over that were neither boards nor folders
};

// Called with each board: its path (the folder's name, one "/", the file's name) and the file
// as loaded, to keep or move from.
using BoardVisitor = std::function<void(const std::string& path, LoadedFile&& file)>;

// Hands every board of folder to visit, in BoardOrderLess order of the file names, each read
// once. A board is a regular file directly in the folder (a symbolic link is followed under
// the rule of link_path.h) whose first item is "2.00", and which is none of the program's own
// copies (NAME~plv, NAME.save, NAME.save.N). Subfolders (and links to folders) are passed over
// silently; every other entry (such a copy, empty, not "2.00", unreadable, not regular, a link
// not followed) is passed over and counted as left out. A file removed while the folder is
// read is not counted.
FolderReading ForEachBoard(const std::string& folder, const BoardVisitor& visit);

// After boards were saved with SaveChecks::folderFlush left to the caller: flushes each folder
// that holds one of the paths, once.
void FlushFoldersOf(const std::vector<std::string>& paths);

}  // namespace app
