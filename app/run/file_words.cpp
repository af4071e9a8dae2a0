#include "app/run/file_words.h"

#include <sys/stat.h>

#include "app/run/command_line.h"
#include "kit/text/printable.h"

namespace app {
namespace {

bool Exists(const std::string& name) {
  struct stat st {};
  return lstat(name.c_str(), &st) == 0;
}

// A directory beside the words ("My" of "My BBS.DIR") does not make them several files.
bool IsFileThere(const std::string& name) {
  struct stat st {};
  return lstat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string SeveralFilesRefusal(const std::vector<std::string>& fileWords) {
  if (fileWords.size() < 2 || Exists(FileNameFromArguments(fileWords))) return {};
  for (const std::string& word : fileWords)
    if (IsFileThere(word))
      return "edits one file, and " + kit::Printable(word) +
             " is one of several given; to edit each in turn: "
             "for f in *.dir; do plv-edit \"$f\"; done";
  return {};
}

}  // namespace app
