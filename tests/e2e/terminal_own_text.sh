#!/usr/bin/env bash
# The terminal's own text comes back at the end: the editor draws on the alternate screen where
# terminfo has one, so a line printed before it is on the pane again after it, whether the run
# ended normally or by a signal. Without an alternate screen the run ends on a cleared screen.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
LINE="printed before the editor"

# run_after_line : the program started on t.dir by a shell that printed $LINE first.
run_after_line() {
  start_pane sh -c 'echo "$1"; exec "$0" t.dir' "$PLV_EDIT" "$LINE"
  wait_for "Press the [ESC] key to continue..."
}

run_after_line
check "the editor's screen covers the terminal's text" not_on_screen "$LINE"
keys Escape
wait_for "(Y/N)?"
answer n
status=$(wait_exit)
check "ended with status 0" [ "$status" = 0 ]
check "the line is back on row 1" [ "$(screen_row 1)" = "$LINE" ]
check "the prompt's line below it" [ "$(screen_row 2)" = "[exit 0]" ]
stop_pane

run_after_line
kill -TERM "$(program_pid)"
status=$(wait_exit)
check "SIGTERM ends with 143" [ "$status" = 143 ]
check "after the signal the line is back on row 1" [ "$(screen_row 1)" = "$LINE" ]
check "and nothing of the editor left" [ "$(screen_text | grep -c .)" -le 3 ]
stop_pane

E2E_TERM=vt100 run_after_line
keys Escape
wait_for "(Y/N)?"
answer n
check "without an alternate screen: status 0" [ "$(wait_exit)" = 0 ]
check "without an alternate screen the end clears the screen" [ "$(screen_row 1)" = "[exit 0]" ]
stop_pane

e2e_done
