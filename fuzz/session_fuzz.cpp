// Runs a whole editing session in-process: a fuzzer-chosen directory file, catalogue and key
// sequence, through the loader, both screens and the questions to the disk. After each run:
// the file on disk is untouched unless the save went ahead; what was written is canonical and
// loads back to the edited record; no flag the file had and the catalogue does not list is
// lost; a file changed by "another program" at the save question is never replaced without
// the second question; a save that fails asks whether to try again, and ends the run with status
// 1 when the answer is N; no temporary file is left. Crashes, undefined behaviour and indexing
// outside the grid are caught by the sanitizers and library assertions of the fuzz build.
//
// Input: the last byte holds options (bit 0: the directory file exists, bit 1: a catalogue
// lies beside the program, bit 2: another program rewrites the file at the save question,
// bit 3: monochrome display, bit 4: the file has no write bit, so the save fails, bit 5: the
// user mends that at the question whether to try again); then the directory file's bytes and the
// catalogue's bytes, each ended by a backslash and another character; the remaining bytes are
// input: keys (see KeyFor), or from 0xF0 on a click, the wheel or pasted text, with the next byte
// giving the cell or the character (see EventsFor).
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/formats/catalogue_places.h"
#include "app/formats/catalogue_reader.h"
#include "app/formats/directory_file.h"
#include "app/run/program_flow.h"
#include "app/run/session.h"
#include "kit/console/backend.h"
#include "kit/console/console.h"
#include "kit/console/key_code.h"

