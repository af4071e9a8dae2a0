#!/usr/bin/env bash
# The example flag catalogue the package ships, copied where a user keeps settings: the
# program lists each of its flags with the description as written (@ENTRY$(2) read as "your
# BBS"), in file order, and marks those the directory file has on, so its flag numbers are the
# list positions a save writes.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
EXAMPLE="$PLV_SOURCE/packaging/examples/BBSFLAGS"

# The records, one a line after the header: the flag number and the description, unquoted.
numbers=$(sed 1d "$EXAMPLE" | cut -d, -f2)
mapfile -t descriptions < <(sed -e 1d -e 's/^[^,]*,[^,]*,[^,]*,//' -e 's/^"\(.*\)"$/\1/' \
  -e 's/@ENTRY\$(2)/your BBS/' "$EXAMPLE")
count=${#descriptions[@]}
check "a handful of flags, all on one page" [ "$count" -ge 5 -a "$count" -le 19 ]
check "flags numbered 1 to $count in file order" [ "$numbers" = "$(seq "$count")" ]
check "descriptions fit the 77 columns shown" [ -z "$(printf '%s\n' "${descriptions[@]}" | grep '.\{78\}')" ]

mkdir -p "$E2E_DIR/.no-settings/plv-edit"
cp "$EXAMPLE" "$E2E_DIR/.no-settings/plv-edit/BBSFLAGS"
# A directory file with flags 2 and the last one on: the name, fifteen empty fields, the flags.
{
  printf '%s' "2.00${CRLF}Example BBS${CRLF}"
  for ((i = 0; i < 15; i++)); do printf '%s' "$CRLF"; done
  printf '%s' "2 ${CRLF}$count ${CRLF}"
} >"$E2E_DIR/TEST.DIR"
start_pane "$(private_program bin)" TEST.DIR
wait_for "BBS system name"
keys Escape
wait_for "Parlavine BBS Flags"
settle
for ((i = 0; i < count; i++)); do
  mark=" "
  [ $((i + 1)) = 2 ] || [ $((i + 1)) = "$count" ] && mark="√"
  check "row $((i + 4)): flag $((i + 1)) '${descriptions[i]}'" \
    same_output " $mark ${descriptions[i]}" eval "screen_row $((i + 4)) | sed 's/ *$//'"
done
check "nothing listed after them" row_matches $((count + 4)) '^ *$'

keys Escape
wait_for "(Y/N)?"
answer y
check "exit status 0" [ "$(wait_exit)" = 0 ]
check "the save writes the marked flags' numbers" \
  [ "$(tr -d '\r' <"$E2E_DIR/TEST.DIR" | tail -2 | tr '\n' '|')" = "2 |$count |" ]

e2e_done
