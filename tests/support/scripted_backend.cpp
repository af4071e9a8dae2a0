/*
 * Plays scripted keys and records screens and releases; ReadKey empties the typed-ahead queue
 * before it turns to later keys.
 */
#include "support/scripted_backend.h"

namespace kit {

void ScriptedBackend::TypeText(std::string_view text) {
  // Going through unsigned char keeps codes above 127 from turning negative.
  for (char c : text) later_.push_back(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

void ScriptedBackend::Present(const Screen& screen) { presented.push_back(screen); }

KeyCode ScriptedBackend::ReadKey() {
  std::deque<KeyCode>& from = waiting_.empty() ? later_ : waiting_;
  if (from.empty()) throw ScriptExhausted();
  const KeyCode key = from.front();
  from.pop_front();
  return key;
}

void ScriptedBackend::Release() {
  ++releases;
  if (onRelease) onRelease();
}

}  // namespace kit
