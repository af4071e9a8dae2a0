// The editor's whole run, as plv-edit makes it, on a terminal backend that also writes every
// grid it is given to a file (GRID_FILE, JSON: code points and attributes of the 25x80 cells,
// and the cursor), so an end-to-end script can compare what the terminal shows with the grid.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/run/command_line.h"
#include "app/run/file_words.h"
#include "app/run/program_flow.h"
#include "app/run/session.h"
#include "app/system/program_path.h"
#include "kit/console/console.h"
#include "kit/terminal/terminal.h"
#include "kit/text/cp437.h"

extern char** environ;

namespace {

class RecordingBackend final : public kit::Backend {
 public:
  RecordingBackend(kit::Backend& inner, std::string path) : inner_(inner), path_(std::move(path)) {}

  bool HasColors() override { return inner_.HasColors(); }
  void Present(const kit::Screen& screen) override {
    Record(screen);
    inner_.Present(screen);
  }
  void Flush() override { inner_.Flush(); }
  kit::InputEvent ReadEvent() override { return inner_.ReadEvent(); }
  bool EventWaiting() override { return inner_.EventWaiting(); }
  void SetSpareRow(int row) override { inner_.SetSpareRow(row); }
  void Tone(int frequency, int ticks) override { inner_.Tone(frequency, ticks); }
  void Release() override { inner_.Release(); }
  void Reclaim() override { inner_.Reclaim(); }
  void Close() override { inner_.Close(); }

 private:
  // Written beside and renamed, so a reader never sees half a grid.
  void Record(const kit::Screen& screen) {
    std::string json = "{\"cells\": [";
    for (int i = 0; i < kit::kCellCount; ++i) {
      const kit::Cell& c = screen.cells[static_cast<size_t>(i)];
      json += (i == 0 ? "[" : ", [") +
              std::to_string(static_cast<unsigned>(kit::Cp437Glyph(c.ch))) + ", " +
              std::to_string(c.attr) + "]";
    }
    const kit::CursorState& cur = screen.cursor;
    json += "], \"cursor\": [" + std::to_string(cur.row) + ", " + std::to_string(cur.col) + ", " +
            (cur.Hidden() ? "true" : "false") + "]}\n";
    const std::string temp = path_ + ".new";
    if (FILE* f = std::fopen(temp.c_str(), "w")) {
      std::fwrite(json.data(), 1, json.size(), f);
      std::fclose(f);
      std::rename(temp.c_str(), path_.c_str());
    }
  }

  kit::Backend& inner_;
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* gridFile = std::getenv("GRID_FILE");
  if (gridFile == nullptr || *gridFile == '\0') {
    std::fprintf(stderr, "grid_recorder: GRID_FILE must name the file for the grids\n");
    return 2;
  }
  const app::CommandLine command =
      app::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  app::Session session;
  session.dirFileName = app::JoinedFileName(command.fileWords);
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) session.environment.emplace_back(*e);
  session.programDir = app::ProgramDirFromPath(
      app::OwnProgramPath(argc > 0 ? argv[0] : nullptr, session.environment));
  // The run takes the terminal as the program does; every grid it shows is recorded on the way.
  std::unique_ptr<kit::Backend> terminal;
  return app::RunProgram(session, [&](std::string& error) -> std::unique_ptr<kit::Backend> {
    terminal = kit::MakeTerminalBackend(error);
    if (!terminal) return nullptr;
    return std::make_unique<RecordingBackend>(*terminal, gridFile);
  });
}
