#!/usr/bin/env bash
# Tab and Shift-Tab move between the form's fields as Down and Up do (Shift-Tab from the first
# field to the last); F2 to F4, PgUp and PgDn keep the field. The file written after Y is the
# one the command-line twin writes for the same values, compared whole.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BIN=$(private_program bin)
start_pane "$BIN" t.dir
wait_for "Press the [ESC] key to continue..."
keys -l "Night"
keys Tab
keys -l "555"
keys Tab
keys -l "9600"
keys BTab End # back to field 2, after its text
keys -l "1"
keys Tab Tab F2 F3 F4 PPage NPage # field 4, kept
keys -l "777"
keys Home Tab BTab BTab BTab BTab BTab # field 5, then back round to field 16
keys -l "9"
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Save these changes to t.dir (Y/N)?"
answer y
check "exit status 0" [ "$(wait_exit)" = 0 ]

"$BIN" --set name=Night --set phone1=5551 --set baud1=9600 --set phone2=777 --set lines=9 \
  "$E2E_DIR/expected.dir"
check "the file holds what Tab and Shift-Tab reached" cmp "$E2E_DIR/expected.dir" "$E2E_DIR/t.dir"
e2e_done
