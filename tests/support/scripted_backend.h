// A backend without a terminal: keys come from a script, tones and presented screens are
// recorded. In-process tests drive the console, the widgets and the screens with it.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "kit/backend.h"

namespace kit {

// Thrown when the program asks for a key and the script has none left, so a test that
// scripts too few keys fails instead of hanging.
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

  // Keys the user presses later: each arrives only when the program waits for a key.
  void Type(std::initializer_list<KeyCode> keys) { later_.insert(later_.end(), keys); }
  void Type(const std::vector<KeyCode>& keys) {
    later_.insert(later_.end(), keys.begin(), keys.end());
  }
  // Characters typed later, one key each.
  void TypeText(std::string_view text);
  // Keys already waiting in the buffer before the next read (typed ahead).
  void TypeAhead(std::initializer_list<KeyCode> keys) { waiting_.insert(waiting_.end(), keys); }

  // Runs when the terminal is handed to a child (after Release), e.g. to check the screen.
  std::function<void()> onRelease;

  bool HasColors() override { return colors_; }
  void Present(const Screen& screen) override;
  KeyCode ReadKey() override;
  bool KeyWaiting() override { return !waiting_.empty(); }
  void Tone(int frequency, int ticks) override { tones.push_back({frequency, ticks}); }
  void Release() override;
  void Reclaim() override { ++reclaims; }
  void Close() override { ++closes; }

  size_t KeysLeft() const { return later_.size() + waiting_.size(); }

  std::vector<ToneCall> tones;
  std::vector<Screen> presented;  // every grid shown, in order
  int releases = 0;
  int reclaims = 0;
  int closes = 0;

 private:
  bool colors_;
  std::deque<KeyCode> later_;
  std::deque<KeyCode> waiting_;
};

}  // namespace kit
