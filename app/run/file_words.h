// The FILE words of the command line as one file's name, or as several files: a shell that
// expands *.dir hands over one word per file, which joined name no file at all.
#pragma once

#include <string>
#include <vector>

namespace app {

// Empty when the words name one file: at most one word, a joined name that exists, or words
// of which none exists (a new file's name with blanks). Otherwise the message that refuses
// them: the words are several files, and the program edits one.
std::string SeveralFilesRefusal(const std::vector<std::string>& fileWords);

}  // namespace app
