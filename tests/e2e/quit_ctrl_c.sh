#!/usr/bin/env bash
# Ctrl-C asks to quit on every screen, on the bottom line. N puts everything back: the screen,
# the field, the cursor's cell and the insert mode, the flags screen's bar. Y ends at once with
# status 130, the file untouched and the terminal restored. At the small-terminal notice
# Ctrl-C still ends at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
BIN=$(private_program bin)
write_catalogue "$E2E_DIR/bin/BBSFLAGS" 3
QUESTION=" Quit without saving (Y/N)?"
ORIGINAL="2.00${CRLF}Old${CRLF}"
printf '%s' "$ORIGINAL" >"$E2E_DIR/x.dir"
snapshot() { screen_cells; cursor_state; }

# ctrl_c_then_n WHAT : Ctrl-C, the question alone on the bottom line, N, and the same screen.
ctrl_c_then_n() {
  local before
  settle
  before=$(snapshot)
  keys C-c
  wait_for "Quit without saving (Y/N)?"
  check "$1: the question alone on the bottom line" [ "$(screen_row 25)" = "$QUESTION" ]
  answer_at "Quit without saving" n
  check "$1: N brings back the very screen" within 5 same_output "$before" snapshot
}

start_pane "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
keys End Left Insert  # on the d of "Old", in insert mode
ctrl_c_then_n "entry screen"
keys -l X
check "the edit goes on at the same cell in insert mode" within 5 row_matches 3 'OlXd'
keys Escape
wait_for "Parlavine BBS Flags"
keys Down Down
ctrl_c_then_n "flags screen"
keys Space
check "the bar stayed on flag 3" within 5 on_screen "√ Flag 3"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
ctrl_c_then_n "save question"
wait_idle
keys C-c
wait_for "Quit without saving (Y/N)?"
wait_idle
keys y
check "Y ends with status 130" [ "$(wait_exit)" = 130 ]
check "the file is untouched" cmp -s "$E2E_DIR/x.dir" <(printf %s "$ORIGINAL")
check "the terminal is restored (cursor shown)" [ "$(cursor_flag)" = 1 ]
stop_pane

# At the notice of a terminal too small, Ctrl-C ends at once, as before.
start_pane "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
resize 60 20
wait_for "Please resize the terminal"
keys C-c
check "at the small-terminal notice Ctrl-C ends at once with 130" [ "$(wait_exit)" = 130 ]
stop_pane
e2e_done
