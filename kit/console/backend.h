// What the console is shown on and reads keys from: a real terminal or a test script.
#pragma once

#include <functional>

#include "kit/console/input_event.h"
#include "kit/console/screen.h"

namespace kit {

class Backend {
 public:
  virtual ~Backend() = default;

  // True when the display shows colours (a colour display kind), false for monochrome.
  virtual bool HasColors() = 0;
  // Takes the grid and the cursor to show. A backend may hold the frame back until it next
  // waits for input (input already typed is handled first), sounds a tone, or is flushed;
  // only what changed since the last frame needs sending.
  virtual void Present(const Screen& screen) = 0;
  // Shows the grid last presented now, whatever input is waiting.
  virtual void Flush() {}
  // Waits for the next thing the user does and returns it: a key (marked when it came inside
  // a paste), the start of a paste, or a mouse press, release or wheel turn with the grid cell
  // it was on.
  virtual InputEvent ReadEvent() = 0;
  // True when an input event is already waiting, without consuming it.
  virtual bool EventWaiting() = 0;
  // Names the grid row (1-25) that a terminal one row short may leave out; 0 for none.
  virtual void SetSpareRow(int row) { (void)row; }
  // Sounds a tone (frequency >= 37 Hz) and blocks for |ticks|/18.2 s, whatever the sign.
  virtual void Tone(int frequency, int ticks) = 0;
  // Hands the terminal to a child: normal tty mode and the terminal's own screen as it was (the
  // grid is cleared first, so a terminal without a screen of its own starts the child at the
  // top left of a blank one).
  virtual void Release() = 0;
  // Takes the terminal back after a child; the next Present repaints everything.
  virtual void Reclaim() = 0;
  // Ends the session: shows the last grid and leaves the terminal as the user expects it.
  virtual void Close() = 0;
  // Runs handler with the signal when a signal from outside ends the session (or the terminal
  // is gone, which counts as SIGHUP), once the terminal is given back and the session closed.
  // The handler may throw, to end the run through the caller's own last steps; when it returns
  // (or without one) the process ends by the signal. Null takes the handler away.
  // Taken by value: the backends that keep the handler move it in.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void SetEndHandler(std::function<void(int signal)> /*handler*/) {}
};

}  // namespace kit
