#include "app/run/board_list_run.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/formats/directory_file.h"
#include "app/formats/save_message.h"
#include "app/run/function_keys.h"
#include "app/run/listed_boards.h"
#include "app/run/quit_key.h"
#include "app/run/run_handlers.h"
#include "app/screens/board_list.h"
#include "app/system/environment.h"
#include "kit/posix/path_kind.h"
#include "kit/text/printable.h"

namespace app {
namespace {

constexpr int kRefusedTone = 4000;  // Hz, as for every refused key
constexpr int kRefusedTicks = 1;

void PrintLine(const std::string& message) {
  std::fprintf(stderr, "plv-edit: %s\n", message.c_str());
}

// The list and the boards opened from it, on a terminal taken already.
class BoardListRun {
 public:
  BoardListRun(Session& session, kit::Console& console, ListedBoards& boards, BoardsRead read)
      : session_(session), console_(console), boards_(boards), read_(std::move(read)) {}

  // Until Esc (or Ctrl-C) at the list; the status the run ends with.
  int Run() {
    console_.SetSpareRow(kSpareRow);
    int bar = 1;
    for (;;) {
      std::optional<BoardListChoice> choice = Show(bar);
      if (!choice) return EndedAtTheList();
      bar = choice->board;
      // The bar stays on its file, or goes to the new one.
      std::string path = bar > 0 ? boards_.PathOf(read_.table, bar) : std::string();
      switch (choice->action) {
        case BoardListChoice::Action::kLeave:
          return failures_.empty() ? 0 : 1;
        case BoardListChoice::Action::kReread:
          break;
        case BoardListChoice::Action::kOpen:
          if (!Edit(path, false)) console_.Tone(kRefusedTone, kRefusedTicks);
          break;
        case BoardListChoice::Action::kCreate: {
          const std::string made = boards_.NewPath(choice->name);
          Edit(made, true);
          if (kit::NameExists(made)) {
            boards_.Join(made);
            path = made;
          }
          break;
        }
      }
      // A hangup in a board ends the whole run (its edits kept), as it would a single file's.
      if (session_.endSignal != 0) return 128 + session_.endSignal;
      // The folder again: files added or removed meanwhile show, and the bar stays on its file.
      if (!Reread()) return 1;
      const int found = path.empty() ? 0 : boards_.Find(read_.table, path);
      if (found != 0) bar = found;
    }
  }

  const std::vector<std::string>& failures() const { return failures_; }
  // Where the recovery copies of the boards opened are, a line each.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  // The status after Show gave nothing: a hangup's, or Ctrl-C's.
  int EndedAtTheList() const {
    return session_.endSignal != 0 ? 128 + session_.endSignal : kQuitStatus;
  }

  // The list until the user chooses; nothing after Ctrl-C, which ends the run at once there
  // (nothing is unsaved at the list), or after a hangup, with session_.endSignal set.
  std::optional<BoardListChoice> Show(int bar) {
    FunctionKeys keys(session_);
    console_.ClearScreen();
    console_.HideCursor();
    // Ctrl-C ends the run at once at the list; a hangup or SIGTERM ends it through its way
    // out as well, so the lines of failed saves are still written.
    const RunHandlers handlers(console_, [] { throw QuitWithoutSaving{}; });
    try {
      return list_.Run(console_, read_.table, read_.title, bar, keys, [&](const std::string& name) {
        return kit::NameExists(boards_.NewPath(name));
      });
    } catch (const QuitWithoutSaving&) {
      return std::nullopt;
    } catch (const HungUp& hungUp) {
      session_.endSignal = hungUp.signal;
      return std::nullopt;
    }
  }

  // The one-file flow on path; false when an existing board could not be opened (gone, or no
  // board any more).
  bool Edit(const std::string& path, bool isNew) {
    LoadResult loaded = LoadDirectoryFile(path);
    if (!loaded.file) return false;
    if (!isNew && loaded.file->stamp.state == FileStamp::State::kMissing) return false;
    // The terminal is the list's: where a recovery copy is is said with the lines at the end,
    // once however often the board is opened.
    if (std::string note = RecoveryCopyNote(path, ProgramStateDir(session_.environment));
        !note.empty() && std::find(notes_.begin(), notes_.end(), note) == notes_.end())
      notes_.push_back(std::move(note));
    session_.dirFileName = path;
    const EditResult edited = EditLoadedFile(session_, console_, *loaded.file);
    if (edited.end == EditEnd::kSaveFailed) failures_.push_back(edited.failure);
    if (edited.end == EditEnd::kHungUp) {
      session_.endSignal = edited.signal;
      if (!edited.kept.empty()) failures_.push_back(edited.kept);
    }
    return true;
  }

  bool Reread() {
    BoardsRead read = boards_.Read();
    if (read.outcome != BoardsRead::Outcome::kRead) {
      failures_.push_back(read.refusal);
      return false;
    }
    read_ = std::move(read);
    return true;
  }

  Session& session_;
  kit::Console& console_;
  ListedBoards& boards_;
  BoardsRead read_;
  BoardList list_;  // one for the whole run, so F3 finds the last pattern again
  std::vector<std::string> failures_;
  std::vector<std::string> notes_;
};

}  // namespace

int RunBoardListProgram(Session& session, const std::vector<std::string>& words,
                        const TerminalOpener& openTerminal) {
  RunHelpProbe(session);
  int status = 1;
  std::vector<std::string> failures;
  ListedBoards boards(words);
  BoardsRead read = boards.Read();
  if (read.outcome != BoardsRead::Outcome::kRead) {
    failures.push_back(read.refusal);
  } else {
    std::string error;
    const std::unique_ptr<kit::Backend> backend = openTerminal(error);
    if (!backend) {
      failures.push_back(kit::Printable(error));
    } else {
      kit::Console console(*backend);
      BoardListRun run(session, console, boards, std::move(read));
      status = run.Run();
      console.ClearScreen();
      console.ShowCursor();
      console.Close();
      failures = run.notes();
      failures.insert(failures.end(), run.failures().begin(), run.failures().end());
    }
  }
  // Only now, with the terminal given back, can the lines be read.
  for (const std::string& failure : failures) PrintLine(failure);
  if (!session.exitNote.empty()) PrintLine(session.exitNote);
  return status;
}

}  // namespace app
