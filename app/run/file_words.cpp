/*
 * Decides from the FILE words, and from what exists on disk, whether the run gets one file, a set
 * of boards or a refusal. ReadFileWords tries its readings in a fixed order and returns at the
 * first that fits; Refused, OneName and Several each build the matching FileTargets.
 */
#include "app/run/file_words.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/run/session.h"
#include "kit/posix/path_kind.h"
#include "kit/text/printable.h"

namespace app {
namespace {

using Outcome = FileTargets::Outcome;

// A directory beside the words ("My" of "My BBS.DIR") does not make them several files.
bool IsFileThere(const std::string& name) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link counts as a file even when it points to a
  // folder.
  return lstat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// True for the empty word as well.
bool IsBlank(const std::string& word) { return word.find_first_not_of(" \t") == std::string::npos; }

// A DOS name never holds these, so such a word is a shell's pattern that matched nothing.
bool IsUnmatchedPattern(const std::string& word) {
  return word.find_first_of("*?[") != std::string::npos && !kit::NameExists(word);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

FileTargets Refused(std::string refusal, int status) {
  FileTargets targets;
  targets.refusal = std::move(refusal);
  targets.status = status;
  return targets;
}

FileTargets OneName(std::string name) {
  FileTargets targets;
  if (kit::IsFolder(name)) {
    targets.outcome = Outcome::kBoards;
    targets.boards.push_back(std::move(name));
  } else {
    // A name that does not exist ends here too, as a file to be created.
    targets.outcome = Outcome::kOneFile;
    targets.file = std::move(name);
  }
  return targets;
}

std::string NamesNothing(const std::string& word) {
  return kit::Printable(word) +
         " does not exist; several FILE words each name an existing file or folder";
}

// Checks nothing itself: the caller has made sure that each word exists.
FileTargets Several(const std::vector<std::string>& words) {
  FileTargets targets;
  targets.outcome = Outcome::kBoards;
  targets.boards = words;
  return targets;
}

}  // namespace

FileTargets ReadFileWords(const std::vector<std::string>& words, bool literal) {
  if (words.empty()) return OneName(kDefaultFileName);
  if (literal) {
    if (const auto blank = std::find_if(words.begin(), words.end(), IsBlank); blank != words.end())
      return Refused((blank->empty() ? std::string("an empty FILE word")
                                     : "a blank FILE word '" + kit::Printable(*blank) + "'") +
                         " names no file",
                     2);
  } else {
    // The two names differ only in leading blanks: the words "" and "A.DIR" are tried as " A.DIR"
    // first, then as "A.DIR".
    const std::string asWritten = Joined(words);
    if (kit::NameExists(asWritten)) return OneName(asWritten);
    const std::string joined = JoinedFileName(words);
    if (kit::NameExists(joined)) return OneName(joined);
  }
  // Comes after the joined names, so an existing "My [1].DIR" typed as two words is not refused
  // for its bracket.
  if (const auto unmatched = std::find_if(words.begin(), words.end(), IsUnmatchedPattern);
      unmatched != words.end())
    return Refused("no file matches '" + kit::Printable(*unmatched) + "'", 1);
  if (words.size() == 1) return OneName(literal ? words[0] : JoinedFileName(words));
  const std::string* missing = nullptr;
  bool anyFile = false;
  for (const std::string& word : words) {
    if (!kit::NameExists(word) && missing == nullptr) missing = &word;
    anyFile = anyFile || IsFileThere(word);
  }
  if (missing == nullptr) return Several(words);
  // With A.DIR there and B.DIR not, the refusal names B.DIR; without it a mistyped name would
  // start a new file called "A.DIR B.DIR".
  if (literal || anyFile) return Refused(NamesNothing(*missing), 1);
  return OneName(JoinedFileName(words));
}

std::string JoinedFileName(const std::vector<std::string>& words) {
  const std::string text = Joined(words);
  // Only the front is trimmed; blanks at the end stay part of the name.
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return kDefaultFileName;
  return text.substr(start);
}

}  // namespace app
