#!/usr/bin/env bash
# Ctrl-Z is never typed into a field: code 26 in the file would end its text on the next load
# and lose every later field and the flags. Other control characters are typed as before.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

private_program bin >/dev/null
printf '%s' "2.00${CRLF}${CRLF}555-1234${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}Y${CRLF}QWK${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}99${CRLF}7 ${CRLF}" \
  >"$E2E_DIR/z.dir"

start_pane "$E2E_DIR/bin/plv-edit" z.dir
wait_for "Press the [ESC] key to continue..."
keys -l "AB"
keys C-z
keys -l "C"
keys C-a
wait_for "ABC"
keys Escape
wait_for "Save these changes to z.dir (Y/N)?"
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
check "no code 26 in the file" [ "$(tr -cd '\032' <"$E2E_DIR/z.dir" | wc -c)" = 0 ]
check "field 1 holds what was typed, Ctrl-A included" \
  [ "$(sed -n 2p "$E2E_DIR/z.dir" | od -c | head -1)" = "$(printf 'ABC\001\r\n' | od -c | head -1)" ]
check "the later fields and the flag are there" \
  [ "$(sed -n '3p;17p;18p' "$E2E_DIR/z.dir" | tr -d '\r' | paste -sd/)" = "555-1234/99/7 " ]

e2e_done
