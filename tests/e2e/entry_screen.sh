#!/usr/bin/env bash
# The entry screen on a real terminal: the form as loaded (text and colours), edits made
# with real keys, Esc, "y" at the save question, and the file written byte for byte.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
DATA="$PLV_SOURCE/tests/e2e/data"

BIN=$(private_program bin)
cp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"

start_pane "$BIN" test.dir
wait_for "Press the [ESC] key to continue..."

check "entry screen text matches the reference" \
  diff -u "$DATA/entry_screen.txt" <(screen_text)
check "entry screen colours match the reference" \
  diff -u "$DATA/entry_screen.cells" <(screen_cells)

# Field 1: append at End, then insert at the start (Ins switches to insert mode).
keys End
keys -l " II"
keys Home IC
keys -l "The "
keys Enter
# Field 2: overwrite typing; field 3: Backspace from the end, then type.
keys -l "1-555-0199"
keys Enter End BSpace BSpace BSpace
keys -l "400"
# Down to field 10; its one cell filled moves on to field 11, stored as a capital.
keys Down Down Down Down Down Down Down
keys -l "r"
wait_for "Graphics (Y/N/R/V)..... R"
# Field 11 holds "qwk" in the file: capitals as soon as it is entered.
wait_for "Mail door command...... QWK"
keys End
keys -l " open"
wait_for "QWK OPEN"
wait_for "This is the command to use on your system to open your QWK mail door."
keys Escape
wait_for "Save these changes to test.dir (Y/N)?"
answer y
status=$(wait_exit)
check "exit status 0" [ "$status" = 0 ]
check "written file matches the expected bytes" cmp "$DATA/entry_after.dir" "$E2E_DIR/test.dir"

e2e_done
