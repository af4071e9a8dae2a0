// Draws a test screen through the console on the real terminal and shows the code of every
// key read, for the console end-to-end scripts. Keys: q quits, h hides the cursor, s shows
// it, i gives it the tall shape, o the thin one, t sounds a tone.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "kit/console/console.h"
#include "kit/terminal/terminal.h"

namespace {

// Takes the codes as numbers, so characters above 127 can be given without escapes in a string.
kit::Text Bytes(std::initializer_list<int> codes) {
  kit::Text text;
  for (int c : codes) text.push_back(static_cast<char>(c));
  return text;
}

// The line pieces of code page 437 in four styles: horizontal, vertical, then the corners
// top left, top right, bottom left, bottom right. The console draws the first; the others are
// written as text, to show every line-drawing glyph the terminal is sent.
constexpr unsigned char kBoxStyles[4][6] = {{196, 179, 218, 191, 192, 217},
                                            {205, 186, 201, 187, 200, 188},
                                            {205, 179, 213, 184, 212, 190},
                                            {196, 186, 214, 183, 211, 189}};

void DrawTextBox(kit::Console& console, int top, int left, int bottom, int right,
                 const unsigned char (&p)[6]) {
  const int inner = right - left - 1;
  console.PutText(Bytes({p[2]}) + kit::Text(static_cast<size_t>(inner), static_cast<char>(p[0])) +
                      Bytes({p[3]}),
                  top, left, 15);
  for (int r = top + 1; r < bottom; ++r) {
    console.PutText(Bytes({p[1]}), r, left, 15);
    console.PutText(Bytes({p[1]}), r, right, 15);
  }
  console.PutText(Bytes({p[4]}) + kit::Text(static_cast<size_t>(inner), static_cast<char>(p[0])) +
                      Bytes({p[5]}),
                  bottom, left, 15);
}

void DrawTestScreen(kit::Console& console) {
  console.ClearScreen();
  console.FillRect(1, 1, 1, 80, 112, ' ');
  console.PutText("CONSOLE PROBE", 1, 3, kit::kKeepAttr);
  for (int style = 1; style <= 4; ++style) {
    const int left = 1 + (style - 1) * 20;
    if (style == 1)
      console.DrawBox(3, left, 6, left + 18, 15);
    else
      DrawTextBox(console, 3, left, 6, left + 18, kBoxStyles[style - 1]);
    console.PutText("style " + std::to_string(style), 4, left + 2, kit::kKeepAttr);
  }
  console.PutText("glyphs:", 8, 1, 7);
  console.PutText(Bytes({220, 220, 223, 223, 251, 219, 176, 178}), 8, 9, 7);
  console.FillRect(10, 1, 10, 40, console.ColorOrMono(30, 7), ' ');
  console.PutText("attr 30 yellow on blue", 10, 2, kit::kKeepAttr);
  console.PutText("attr 112 black on grey", 11, 2, 112);
  console.PutText("attr 15 white on black", 12, 2, 15);
  const std::string kind = "color: " + std::string(console.IsColorDisplay() ? "yes" : "no");
  console.PutText(kind, 13, 2, 7);
  console.PutText("PROBE READY", 25, 1, 7);
  console.SetCursorPosition(22, 10);
}

void ShowKeys(kit::Console& console, const std::deque<int>& keys, int count) {
  std::string history = "keys:";
  for (int k : keys) history += " " + std::to_string(k);
  // Exactly 80 characters: the blanks wipe what a longer line left behind, and the cut keeps the
  // text from running on into row 21.
  history.resize(80, ' ');
  console.PutText(history, 20, 1, 7);
  std::string last = "count " + std::to_string(count) +
                     (keys.empty() ? std::string() : " last " + std::to_string(keys.back()));
  last.resize(80, ' ');
  console.PutText(last, 21, 1, 7);
}

// The next typed key; pasted keys and mouse events are passed over.
kit::KeyCode NextTypedKey(kit::Console& console) {
  for (;;) {
    const kit::InputEvent e = console.ReadEvent();
    if (e.IsTypedKey()) return e.key;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--pidfile") == 0) {
      if (FILE* f = std::fopen(argv[i + 1], "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(getpid()));
        std::fclose(f);
      }
    }
  }
  std::string error;
  std::unique_ptr<kit::Backend> backend = kit::MakeTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "console_probe: %s\n", error.c_str());
    return 1;
  }
  kit::Console console(*backend);
  DrawTestScreen(console);
  std::deque<int> keys;
  int count = 0;
  ShowKeys(console, keys, count);
  for (;;) {
    const kit::KeyCode key = NextTypedKey(console);
    ++count;
    keys.push_back(key);
    if (keys.size() > 12) keys.pop_front();
    ShowKeys(console, keys, count);
    switch (key) {
      case 'q':
        console.ClearScreen();
        console.ShowCursor();
        console.Close();
        return 0;
      case 'h':
        console.HideCursor();
        break;
      case 's':
        console.ShowCursor();
        break;
      case 'i':
        console.SetCursorShape(3, 7);
        break;
      case 'o':
        console.SetCursorShape(6, 7);
        break;
      case 't':
        console.Tone(4000, 3);
        break;
      default:
        break;
    }
  }
}
