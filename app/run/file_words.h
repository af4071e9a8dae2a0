// How the FILE words of the command line name what the run works on: one file, or several
// files and folders of boards. One reading for the editor and the twin: a shell that expands
// *.dir hands over one word per file, and a pattern that matched nothing hands over itself.
#pragma once

#include <string>
#include <vector>

namespace app {

struct FileTargets {
  enum class Outcome { kRefused, kOneFile, kBoards };
  Outcome outcome = Outcome::kRefused;
  std::string file;                 // kOneFile: the file, existing or to be created
  std::vector<std::string> boards;  // kBoards: the words, each an existing file or folder, in
                                    // the order given (folders for ForEachBoard to read)
  std::string refusal;              // kRefused: one line, for "plv-edit: " before it
  int status = 1;                   // kRefused: the exit status (2 for a usage error)
};

// Reads the FILE words. literal (after "--", and always in the twin): each word is one file
// taken as written, and an empty or blank word is refused (status 2). Otherwise the words are
// joined with single blanks and their leading blanks and tabs taken off, unless the words
// as written (joined) name something that exists. Either way:
//   - no word (or, not literal, only blanks) is the file "PLV.DIR";
//   - a word holding *, ? or [ that names nothing is refused: "no file matches 'WORD'";
//   - one name that is a folder gives kBoards with it; any other one name kOneFile;
//   - several words: kBoards when each names an existing file or folder. A word naming
//     nothing among them is refused (status 1); not literal, words of which none is an
//     existing file (say a folder "My" and "BBS.DIR") are one new file's name instead.
FileTargets ReadFileWords(const std::vector<std::string>& words, bool literal);

// The seed's rule: the words joined with single blanks, leading blanks and tabs removed;
// "PLV.DIR" when nothing is left.
std::string JoinedFileName(const std::vector<std::string>& words);

}  // namespace app
