// The board list: every board of a folder (or of the files given) a row, to pick, find, open
// and make new ones. The screen only shows the rows it is given and says what the user chose;
// the run opens boards, makes new ones and reads the folder again.
#pragma once

#include <functional>
#include <string>

#include "app/document/board_table.h"
#include "app/screens/screen_keys.h"
#include "kit/console/console.h"

namespace app {

// What the title row says besides the boards' count.
struct BoardListTitle {
  std::string place;  // the folder's name as given, or "N files"; UTF-8
  int leftOut = 0;    // files passed over: not boards, unreadable, not regular
};

struct BoardListChoice {
  enum class Action {
    kLeave,   // Esc
    kOpen,    // Enter, or a click on the bar: edit `board`
    kCreate,  // Ins and a free name: a new board called `name`
    kReread,  // the run used a key up (F5's shell), which may have changed the folder
  } action = Action::kLeave;
  int board = 0;     // the board under the bar; 0 when there is none
  std::string name;  // kCreate: the file name as typed, in UTF-8
};

// Whether a new board may not take a name (a file of that name is there).
using NameTaken = std::function<bool(const std::string& name)>;

class BoardList {
 public:
  // Draws the list with the bar on startBoard and reads keys until the user chooses. Keys the
  // list does not use go to keys; F1 is answered there and the list carries on.
  BoardListChoice Run(kit::Console& console, const BoardTable& boards, const BoardListTitle& title,
                      int startBoard, ScreenKeys& keys, const NameTaken& nameTaken);

 private:
  // Asks for a pattern on the bottom row and finds the next board after `after`; the bar's
  // new board, or `after` when nothing was asked or nothing matched (with a beep).
  int Find(kit::Console& console, const BoardTable& boards, int after, bool ask, ScreenKeys& keys);

  kit::Text pattern_;  // the last pattern looked for, which F3 looks for again
};

// Board i's row of the list, 80 cells: its name from column 2, the BBS name from 15, the first
// telephone number from 47, its baud rate from 68 and the flags it has on ending in column 79.
kit::Text BoardLine(const BoardTable& boards, int i);

}  // namespace app
