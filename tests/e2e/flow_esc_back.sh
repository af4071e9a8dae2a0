#!/usr/bin/env bash
# Esc at the save question goes back to the form with every edit and flag kept: the entry screen
# from field 1 at its first cell, then the flags screen, then the question again. Enter and
# other keys still do not answer it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
BIN=$(private_program bin)
write_catalogue "$E2E_DIR/bin/BBSFLAGS" 3

start_pane "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
keys -l Old
keys Escape
wait_for "Parlavine BBS Flags"
keys Space
wait_for "√ Flag 1"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
wait_idle
keys Enter x
sleep 0.3
check "Enter and other keys do not answer" on_screen "Save these changes to x.dir (Y/N)?"
keys Escape
wait_for "Press the [ESC] key to continue..."
check "back on the entry screen with the edit" grep -q "BBS system name........ Old" <(screen_row 3)
check "at field 1's first cell" within 5 same_output "1 26 2" cursor_state
keys -l N
keys Escape
wait_for "Parlavine BBS Flags"
check "the flags screen again, the flag still on" on_screen "√ Flag 1"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "saved with status 0" [ "$(wait_exit)" = 0 ]
check "the file holds both edits and the flag" \
  [ "$(sed -n '2p;18p' "$E2E_DIR/x.dir" | tr -d '\r' | tr '\n' '|')" = "Nld|1 |" ]
check "the file whole: the name, fifteen blank fields and flag 1" \
  cmp "$E2E_DIR/x.dir" <(blank_board Nld; printf '1 \r\n')
stop_pane
e2e_done
