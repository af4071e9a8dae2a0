// What the console is shown on and reads keys from: a real terminal or a test script.
#pragma once

#include "kit/key_code.h"
#include "kit/screen.h"

namespace kit {

class Backend {
 public:
  virtual ~Backend() = default;

  // True when the display shows colours (a colour display kind), false for monochrome.
  virtual bool HasColors() = 0;
  // Takes the grid and the cursor to show. A backend may hold the frame back until it next
  // waits for a key (keys already typed are handled first), sounds a tone, or is flushed;
  // only what changed since the last frame needs sending.
  virtual void Present(const Screen& screen) = 0;
  // Shows the grid last presented now, whatever keys are waiting.
  virtual void Flush() {}
  // Waits for the next key press and returns it.
  virtual KeyCode ReadKey() = 0;
  // True when a key press is already waiting, without consuming it.
  virtual bool KeyWaiting() = 0;
  // Sounds a tone (frequency >= 37 Hz) and blocks for |ticks|/18.2 s, whatever the sign.
  virtual void Tone(int frequency, int ticks) = 0;
  // Hands the terminal to a child: normal tty mode, a cleared screen, cursor at the top left.
  virtual void Release() = 0;
  // Takes the terminal back after a child; the next Present repaints everything.
  virtual void Reclaim() = 0;
  // Ends the session: shows the last grid and leaves the terminal as the user expects it.
  virtual void Close() = 0;
};

}  // namespace kit
