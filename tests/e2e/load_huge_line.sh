#!/usr/bin/env bash
# A directory file whose first field line runs beyond 4 GiB (a sparse file's hole, read as NULs)
# loads in a few MiB: the field keeps its first 40 characters, the lines after it land in their
# own fields, and the save writes the small canonical file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BIN=$(private_program bin)
empty14=""  # fields 3 to 16, empty
for _ in {1..14}; do empty14+=$CRLF; done
printf '2.00\r\n' >"$E2E_DIR/x.dir"
truncate -s $((6 + (4 << 30) + 1000)) "$E2E_DIR/x.dir"
printf '\r\nSecond\r\n%s5 \r\n' "$empty14" >>"$E2E_DIR/x.dir"

start_pane bash -c "ulimit -v 60000 && exec '$BIN' x.dir"
wait_for "Press the [ESC] key to continue..." 60
check "field 1 holds the line's start (NULs show blank)" row_matches 3 '^│ BBS system name\.+ +│$'
check "field 2 holds the next line" row_matches 4 'Telephone #1\.+ Second +│$'
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
check "the canonical file is saved" same_output \
  "$(printf '2.00\r\n\r\nSecond\r\n%s5 \r\n' "$empty14" | od -c)" od -c "$E2E_DIR/x.dir"

e2e_done
