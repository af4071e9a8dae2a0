#!/usr/bin/env bash
# The flags screen in a real terminal: the catalogue beside the program gives the list, the
# marks come from the directory file, Space switches them, and the save writes what is marked.
# Without the catalogue the screen is skipped and the loaded flags are written back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

FIELDS="My Board${CRLF}555-1234${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}Y${CRLF}QWK${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}${CRLF}"

# write_directory FILE FLAG... : a canonical directory file with the given flag lines.
write_directory() {
  local file=$1 n
  shift
  printf '%s' "2.00${CRLF}${FIELDS}" >"$file"
  for n in "$@"; do printf '%s' "$n ${CRLF}" >>"$file"; done
}

# Copies of the program in directories of their own, one with the catalogue beside it.
BIN=$(private_program bin)
BARE=$(private_program bare)
write_catalogue "$E2E_DIR/bin/BBSFLAGS" 25

# --- with the catalogue -----------------------------------------------------------------
write_directory "$E2E_DIR/TEST.DIR" 2 5
start_pane "$BIN" TEST.DIR
wait_for "BBS system name"
keys Escape
wait_for "Parlavine BBS Flags"
wait_for "Press SPACE to toggle"
wait_for "Press ESC to quit"
settle
check "flag 1 opens the list on row 4, unmarked" row_matches 4 '^   Flag 1 *$'
check "flag 2 is marked" row_matches 5 '^ √ Flag 2 *$'
check "flag 3 is not" row_matches 6 '^   Flag 3 *$'
check "flag 5 is marked" row_matches 8 '^ √ Flag 5 *$'
check "flag 19 ends the page on row 22" row_matches 22 '^   Flag 19 *$'
check "no help prompt without the help program" not_on_screen "Press F1 for help"

# Down to flag 2 and clear it; Down to flag 3 and set it.
keys Down
keys Space
wait_row 5 '^   Flag 2 *$'
keys Down
keys Space
wait_row 6 '^ √ Flag 3 *$'
keys Escape
wait_for "Save these changes to TEST.DIR (Y/N)?"
answer y
check "exit status 0" [ "$(wait_exit)" = 0 ]
write_directory "$E2E_DIR/expected" 3 5
check "the written file holds flags 3 and 5" cmp "$E2E_DIR/expected" "$E2E_DIR/TEST.DIR"

# --- without the catalogue ----------------------------------------------------------------
stop_pane
write_directory "$E2E_DIR/TEST.DIR" 2 5
start_pane "$BARE" TEST.DIR
wait_for "BBS system name"
keys Escape
wait_for "Save these changes to TEST.DIR (Y/N)?"
check "the flags screen is skipped" not_on_screen "Parlavine BBS Flags"
answer y
check "exit status 0 without the catalogue" [ "$(wait_exit)" = 0 ]
write_directory "$E2E_DIR/expected" 2 5
check "the loaded flags are kept" cmp "$E2E_DIR/expected" "$E2E_DIR/TEST.DIR"

e2e_done
