#include "app/cli/many_boards.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "app/cli/record_text.h"
#include "app/formats/board_folder.h"
#include "app/formats/catalogue_reader.h"
#include "app/formats/save_message.h"
#include "kit/text/printable.h"

namespace app {
namespace {

bool IsFolder(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Gathers the lines for stderr and whether any of them is a failure.
struct Messages {
  std::string text;
  bool failed = false;

  void Add(const std::string& line, bool failure = true) {
    if (line.empty()) return;
    if (!text.empty()) text += '\n';
    text += line;
    failed = failed || failure;
  }
};

// Hands every board of the words to visit in their order; names on messages what could not
// be read.
template <typename Visit>
void ForEachBoardOf(const std::vector<std::string>& words, Messages& messages, Visit&& visit) {
  for (const std::string& word : words) {
    if (IsFolder(word)) {
      const FolderReading reading = ForEachBoard(
          word, [&](const std::string& path, LoadedFile&& file) { visit(path, std::move(file)); });
      messages.Add(reading.refusal);
      continue;
    }
    LoadResult loaded = LoadDirectoryFile(word);
    if (!loaded.file)
      messages.Add(loaded.refusal);
    else if (loaded.file->stamp.state == FileStamp::State::kMissing)
      messages.Add("cannot read " + kit::Printable(word) + ": No such file or directory");
    else
      visit(word, std::move(*loaded.file));
  }
}

// Each of the record's lines behind the file's name and a colon.
void AppendNamedLines(std::string& out, const std::string& name, const std::string& lines) {
  const std::string prefix = kit::Printable(name) + ":";
  for (size_t start = 0; start < lines.size();) {
    size_t end = lines.find('\n', start);
    end = end == std::string::npos ? lines.size() : end + 1;
    out += prefix;
    out.append(lines, start, end - start);
    start = end;
  }
}

// A file named twice (or by a folder and by its name) is one file: identified by its inode.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=>
  auto operator<=>(const FileIdentity&) const = default;
};

}  // namespace

ActionOutcome PrintBoards(const std::vector<std::string>& words, PrintFormat format,
                          const std::string& stateDir) {
  Messages messages;
  std::string out;
  RecoveryCopyNotes notes(stateDir);
  ForEachBoardOf(words, messages, [&](const std::string& path, LoadedFile&& file) {
    // What is shown may be part old and part new text: a script is told as the form is.
    messages.Add(notes.Of(path), false);
    if (format == PrintFormat::kJson)
      out += RecordJson(file.document, path);
    else
      AppendNamedLines(out, path, RecordLines(file.document));
  });
  return {messages.failed ? 1 : 0, std::move(out), std::move(messages.text), {}};
}

ActionOutcome SetBoards(const std::vector<std::string>& words, const std::vector<Setting>& settings,
                        const std::vector<std::string>& cataloguePlaces,
                        const std::string& stateDir) {
  Messages messages;
  std::vector<std::pair<std::string, LoadedFile>> boards;
  std::set<FileIdentity> seen;
  RecoveryCopyNotes notes(stateDir);
  ForEachBoardOf(words, messages, [&](const std::string& path, LoadedFile&& file) {
    if (!seen.insert({file.stamp.device, file.stamp.inode}).second) return;
    // Looked for first: the save may meet the copy, which it leaves alone.
    messages.Add(notes.Of(path), false);
    boards.emplace_back(path, std::move(file));
  });
  if (messages.failed) return {1, {}, messages.text + "\nno file written", {}};
  const FlagCatalogue catalogue = LoadFlagCatalogue(cataloguePlaces);
  // Each file is flushed as it is saved; a folder's new names once, after its last.
  SaveChecks checks;
  checks.stateDir = stateDir;
  checks.folderFlush = FolderFlush::kByCaller;
  std::vector<std::string> saved;
  for (auto& [path, file] : boards) {
    const ActionOutcome set = SetLoadedFile(path, file, settings, catalogue, checks);
    messages.Add(set.message, set.status != 0);
    if (set.status == 0) saved.push_back(path);
  }
  FlushFoldersOf(saved);
  return {messages.failed ? 1 : 0, {}, std::move(messages.text), {}};
}

}  // namespace app
