#!/usr/bin/env bash
# A catalogue too large for the memory the program may use is no catalogue: the flags screen
# is skipped as if there were none, the file's flags are kept, and the edited form still
# reaches the disk instead of being lost to an aborted run.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

private_program bin >/dev/null
# Three million records: far more than 24 MB of address space can hold, in any layout.
awk 'BEGIN { printf "Number,Flag,Level,Description\r\n";
             for (i = 1; i <= 3000000; i++) printf "%d,%d,0,F\r\n", i, i % 40 + 1 }' \
  >"$E2E_DIR/bin/BBSFLAGS"
printf '%s' "2.00${CRLF}Old Board${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}Y${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}3 ${CRLF}17 ${CRLF}" \
  >"$E2E_DIR/x.dir"

start_pane bash -c "ulimit -v 24000 && exec '$E2E_DIR/bin/plv-edit' x.dir"
wait_for "Press the [ESC] key to continue..."
keys End
keys -l " II"
wait_for "Old Board II"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?" 30
check "the flags screen is skipped" not_on_screen "Parlavine BBS Flags"
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
check "the edited form is saved" [ "$(sed -n 2p "$E2E_DIR/x.dir")" = "Old Board II"$'\r' ]
check "with the file's flags" [ "$(tail -n 2 "$E2E_DIR/x.dir" | tr -d '\r' | paste -sd/)" = "3 /17 " ]

e2e_done
