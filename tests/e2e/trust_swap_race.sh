#!/usr/bin/env bash
# The help program that runs is the file that was checked and approved: another executable
# renamed over ./PLV-BBS.EXE after the approval (as anyone who may write the directory could)
# is not what F1 runs, and a later run asks about it before running it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/help.sh"

printf '#!/bin/sh\necho approved >>help-ran.log\n' >"$help"
printf '#!/bin/sh\necho swapped-in >>help-ran.log\n' >"$E2E_DIR/other"
chmod 755 "$help" "$E2E_DIR/other"

start_pane env XDG_STATE_HOME="$E2E_DIR/state" SHELL=/bin/sh "$PLV_EDIT"
wait_for "Run it now and on F1? [y/N]"
keys -l y
keys Enter
wait_for "Press the [ESC] key to continue..."
check "approved and run at start-up" [ "$(cat "$log")" = approved ]

settle
mv "$E2E_DIR/other" "$help"  # one rename: the name now holds another file
keys F1
log_text() { cat "$log"; }
check "F1 runs the approved file" within 10 same_output $'approved\napproved' log_text
check "the file swapped in did not run" bash -c '! grep -q swapped-in "$1"' - "$log"
settle
keys Escape
wait_for "Save these changes"
answer n
wait_exit >/dev/null

stop_pane
start_pane env XDG_STATE_HOME="$E2E_DIR/state" SHELL=/bin/sh "$PLV_EDIT"
wait_for "Run it now and on F1? [y/N]"
check "the next run asks about the file swapped in" \
  bash -c "[[ \"\$1\" == './PLV-BBS.EXE has changed: '* ]]" - "$(screen_row 1)"
keys Enter
wait_for "Press the [ESC] key to continue..."
check "unapproved, it never ran" bash -c '! grep -q swapped-in "$1"' - "$log"

e2e_done
