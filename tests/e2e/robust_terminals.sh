#!/usr/bin/env bash
# The real program on the terminal types users have, and in the C and UTF-8 locales: the same
# entry screen everywhere (box glyphs, or the line-drawing set where the locale has no UTF-8),
# in 16 colours, in 8 colours with bold for the bright ones, or in monochrome; typed ASCII
# works in the C locale, and a typed "é" is stored as code page 437 byte 130.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
DATA="$PLV_SOURCE/tests/e2e/data"
SO=$'\x0e'

BIN=$(private_program bin)

# Title (112), a label (30: bright yellow on blue) and the field's text (112), per terminal.
for setting in "xterm-256color P30/47 B93/44 N30/47" "tmux-256color P30/47 B93/44 N30/47" \
  "xterm P30/47 B33/44b N30/47" "screen P30/47 B33/44b N30/47" "linux P30/47 B33/44b N30/47" \
  "vt100 Pd/dr Bd/d Nd/dr"; do
  read -r term title label field <<<"$setting"
  cp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"
  E2E_TERM=$term start_pane "$BIN" test.dir
  wait_for "Press the [ESC] key to continue..."
  settle
  check "$term: the entry screen's text and box glyphs" diff "$DATA/entry_screen.txt" <(screen_text)
  mapfile -t seen < <(cells_at 1,2 3,3 3,27)
  check "$term: title colours" [ "${seen[0]}" = "$title" ]
  check "$term: label colours" [ "${seen[1]}" = "$label" ]
  check "$term: field colours" [ "${seen[2]}" = "$field" ]
  keys Escape
  wait_for "Save these changes to test.dir (Y/N)?"
  answer y
  check "$term: ends normally" [ "$(wait_exit)" = 0 ]
  check "$term: the file is written back unchanged" cmp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"
  stop_pane
done

# field1 : the first field's line as saved, in hex.
field1() { sed -n 2p "$E2E_DIR/test.dir" | tr -d '\r\n' | od -An -tx1 | tr -d ' \n'; }
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

# --- C locale: the line-drawing set for the frame; typed ASCII is stored as typed
cp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"
E2E_LANG=C start_pane "$BIN" test.dir
wait_for "Press the [ESC] key to continue..."
check "C locale: frame in the line-drawing set" grep -qF "${SO}lqqqqqqqqqq" <(screen_escapes | sed -n 2p)
check "C locale: sides in the line-drawing set" grep -q '^x BBS system name\.* Night Owl BBS *x$' <(screen_row 3)
keys End
keys -l " +Ab9"
wait_for "Night Owl BBS +Ab9"
keys Escape
wait_for "Save these changes to test.dir (Y/N)?"
answer y
check "C locale: ends normally" [ "$(wait_exit)" = 0 ]
check "C locale: typed ASCII saved" [ "$(field1)" = "$(hex "Night Owl BBS +Ab9")" ]
stop_pane

# --- UTF-8 locale: é is code page 437 byte 130; a character the code page lacks is ignored
cp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"
start_pane "$BIN" test.dir
wait_for "Press the [ESC] key to continue..."
keys End
keys -l " é€x"
wait_for "Night Owl BBS éx"
keys Escape
wait_for "Save these changes to test.dir (Y/N)?"
answer y
check "UTF-8: ends normally" [ "$(wait_exit)" = 0 ]
check "UTF-8: é saved as byte 130, € dropped" [ "$(field1)" = "$(hex "Night Owl BBS ")8278" ]

e2e_done
