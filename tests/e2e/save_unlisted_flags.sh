#!/usr/bin/env bash
# Flags the directory file has switched on but the catalogue does not list were never on
# screen, so the user cannot have meant to drop them: the save writes them back, after the
# list's flags, in ascending order.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

HEAD="2.00${CRLF}My Board${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}Y${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}"
private_program bin >/dev/null
write_catalogue "$E2E_DIR/bin/BBSFLAGS" 5
printf '%s' "${HEAD}33 ${CRLF}2 ${CRLF}17 ${CRLF}" >"$E2E_DIR/x.dir"

start_pane "$E2E_DIR/bin/plv-edit" x.dir
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Parlavine BBS Flags"
check "only the listed flag 2 is shown marked" [ "$(screen_text | grep -c '√')" = 1 ]
keys Down Down Down
keys Space
wait_for " √ Flag 4"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
check "the list's flags, then the unlisted ones ascending" \
  [ "$(od -c <"$E2E_DIR/x.dir")" = "$(printf '%s' "${HEAD}2 ${CRLF}4 ${CRLF}17 ${CRLF}33 ${CRLF}" | od -c)" ]

e2e_done
