#include "app/run/program_flow.h"

#include <cstdio>
#include <optional>

#include "app/disk/write_permission.h"
#include "app/formats/catalogue_places.h"
#include "app/formats/catalogue_reader.h"
#include "app/formats/save_message.h"
#include "app/help/approval_prompt.h"
#include "app/help/help_trust.h"
#include "app/run/function_keys.h"
#include "app/run/quit_key.h"
#include "app/run/run_handlers.h"
#include "app/screens/entry_editor.h"
#include "app/screens/flags_screen.h"
#include "app/screens/save_question.h"
#include "app/system/environment.h"
#include "kit/posix/path_parts.h"
#include "kit/text/printable.h"

namespace app {
namespace {

// Stands in for the terminal before the program has drawn anything: the terminal is still
// the user's, so a child started now gets it exactly as it is.
class NoTerminalYet : public kit::Backend {
 public:
  bool HasColors() override { return false; }
  void Present(const kit::Screen&) override {}
  kit::InputEvent ReadEvent() override { return {}; }
  bool EventWaiting() override { return false; }
  void Tone(int, int) override {}
  void Release() override {}
  void Reclaim() override {}
  void Close() override {}
};

// One line on stderr, where the user can read it once the terminal is not (or no longer) ours.
int Fail(const std::string& message) {
  std::fprintf(stderr, "plv-edit: %s\n", message.c_str());
  return 1;
}

// Saves after Y: while the file is not what was loaded (or what the user agreed to replace),
// asks whether to replace it; after a failure asks whether to try again. The result of the
// last try, or kChangedOnDisk when the user would rather go back to the form.
SaveResult SaveWithQuestions(const Session& session, kit::Console& console, const LoadedFile& file,
                             const FlagCatalogue& catalogue, ScreenKeys& keys) {
  const std::string& name = session.dirFileName;
  FileStamp expected = file.stamp;
  SaveChecks checks;
  checks.expected = &expected;
  checks.beforeWriting = [&] { ShowCreating(console, name); };
  checks.stateDir = ProgramStateDir(session.environment);
  for (;;) {
    SaveResult saved = SaveDirectoryFile(name, file.document, catalogue, checks);
    if (saved.outcome == SaveOutcome::kChangedOnDisk) {
      if (RunReplaceChangedQuestion(console, name, keys) == ReplaceAnswer::kBack) return saved;
      expected = std::move(saved.seen);
      continue;
    }
    if (saved.Saved() || !RunRetryQuestion(console, kit::Printable(saved.reason), keys))
      return saved;
  }
}

// The file as the form's title names it: new while it does not exist, read-only when the user
// may not write it.
EditedFile TitleFile(const std::string& name, const LoadedFile& file) {
  if (file.stamp.state == FileStamp::State::kMissing) return {name, EditedFile::State::kNew};
  return {name, MayWrite(name) ? EditedFile::State::kExisting : EditedFile::State::kReadOnly};
}

}  // namespace

std::string ProgramDirFromPath(const std::string& path) {
  // A bare name says nothing of where the program lies: not the working directory.
  if (path.find('/') == std::string::npos) return {};
  return kit::InDirectory(kit::DirectoryOf(path), "");
}

void RunHelpProbe(Session& session) {
  // The real console is not used: taking the terminal would start the full-screen mode
  // before the help program had its turn on the user's screen.
  NoTerminalYet noTerminal;
  kit::Console beforeStart(noTerminal);
  if (ProbeHelpProgram(session.helpProgram, session.environment, AskOnControllingTerminal,
                       session.exitNote))
    RunHelpProgram(session, beforeStart);  // at once, as F1 would
}

namespace {

// Everything after the probe: load, take the terminal, edit.
int LoadAndEdit(Session& session, const TerminalOpener& openTerminal) {
  // Loading comes before the terminal is taken, so that a refusal is read on a normal terminal.
  LoadResult loaded = LoadDirectoryFile(session.dirFileName);
  if (!loaded.file) return Fail(loaded.refusal);
  // Said before the grid is drawn, as the start's other lines are; it stays on the terminal's
  // own screen, read there once the form is left.
  if (const std::string note =
          RecoveryCopyNote(session.dirFileName, ProgramStateDir(session.environment));
      !note.empty())
    Fail(note);
  std::string error;
  const std::unique_ptr<kit::Backend> backend = openTerminal(error);
  if (!backend) return Fail(kit::Printable(error));
  kit::Console console(*backend);
  return RunEditingSession(session, console, *loaded.file);
}

}  // namespace

int RunProgram(Session& session, const TerminalOpener& openTerminal) {
  RunHelpProbe(session);
  const int status = LoadAndEdit(session, openTerminal);
  if (!session.exitNote.empty()) Fail(session.exitNote);
  return status;
}

namespace {

EditResult Ended(EditEnd end, std::string failure = {}) {
  EditResult result;
  result.end = end;
  result.failure = std::move(failure);
  return result;
}

}  // namespace

EditResult EditLoadedFile(Session& session, kit::Console& console, LoadedFile& file) {
  Document& document = file.document;
  const Document loaded = document;        // to tell at a hangup whether there are edits to keep
  std::optional<FlagCatalogue> catalogue;  // read once the entry screen is left the first time
  // Row 24 is blank on every screen (the entry screen's help area, the flags screen's band
  // above the bottom bar), so a terminal of 24 rows can leave it out.
  console.SetSpareRow(kSpareRow);
  console.ClearScreen();
  FunctionKeys keys(session);
  // Ctrl-C asks to quit wherever the run reads a key; a hangup or SIGTERM unwinds to here.
  const RunHandlers handlers(console, [&] { AskToQuit(console, keys); });
  try {
    const EditedFile title = TitleFile(session.dirFileName, file);
    // Esc at the save question, and N or Esc at the question whether to replace a file changed
    // on disk, go back to the form, every edit and flag kept.
    for (;;) {
      SaveAnswer answer = SaveAnswer::kBack;
      while (answer == SaveAnswer::kBack) {
        RunEntryEditor(console, document.record, title, keys);
        if (!catalogue)
          catalogue = LoadFlagCatalogue(CataloguePlaces(session.programDir, session.environment));
        RunFlagsScreen(console, *catalogue, document.flags, keys);
        answer = RunSaveQuestion(console, session.dirFileName, keys);
      }
      if (answer != SaveAnswer::kYes) return Ended(EditEnd::kDone);
      const SaveResult saved = SaveWithQuestions(session, console, file, *catalogue, keys);
      if (saved.outcome == SaveOutcome::kChangedOnDisk) continue;
      if (saved.outcome == SaveOutcome::kFailed)
        return Ended(EditEnd::kSaveFailed, CannotWriteMessage(session.dirFileName, saved));
      return Ended(EditEnd::kDone);
    }
  } catch (const QuitWithoutSaving&) {
    return Ended(EditEnd::kQuit);
  } catch (const HungUp& hungUp) {
    // The terminal is given back already; what is written now is written in the run's own
    // time, not in a signal handler.
    // Both in the form a save writes, so a file in another form but not edited keeps nothing.
    const FlagCatalogue order = catalogue.value_or(FlagCatalogue());
    const std::string edited = CanonicalBytes(document.record, order, document.flags);
    EditResult result = Ended(EditEnd::kHungUp);
    result.signal = hungUp.signal;
    if (edited != CanonicalBytes(loaded.record, order, loaded.flags))
      result.kept = KeepEdits(session.dirFileName, edited, ProgramStateDir(session.environment));
    return result;
  }
}

int RunEditingSession(Session& session, kit::Console& console, LoadedFile& file) {
  const EditResult edited = EditLoadedFile(session, console, file);
  console.ClearScreen();
  console.ShowCursor();
  console.Close();
  switch (edited.end) {
    case EditEnd::kQuit:
      return kQuitStatus;
    case EditEnd::kSaveFailed:
      // Only now, with the terminal given back, can the message be read.
      return Fail(edited.failure);
    case EditEnd::kHungUp:
      if (!edited.kept.empty()) Fail(edited.kept);
      session.endSignal = edited.signal;
      return 128 + edited.signal;
    case EditEnd::kDone:
      break;
  }
  return 0;
}

}  // namespace app
