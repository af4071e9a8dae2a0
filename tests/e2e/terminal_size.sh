#!/usr/bin/env bash
# The usual terminal size, 80x24: every screen shows grid rows 1-23 on rows 1-23 and the
# bottom bar on row 24, leaving out the blank row 24 of the grid. A terminal of unknown size
# counts as 80x24. A smaller one shows the notice, where Ctrl-C ends the run at once without
# saving and Ctrl-Z suspends it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

cp -p "$E2E_DIR/x.dir" "$E2E_DIR/x.orig"

# grid_without_row_24 CELLS : the 25 rows of cells of an 80x25 pane without row 24.
grid_without_row_24() { sed -n '1,23p;25p' <<<"$1"; }
# same_at_24 CELLS25 : the 80x24 pane shows the 80x25 cells less row 24.
same_at_24() { diff <(grid_without_row_24 "$1") <(screen_cells | sed -n '1,24p'); }
# cursor_xy : "COLUMN,ROW" of the pane's cursor, from 0.
cursor_xy() { t display -p -t e2e '#{cursor_x},#{cursor_y}'; }

# shown_at_24 SCREEN : the screen on show at 80x25 has a blank row 24; resized to 80x24 it
# shows the same cells less that row, with the cursor on the same cell.
shown_at_24() {
  local cells cursor
  settle
  cells=$(screen_cells)
  cursor=$(cursor_xy)
  check "80x25 $1: row 24 is blank" test -z "$(screen_row 24 | tr -d ' ')"
  resize 80 24
  settle
  check "80x24 $1: grid rows 1-23 and the bottom bar" same_at_24 "$cells"
  check "80x24 $1: the cursor on its cell" test "$(cursor_xy)" = "$cursor"
}

# --- each screen at 80x24 is the 80x25 one without grid row 24; the cursor stays on its cell
start_pane env SHELL=/bin/sh "$BIN" x.dir
reach entry
shown_at_24 "entry screen"
keys -l "X"
wait_for "Old Board IIX"
check "80x24: typing works" grep -q "Old Board IIX" <(screen_row 3)
settle
before=$(screen_cells)
keys F5
wait_for "Type 'exit'"
keys -l "exit"
keys Enter
wait_for "Press the [ESC] key to continue..."
settle
check "80x24: the screen comes back after the shell" same_screen "$before"
keys Escape
wait_for "Parlavine BBS Flags"
resize 80 25
shown_at_24 "flags screen"
keys Down Space
wait_for "√ Flag 2"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
check "80x24: the save question on the last row" grep -q "Save these changes to x.dir (Y/N)?" <(screen_row 24)
answer y
check "80x24: the run ends normally" [ "$(wait_exit)" = 0 ]
check "80x24: the edits are saved, whole" saved_as "name=Old Board IIX" flags=+2
stop_pane

# --- a terminal that does not tell its size (0x0) is taken as 80x24, whatever the pane is
cp "$E2E_DIR/x.dir" "$E2E_DIR/y.dir"
start_pane sh -c "stty rows 0 cols 0; exec '$BIN' y.dir"
wait_for "Press the [ESC] key to continue..."
settle
check "unknown size: the status bar on row 24" grep -q "Press the \[ESC\] key" <(screen_row 24)
check "unknown size: the help lines on rows 21-23" grep -q "name of your bulletin board" <(screen_row 21)
check "unknown size: row 25 unused" test -z "$(screen_row 25 | tr -d ' ')"
keys Escape
wait_for "Parlavine BBS Flags"
check "unknown size: the flags bar on row 24" grep -q "Press ESC to quit" <(screen_row 24)
keys Escape
answer n
check "unknown size: the run ends normally" [ "$(wait_exit)" = 0 ]
stop_pane

# --- smaller: the notice names the size and the keys; Ctrl-Z suspends, Ctrl-C ends at once
cp -p "$E2E_DIR/x.orig" "$E2E_DIR/x.dir"
start_pane bash --norc --noprofile -i
keys -l "PS1='$ '; $LAUNCH"
keys Enter
reach entry
p=$(pid)
resize 79 24
wait_for "Please resize the terminal to 80x24"
check "notice: the keys named" on_screen "Ctrl-C quits, Ctrl-Z suspends"
keys C-z
wait_for "Stopped"
check "Ctrl-Z at the notice: the shell has the terminal" not_on_screen "Please resize"
keys -l fg
keys Enter
wait_for "Please resize the terminal to 80x24"
keys C-c
check "Ctrl-C at the notice: the program ends at once" gone "$p"
keys -l 'echo status=$?'
keys Enter
wait_for "status=130"
check "Ctrl-C at the notice: the file untouched" file_untouched
# The marker tty_sane waits for is made by printf, so the typed line does not show it.
keys -l "stty -a; printf 'end of %s\\n' modes"
keys Enter
check "Ctrl-C at the notice: the tty is sane" tty_sane
check "Ctrl-C at the notice: the cursor visible" test "$(cursor_flag)" = 1
stop_pane

e2e_done
