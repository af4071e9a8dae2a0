#!/usr/bin/env bash
# A help program PLV-BBS.EXE in the working directory runs at start-up, on a terminal in its
# normal mode, and makes the entry screen offer F1, but only when it is a regular file of
# the user (or root) that nobody else may write.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

help="$E2E_DIR/PLV-BBS.EXE"
log="$E2E_DIR/help-ran.log"
cat >"$help" <<'SCRIPT'
#!/bin/sh
if stty -a | tr ' ;' '\n\n' | grep -qx icanon; then echo normal; else echo raw; fi >>help-ran.log
SCRIPT

# run_with_help MODE [OWNER] : starts the editor with the help program in that state.
run_with_help() {
  stop_pane
  rm -f "$log"
  chmod "$1" "$help"
  [ -n "${2:-}" ] && chown "$2" "$help"
  start_pane env SHELL=/bin/sh "$PLV_EDIT"
  wait_for "Press the [ESC] key to continue..."
  settle
}

run_with_help 755
check "trusted: ran once at start-up on a normal terminal" [ "$(cat "$log")" = normal ]
check "trusted: the entry screen offers F1" bash -c "[[ \"\$1\" == *'Press [F1] for help'* ]]" - "$(screen_row 25)"
before=$(screen_escapes)
keys F1
log_lines() { wc -l <"$log"; }
check "trusted: F1 runs it again" within 10 same_output 2 log_lines
check "trusted: the screen comes back after F1" within 10 same_output "$before" screen_escapes

run_with_help 775
check "group-writable: not run" [ ! -e "$log" ]
check "group-writable: no F1 offer" bash -c "[[ \"\$1\" != *'[F1]'* ]]" - "$(screen_row 25)"
keys F1
keys Escape
wait_for "Save these changes"
check "group-writable: F1 does not run it either" [ ! -e "$log" ]

run_with_help 757
check "others-writable: not run" [ ! -e "$log" ]

if [ "$(id -u)" = 0 ]; then
  run_with_help 755 nobody
  check "owned by another user: not run" [ ! -e "$log" ]
  check "owned by another user: no F1 offer" bash -c "[[ \"\$1\" != *'[F1]'* ]]" - "$(screen_row 25)"
fi

e2e_done
