// A backend without a terminal: keys, pastes and mouse events come from a script, tones and
// presented screens are recorded. In-process tests drive the console, the widgets and the
// screens with it.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "kit/console/backend.h"

namespace kit {

// Thrown when the program asks for input and the script has none left, so a test that
// scripts too little fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedBackend : public Backend {
 public:
  struct ToneCall {
    int frequency;
    int ticks;
    bool operator==(const ToneCall&) const = default;
  };

  explicit ScriptedBackend(bool colors = true) : colors_(colors) {}

  // Keys the user presses later: each arrives only when the program waits for input.
  void Type(std::initializer_list<KeyCode> keys) { Type(std::vector<KeyCode>(keys)); }
  void Type(const std::vector<KeyCode>& keys);
  // Characters typed later, one key each.
  void TypeText(std::string_view text);
  // Text pasted later, as the terminal's decoder gives it: each character a pasted key, each
  // '\n' a pasted Enter.
  void Paste(std::string_view text);
  // A click later: a press and a release of the left button at the grid cell.
  void Click(int row, int col);
  // A turn of the wheel later, at the grid cell.
  void Wheel(bool up, int row = 1, int col = 1);
  // Any events later, as given.
  void Send(const std::vector<InputEvent>& events);
  // Keys already waiting before the next read (typed ahead).
  void TypeAhead(std::initializer_list<KeyCode> keys);

  // A signal from outside that ends the session once every key scripted so far is read: the
  // end handler runs with it, and the script ends (ScriptExhausted) should the handler return.
  void EndBySignal(int signal) { endSignal_ = signal; }

  // Runs when the terminal is handed to a child (after Release), e.g. to check the screen.
  std::function<void()> onRelease;

  bool HasColors() override { return colors_; }
  void Present(const Screen& screen) override;
  InputEvent ReadEvent() override;
  bool EventWaiting() override { return !waiting_.empty(); }
  void SetSpareRow(int row) override { spareRow = row; }
  void Tone(int frequency, int ticks) override { tones.push_back({frequency, ticks}); }
  void Release() override;
  void Reclaim() override { ++reclaims; }
  void Close() override { ++closes; }
  void SetEndHandler(std::function<void(int)> handler) override {
    endHandler_ = std::move(handler);
  }

  size_t KeysLeft() const { return later_.size() + waiting_.size(); }

  std::vector<ToneCall> tones;
  std::vector<Screen> presented;  // every grid shown, in order
  int releases = 0;
  int reclaims = 0;
  int closes = 0;
  int spareRow = 0;

 private:
  bool colors_;
  std::deque<InputEvent> later_;
  std::deque<InputEvent> waiting_;
  int endSignal_ = 0;
  std::function<void(int)> endHandler_;
};

}  // namespace kit
