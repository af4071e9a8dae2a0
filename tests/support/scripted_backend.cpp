/*
 * Turns a test's calls into input events and hands them out one per read. Typed keys, text,
 * pastes, clicks and wheel turns share one queue in the order of the calls; keys typed ahead have
 * their own, which is emptied first even if filled later. Presented screens are stored as copies,
 * so later drawing does not change them.
 */
#include "support/scripted_backend.h"

#include <utility>

namespace kit {

void ScriptedBackend::Type(const std::vector<KeyCode>& keys) {
  for (KeyCode k : keys) later_.push_back(InputEvent::Key(k));
}

void ScriptedBackend::TypeText(std::string_view text) {
  for (char c : text) later_.push_back(InputEvent::Key(static_cast<unsigned char>(c)));
}

void ScriptedBackend::Paste(std::string_view text) {
  later_.push_back({InputEvent::Kind::kPasteBegin});
  for (char c : text)
    later_.push_back(InputEvent::Pasted(
        c == '\n' ? key::kEnter : static_cast<KeyCode>(static_cast<unsigned char>(c))));
}

void ScriptedBackend::Click(int row, int col) {
  later_.push_back(
      InputEvent::Mouse(InputEvent::Kind::kMousePress, InputEvent::Button::kLeft, row, col));
  later_.push_back(
      InputEvent::Mouse(InputEvent::Kind::kMouseRelease, InputEvent::Button::kLeft, row, col));
}

void ScriptedBackend::Wheel(bool up, int row, int col) {
  later_.push_back(InputEvent::Mouse(up ? InputEvent::Kind::kWheelUp : InputEvent::Kind::kWheelDown,
                                     InputEvent::Button::kNone, row, col));
}

void ScriptedBackend::Send(const std::vector<InputEvent>& events) {
  later_.insert(later_.end(), events.begin(), events.end());
}

void ScriptedBackend::TypeAhead(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) waiting_.push_back(InputEvent::Key(k));
}

void ScriptedBackend::Present(const Screen& screen) { presented.push_back(screen); }

InputEvent ScriptedBackend::ReadEvent() {
  std::deque<InputEvent>& from = waiting_.empty() ? later_ : waiting_;
  // Both queues are empty here, as later_ is chosen only when waiting_ is empty. Handler and
  // signal are cleared before the call, so it happens once even if the handler reads again.
  if (from.empty() && endSignal_ != 0 && endHandler_)
    std::exchange(endHandler_, nullptr)(std::exchange(endSignal_, 0));
  if (from.empty()) throw ScriptExhausted();
  const InputEvent e = from.front();
  from.pop_front();
  return e;
}

void ScriptedBackend::Release() {
  ++releases;
  if (onRelease) onRelease();
}

}  // namespace kit
