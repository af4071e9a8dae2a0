#!/usr/bin/env bash
# A save into a read-only file leaves it as it was; the run ends with one line on stderr,
# readable on the terminal after the editor has gone, and status 1.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

file="$E2E_DIR/ro.dir"
printf '2.00\r\nOld Board\r\n' >"$file"
chmod 444 "$file"
before=$(md5sum <"$file")

start_pane "$PLV_EDIT" ro.dir
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Save these changes to ro.dir (Y/N)?"
answer y
status=$(wait_exit)
check "status 1" [ "$status" = 1 ]
check "the file is untouched" [ "$(md5sum <"$file")" = "$before" ]
check "the message is on the terminal" bash -c "[[ \"\$1\" == 'plv-edit: cannot write ro.dir: '?* ]]" - "$(screen_row 1)"

e2e_done
