#!/usr/bin/env bash
# Started without an argument, answered with y: PLV.DIR is created in its canonical form and
# the run ends on a cleared screen with status 0. Answered with n, an existing file stays.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_pane "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Save these changes to PLV.DIR (Y/N)?"
check "question on the bottom row" [ "$(screen_row 25)" = " Save these changes to PLV.DIR (Y/N)?" ]
answer y
status=$(wait_exit)
check "status 0 after saving" [ "$status" = 0 ]
expected=$(printf '2.00\r\n'; for i in $(seq 16); do printf '\r\n'; done; printf x)
check "PLV.DIR in canonical form" [ "$(cat "$E2E_DIR/PLV.DIR"; printf x)" = "$expected" ]
check "the screen is cleared at the end" [ "$(screen_row 1)" = "[exit 0]" ]

# The same file again, answered n: bytes and time stay as they were.
touch -d 2001-01-01 "$E2E_DIR/PLV.DIR"
before=$(stat -c '%Y %s' "$E2E_DIR/PLV.DIR")
stop_pane
start_pane "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Save these changes to PLV.DIR (Y/N)?"
keys Enter Escape
answer n
status=$(wait_exit)
check "status 0 after n" [ "$status" = 0 ]
check "n leaves the file untouched" [ "$(stat -c '%Y %s' "$E2E_DIR/PLV.DIR")" = "$before" ]

e2e_done
