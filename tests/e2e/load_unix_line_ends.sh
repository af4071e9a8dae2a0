#!/usr/bin/env bash
# A directory file and a catalogue written by a Unix editor (lines ended by LF alone, no CR
# anywhere) load line by line as their CR LF twins do, and the save writes the canonical CR LF
# form with every field and flag.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

private_program bin >/dev/null
printf 'Number,Flag,Level,Description\n1,1,0,"Flag one"\n2,2,0,"Flag two"\n3,3,0,"Flag three"\n' \
  >"$E2E_DIR/bin/BBSFLAGS"
FIELDS=("My Board" 555-1234 9600 "" "" "" "" "" "" Y QWK "" "" LOGIN 1 99)
{
  printf '2.00\n'
  printf '%s\n' "${FIELDS[@]}"
  printf '2 \n17 \n'
} >"$E2E_DIR/unix.dir"

start_pane "$E2E_DIR/bin/plv-edit" unix.dir
wait_for "Press the [ESC] key to continue..."
check "field 1 holds its own line" grep -q '^│ BBS system name\.*  *My Board  *│$' <(screen_row 3)
check "field 2 holds the next line" grep -q 'Telephone #1\.*  *555-1234  *│$' <(screen_row 4)
check "field 16 holds the last one" grep -q 'Lines per message\.*  *99  *│$' <(screen_row 18)
keys Escape
wait_for "Parlavine BBS Flags"
check "the catalogue lists its flags" grep -q '^   Flag one *$' <(screen_row 4)
check "flag 2 is marked" grep -q '^ √ Flag two *$' <(screen_row 5)
keys Escape
wait_for "Save these changes to unix.dir (Y/N)?"
answer y
check "status 0" [ "$(wait_exit)" = 0 ]
expected=$({ printf '2.00\r\n'; printf '%s\r\n' "${FIELDS[@]}"; printf '2 \r\n17 \r\n'; } | od -c)
check "saved with CR LF, every field and flag kept" [ "$(od -c <"$E2E_DIR/unix.dir")" = "$expected" ]

e2e_done