namespace {

// Stops the run with the check that failed, so a finding says what it broke.
#define Require(condition)                                                  \
  do {                                                                      \
    if (!(condition)) {                                                     \
      std::fprintf(stderr, "session_fuzz: check failed: %s\n", #condition); \
      std::abort();                                                         \
    }                                                                       \
  } while (false)

// Bytes 0-31 stand for the keys that move, end and answer; F5 is left out, as it would start
// a shell. Every other byte is that character code.
kit::KeyCode KeyFor(std::uint8_t byte) {
  using namespace kit::key;
  static const kit::KeyCode table[32] = {
      kEsc, kEnter, kTab,  kBackspace, kUp, kDown, kLeft, kRight, kHome, kEnd, kDel,
      kIns, kPgUp,  kPgDn, kSpace,     'y', 'n',   'Y',   'N',    26,    10,   kNone,
      kF1,  1,      255,   128,        127, kEsc,  -60,   -72,    -80,   -83};
  return byte < 32 ? table[byte] : static_cast<kit::KeyCode>(byte);
}

// Bytes 0xF0-0xF7 press the left button, 0xF8 and 0xF9 turn the wheel, 0xFA-0xFB release or
// press another button, 0xFC-0xFF paste: each at the cell or with the character the next byte
// names. A cell is a row and column of the 80x25 grid, so clicks land on every screen's areas.
std::vector<kit::InputEvent> EventsFor(const std::vector<std::uint8_t>& bytes) {
  using kit::InputEvent;
  std::vector<InputEvent> events;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = bytes[i];
    if (byte < 0xF0 || i + 1 == bytes.size()) {
      events.push_back(InputEvent::Key(KeyFor(byte)));
      continue;
    }
    const std::uint8_t next = bytes[++i];
    const int row = 1 + next % kit::kRows, col = 1 + (next * 7) % kit::kColumns;
    if (byte <= 0xF7) {
      events.push_back(
          InputEvent::Mouse(InputEvent::Kind::kMousePress, InputEvent::Button::kLeft, row, col));
    } else if (byte <= 0xF9) {
      events.push_back(InputEvent::Mouse(
          byte == 0xF8 ? InputEvent::Kind::kWheelUp : InputEvent::Kind::kWheelDown,
          InputEvent::Button::kNone, row, col));
    } else if (byte <= 0xFB) {
      events.push_back(InputEvent::Mouse(
          byte == 0xFA ? InputEvent::Kind::kMouseRelease : InputEvent::Kind::kMousePress,
          InputEvent::Button::kRight, row, col));
    } else {
      // What a paste can hold: characters and Enter.
      events.push_back(InputEvent::Pasted(next < 32 ? kit::key::kEnter : kit::KeyCode{next}));
    }
  }
  return events;
}

std::optional<std::string> ReadIfThere(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The row's characters as a text.
std::string RowText(const kit::Screen& screen, int row) {
  std::string text;
  for (int col = 1; col <= kit::kColumns; ++col) text += static_cast<char>(screen.At(row, col).ch);
  return text;
}

// The row's characters from column col on, as many as text has.
bool RowShows(const kit::Screen& screen, int row, int col, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (screen.At(row, col + static_cast<int>(i)).ch != static_cast<unsigned char>(text[i]))
      return false;
  return true;
}

// Events from the input, then Esc until a question shows and N to it, which ends the run from
// any screen (Esc at the save question, and N at the question whether to replace a file
// changed on disk, go back to the form); the program asking for more than a few of those has
// not ended when it should.
class FuzzBackend : public kit::Backend {
 public:
  FuzzBackend(std::string fileName, std::vector<kit::InputEvent> events, bool colors,
              bool touchAtQuestion, std::string touchBytes, bool mendAtRetry)
      : fileName_(std::move(fileName)),
        events_(std::move(events)),
        colors_(colors),
        touchAtQuestion_(touchAtQuestion),
        touchBytes_(std::move(touchBytes)),
        mendAtRetry_(mendAtRetry) {}

  bool HasColors() override { return colors_; }
  void Present(const kit::Screen& screen) override {
    const kit::CursorState& cursor = screen.cursor;
    if (!cursor.Hidden())
      Require(cursor.row >= 1 && cursor.row <= kit::kRows && cursor.col >= 1 &&
              cursor.col <= kit::kColumns);
    if (RowShows(screen, 25, 1, "Creating " + fileName_)) creating = true;
    // The question may shorten the name to fit the row.
    const bool atChanged =
        RowText(screen, 25).find(" was changed by another program.") != std::string::npos;
    if (atChanged) askedChanged = true;
    if (RowShows(screen, 2, 2, "Parlavine BBS Flags")) flagsScreen = true;
    atSaveQuestion_ = RowShows(screen, 25, 2, "Save these changes to ");
    atRetry_ = RowShows(screen, 25, 2, "Not saved: ");
    if (atRetry_) askedRetry = true;
    atQuestion_ = atSaveQuestion_ || atRetry_ || atChanged;
  }
  kit::InputEvent ReadEvent() override {
    if (atSaveQuestion_ && touchAtQuestion_ && !touched) {
      // Another program writes the file while the question waits.
      // In place and with the file's mode kept, as another editor would, whoever runs this.
      struct stat before {};
      const bool there = stat(fileName_.c_str(), &before) == 0;
      if (there) chmod(fileName_.c_str(), 0644);
      WriteBytes(fileName_, touchBytes_);
      if (there) chmod(fileName_.c_str(), before.st_mode & 07777);
      touched = true;
    }
    if (atRetry_ && mendAtRetry_ && !mended) {
      // The user makes the file writable in a shell before answering.
      chmod(fileName_.c_str(), 0644);
      mended = true;
    }
    lastReadAtRetry = atRetry_;
    if (next_ < events_.size()) return events_[next_++];
    Require(++endingKeys_ <= kEndingKeys);
    return kit::InputEvent::Key(atQuestion_ ? kit::KeyCode{'n'} : kit::key::kEsc);
  }
  bool EventWaiting() override { return false; }
  void Tone(int, int) override {}
  void Release() override {}
  void Reclaim() override {}
  void Close() override {}

  bool creating = false;
  bool askedChanged = false;
  bool flagsScreen = false;
  bool touched = false;
  bool askedRetry = false;
  bool lastReadAtRetry = false;  // the last key read (the one that ended the run) answered it
  bool mended = false;

 private:
  std::string fileName_;
  std::vector<kit::InputEvent> events_;
  size_t next_ = 0;
  bool colors_;
  bool touchAtQuestion_;
  std::string touchBytes_;
  bool mendAtRetry_;
  bool atSaveQuestion_ = false;
  bool atRetry_ = false;
  bool atQuestion_ = false;  // any question on the bottom row that N answers
  // Enough to reach a question from any screen and answer it, with room to spare.
  static constexpr int kEndingKeys = 8;
  int endingKeys_ = 0;
};

// A scratch directory in memory where one can be had, removed when the fuzzer ends. The
// working directory stays as it is: libFuzzer's corpus and artifact paths may be relative to
// it. The name outlives every static destructor, as the removal at exit needs it.
const std::string& ScratchDir() {
  static const std::string& dir = *[] {
    auto* pattern = new std::string(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp");
    *pattern += "/plv-session-fuzz.XXXXXX";
    Require(mkdtemp(pattern->data()) != nullptr);
    std::filesystem::create_directory(*pattern + "/bin");
    return pattern;
  }();
  static const bool removedAtExit =
      std::atexit([] { std::filesystem::remove_all(ScratchDir()); }) == 0;
  (void)removedAtExit;
  return dir;
}

bool NoTemporaryLeft(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().rfind(".plv-edit-", 0) == 0) return false;
  return true;
}

std::string Trimmed(const kit::Text& field) { return kit::TrimRight(field); }

// Canonical flag lines: "N " and CR LF each, N from 1 to 40 without leading zeros, no number
// twice; the order is the list's, so any order. Gives the numbers, or nothing when not so.
std::optional<app::FlagSet> CanonicalFlagLines(const std::string& bytes) {
  app::FlagSet flags;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find(" \r\n", at);
    if (end == std::string::npos || end == at || end - at > 2 || bytes[at] == '0') return {};
    int n = 0;
    for (size_t i = at; i < end; ++i) {
      if (bytes[i] < '0' || bytes[i] > '9') return {};
      n = n * 10 + (bytes[i] - '0');
    }
    if (n > app::kFlagSlots || flags.IsSet(n)) return {};
    flags.Set(n);
    at = end + 3;
  }
  return flags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = ScratchDir();
  const std::string fileName = dir + "/x.dir";
  FuzzedDataProvider input(data, size);
  const std::uint8_t options = input.ConsumeIntegral<std::uint8_t>();
  const bool fileExists = options & 1, withCatalogue = options & 2, touch = options & 4,
             colors = !(options & 8), readOnly = options & 16, mend = options & 32;
  const std::string fileBytes = input.ConsumeRandomLengthString();
  const std::string catalogueBytes = input.ConsumeRandomLengthString();
  const std::vector<kit::InputEvent> events =
      EventsFor(input.ConsumeRemainingBytes<std::uint8_t>());

  std::filesystem::remove(fileName);
  if (fileExists) WriteBytes(fileName, fileBytes);
  if (fileExists) chmod(fileName.c_str(), readOnly ? 0444 : 0644);
  const std::string cataloguePath = dir + "/bin/" + app::kCatalogueName;
  std::filesystem::remove(cataloguePath);
  if (withCatalogue) WriteBytes(cataloguePath, catalogueBytes);

  app::LoadResult loaded = app::LoadDirectoryFile(fileName);
  if (!loaded.file) {
    // Only a file with bytes whose first item is not the version is turned away here.
    Require(fileExists && !fileBytes.empty());
    app::TextReader reader = app::TextReader::FromBytes(fileBytes);
    Require(!app::ReadDirectoryFile(reader).has_value());
    Require(ReadIfThere(fileName) == fileBytes);
    return 0;
  }

  app::Session session;
  session.dirFileName = fileName;
  session.programDir = dir + "/bin/";
  session.environment = {"SHELL=/nonexistent", "XDG_CONFIG_HOME=" + dir + "/none",
                         "XDG_CONFIG_DIRS=" + dir + "/none"};
  const app::Document original = loaded.file->document;
  // What "another program" writes: always other bytes than the file had.
  const std::string touchBytes = fileBytes + "2.00\r\nTheirs\r\n";
  FuzzBackend backend(fileName, events, colors, touch, touchBytes, mend);
  int status;
  {
    kit::Console console(backend);
    status = app::RunEditingSession(session, console, *loaded.file);
  }
  // Only N to the question whether to try a failed save again ends with 1.
  Require(status == (!backend.creating && backend.lastReadAtRetry ? 1 : 0));
  if (backend.askedRetry) Require(fileExists && readOnly);
  Require(NoTemporaryLeft(dir));
  const std::optional<std::string> disk = ReadIfThere(fileName);
  const app::FlagCatalogue catalogue = app::LoadFlagCatalogue({cataloguePath});
  Require(backend.flagsScreen == !catalogue.Empty());

  if (backend.touched && backend.creating) Require(backend.askedChanged);
  if (!backend.touched) Require(!backend.askedChanged);
  if (!backend.creating) {
    if (backend.touched)
      Require(disk == touchBytes);
    else
      Require(fileExists ? disk == fileBytes : !disk.has_value());
    return 0;
  }

  // Saved: canonical bytes of the edited record, with every flag the catalogue did not show.
  Require(disk.has_value());
  app::TextReader reader = app::TextReader::FromBytes(*disk);
  const std::optional<app::Document> back = app::ReadDirectoryFile(reader);
  Require(back.has_value());
  const std::string head = app::CanonicalBytes(back->record, {}, app::FlagSet());
  Require(disk->compare(0, head.size(), head) == 0);
  Require(CanonicalFlagLines(disk->substr(head.size())) == back->flags);
  for (int f = 1; f <= app::kFieldCount; ++f)
    Require(Trimmed(back->record.Field(f)) == Trimmed(loaded.file->document.record.Field(f)));
  app::FlagSet listed;
  for (int i = 1; i <= catalogue.Count(); ++i) listed.Set(catalogue.Item(i).number);
  for (int n = 1; n <= app::kFlagSlots; ++n) {
    if (!listed.IsSet(n)) Require(back->flags.IsSet(n) == original.flags.IsSet(n));
  }
  return 0;
}
