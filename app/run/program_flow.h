// One run from start to exit: file name, program directory, help probe, load, the two
// screens, the save question and the exit. The run owns the files: the screens only edit
// what they are given.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/formats/directory_file.h"
#include "app/run/session.h"
#include "kit/console/backend.h"
#include "kit/console/console.h"

namespace app {

inline constexpr int kSpareRow = 24;  // the grid row every screen of the run keeps blank

// The directory part of an executable's path, ending in "/"; empty without one.
std::string ProgramDirFromPath(const std::string& path);

// The help probe before the terminal is taken (F1 through the function keys).
void RunHelpProbe(Session& session);

// Takes the terminal: a backend, or null with the reason in error.
using TerminalOpener = std::function<std::unique_ptr<kit::Backend>(std::string& error)>;

// The whole run: help probe, load, and, unless the file is refused (one line on stderr), the
// terminal and the editing session; returns the exit status.
int RunProgram(Session& session, const TerminalOpener& openTerminal);

// The status of a run that Ctrl-C and Y ended (128 + SIGINT, as a shell reports it).
inline constexpr int kQuitStatus = 130;

// How editing one file ended.
enum class EditEnd {
  kSaveFailed,  // N at the question whether to try a failed save again
  kQuit,        // Ctrl-C and Y, wherever a key was read
  kHungUp,      // SIGHUP or SIGTERM (or the terminal gone) while a key was read or a frame drawn
  kDone,        // saved, or left unsaved by the user's N to the save question
};

struct EditResult {
  EditEnd end = EditEnd::kSaveFailed;
  std::string failure;  // for kSaveFailed: the line for stderr, without "plv-edit: "
  int signal = 0;       // for kHungUp: the signal, which the program then dies of
  std::string kept;     // for kHungUp: where the unsaved edits are kept (a line for stderr),
                        // empty when there were none
};

// Entry screen, flags screen, save question (and, when the file changed on disk since it was
// loaded, the replace question, and after a failed save the retry question) on one loaded
// file; file.document holds the edits afterwards. The console stays open. A hangup or SIGTERM
// ends it through its usual way out, the unsaved edits (when the edited text is not what was
// loaded) kept in NAME.save (see KeepEdits).
EditResult EditLoadedFile(Session& session, kit::Console& console, LoadedFile& file);

// EditLoadedFile, then the terminal given back and, after a failed save, its line on stderr;
// after a hangup, the line that says where the edits are kept, and session.endSignal set.
// Returns the exit status: 0, 1 after a failed save, kQuitStatus after Ctrl-C and Y, 128 plus
// the signal after a hangup.
int RunEditingSession(Session& session, kit::Console& console, LoadedFile& file);

}  // namespace app
