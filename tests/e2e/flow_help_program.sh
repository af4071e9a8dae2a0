#!/usr/bin/env bash
# An approved help program PLV-BBS.EXE in the working directory runs at start-up, on a
# terminal in its normal mode, and makes the entry screen offer F1; F1 runs it again with the
# screen restored. A file that is not a regular file of the user (or root) that nobody else
# may write is neither asked about nor run.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/help.sh"

state="$E2E_DIR/state"
cat >"$help" <<'SCRIPT'
#!/bin/sh
if stty -a | tr ' ;' '\n\n' | grep -qx icanon; then echo normal; else echo raw; fi >>help-ran.log
SCRIPT
# Approved beforehand, as a "y" of an earlier run leaves it (the question has its own script).
mkdir -p "$state/plv-edit"
echo "$(sha256sum <"$help" | cut -d' ' -f1) $help" >"$state/plv-edit/approved-help-programs"
chmod 600 "$state/plv-edit/approved-help-programs"

# run_with_help MODE [OWNER] : starts the editor with the help program in that state.
run_with_help() {
  stop_pane
  rm -f "$log"
  chmod "$1" "$help"
  [ -n "${2:-}" ] && chown "$2" "$help"
  start_pane env SHELL=/bin/sh XDG_STATE_HOME="$state" "$PLV_EDIT"
  wait_for "Press the [ESC] key to continue..."
  settle
}

run_with_help 755
check "approved: ran once at start-up on a normal terminal" [ "$(cat "$log")" = normal ]
check "approved: not asked about" not_asked
check "approved: the entry screen offers F1" f1_offered
before=$(screen_escapes)
keys F1
check "approved: F1 runs it again" within 10 same_output 2 log_lines
check "approved: the screen comes back after F1" within 10 same_output "$before" screen_escapes

run_with_help 775
check "group-writable: not run" [ ! -e "$log" ]
check "group-writable: not asked about" not_asked
check "group-writable: no F1 offer" no_f1_offer
keys F1
keys Escape
wait_for "Save these changes"
check "group-writable: F1 does not run it either" [ ! -e "$log" ]

run_with_help 757
check "others-writable: not run" [ ! -e "$log" ]

if [ "$(id -u)" = 0 ]; then
  run_with_help 755 nobody
  check "owned by another user: not run" [ ! -e "$log" ]
  check "owned by another user: not asked about" not_asked
  check "owned by another user: no F1 offer" no_f1_offer
fi

e2e_done
