#!/usr/bin/env bash
# A save that fails keeps the edits: the bottom line asks " Not saved: REASON. Try again (Y/N)?"
# with a beep. F5 lets the user mend the cause in a shell and Y saves; N ends as a failed save
# does, with one line on stderr and status 1, the file untouched and no temporary file left.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

RETRY_RO=" Not saved: Permission denied. Try again (Y/N)?"
RETRY_FULL=" Not saved: File too large. Try again (Y/N)?"
printf '2.00\r\nOld Board\r\n' >"$E2E_DIR/ro.dir"
chmod 444 "$E2E_DIR/ro.dir"

# A read-only file: asked again, F5, chmod u+w in the shell, exit, Y saves the edit.
start_pane env SHELL=/bin/sh "$PLV_EDIT" ro.dir
append_to_board " II" ro.dir
answer_at "Save these changes" y
wait_for "Not saved:"
check "read-only: the retry question on the bottom line" [ "$(screen_row 25 | sed 's/ *$//')" = "$RETRY_RO" ]
keys x Enter Escape
sleep 0.3
check "read-only: other keys do not answer" on_screen "$RETRY_RO"
wait_idle
keys F5
wait_for "Type 'exit' to return to PLV-EDIT"
keys -l "chmod u+w ro.dir"
keys Enter
keys -l "exit"
keys Enter
wait_for "$RETRY_RO"
answer_at "Not saved:" y
check "read-only: status 0 once mended" [ "$(wait_exit)" = 0 ]
check "read-only: the edit was saved, whole" cmp -s "$E2E_DIR/ro.dir" <(blank_board "Old Board II")
stop_pane

# A full disk: Y tries again (the file is read again) and fails again; N ends with the line.
printf '2.00\r\nOld Board\r\n' >"$E2E_DIR/full.dir"
before=$(md5sum <"$E2E_DIR/full.dir")
start_pane bash -c 'ulimit -f 0 && exec "$0" full.dir' "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
keys -l "X"
keys Escape
wait_for "Save these changes to full.dir (Y/N)?"
answer_at "Save these changes" y
wait_for "$RETRY_FULL"
pid=$(program_pid)
wait_idle "$pid"
read_before=$(read_bytes "$pid")
keys y
settle "$pid"
check "full disk: asked again after Y" on_screen "$RETRY_FULL"
check "full disk: Y read the file again" [ "$(read_bytes "$pid")" -gt $((read_before + $(stat -c %s "$E2E_DIR/full.dir"))) ]
answer_at "Not saved:" n
check "full disk: status 1 after N" [ "$(wait_exit)" = 1 ]
check "full disk: the line on the terminal" [ "$(screen_row 1)" = "plv-edit: cannot write full.dir: File too large" ]
check "full disk: the file is untouched" [ "$(md5sum <"$E2E_DIR/full.dir")" = "$before" ]
check "full disk: no temporary file left" [ -z "$(find "$E2E_DIR" -name '.plv-edit-*')" ]

e2e_done
