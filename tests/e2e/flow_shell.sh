#!/usr/bin/env bash
# F5 on the entry screen and at the save question: the terminal's own text kept (what was
# there before the program, then the shell's earlier turn), the message on the line below it,
# a working shell below that, and after `exit` the very same screen and cursor.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Where a hidden cursor stands cannot be seen, so only a visible one's position counts.
seen_cursor() { t display-message -p -t e2e '#{?cursor_flag,#{cursor_x}#,#{cursor_y},hidden}'; }
snapshot() { screen_cells; seen_cursor; }

# shell_round_trip WHAT ROW : F5 once the program waits for a key (at the question, keys pressed
# while it beeps are dropped), the message expected on row ROW, commands in the shell, and back.
shell_round_trip() {
  local what=$1 row=$2 before
  settle
  before=$(snapshot)
  keys F5
  wait_for "Type 'exit' to return to PLV-EDIT"
  wait_row $((row + 1)) "^flow-shell\\$\$"
  check "$what: the text from before the program kept" [ "$(screen_row 1)" = "before plv-edit" ]
  check "$what: message alone on row $row" [ "$(screen_row "$row")" = "Type 'exit' to return to PLV-EDIT" ]
  check "$what: shell prompt below it" [ "$(screen_row $((row + 1)))" = "flow-shell\$" ]
  keys -l "echo in-the-shell > shell.txt"
  keys Enter
  keys -l exit
  keys Enter
  check "$what: same screen and cursor after exit" within 10 same_output "$before" snapshot
  check "$what: the shell ran commands" [ "$(cat "$E2E_DIR/shell.txt")" = in-the-shell ]
  rm -f "$E2E_DIR/shell.txt"
}

start_pane env SHELL=/bin/sh PS1='flow-shell$' sh -c 'echo "before plv-edit"; exec "$0" mybbs.dir' "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
shell_round_trip "entry screen" 2

keys Escape
wait_for "Save these changes to mybbs.dir (Y/N)?"
# Below the first turn: its message, the two commands, and the line exit left the cursor on.
shell_round_trip "save question" 5
answer n
status=$(wait_exit)
check "the question still answers after the shell" [ "$status" = 0 ]
check "n wrote nothing" [ ! -e "$E2E_DIR/mybbs.dir" ]

e2e_done
