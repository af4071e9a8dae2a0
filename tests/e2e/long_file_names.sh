#!/usr/bin/env bash
# The file's name on the title row: as it is, with "(new)" while the file does not exist, with
# "(read-only)" when the user may not write it, a UTF-8 name in its characters, ending in column 79 in the title's colours and
# shortened in its middle when long. A long name never hides a question: the save question and
# the changed-on-disk question end in the last column with their whole text, and their Y can be
# clicked. The file is still written under its whole name.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
TITLE=" Parlavine 2.00 PLV.DIR editor"
NAME="$(printf 'n%.0s' {1..30})-$(printf 'z%.0s' {1..25}).dir"  # 60 characters
click() { keys -l $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"; }

# title_is SHOWN : row 1 is the title and SHOWN ending in column 79, in the title's colours.
title_is() {
  local row
  row=$(printf '%s%*s' "$TITLE" $((79 - ${#TITLE})) "$1")
  [ "$(screen_row 1)" = "$row" ] && [ "$(cells_at 1,2 1,79 | cut -c2- | sort -u | wc -l)" = 1 ]
}

# title_of NAME : starts the program on NAME and waits for the entry screen.
title_of() {
  start_pane "$PLV_EDIT" "$1"
  wait_for "Press the [ESC] key to continue..."
}

title_of short.dir
check "a new file: its name and (new)" title_is "short.dir (new)"
stop_pane
printf '%s' "2.00${CRLF}" >"$E2E_DIR/short.dir"
title_of short.dir
check "an existing file: its name" title_is "short.dir"
stop_pane
chmod 0444 "$E2E_DIR/short.dir"
title_of short.dir
check "a file without write permission: (read-only)" title_is "short.dir (read-only)"
stop_pane
title_of "café.dir"
check "a UTF-8 name: its characters" [ "$(screen_row 1 | sed 's/  *café.dir (new)$/ END/')" = "$TITLE END" ]
stop_pane

title_of "$NAME"
check "a long name: shortened in its middle, two blanks after the title" \
  title_is "${NAME:0:19}...${NAME: -19} (new)"
keys Escape
wait_for "(Y/N)?"
check "the save question ends in the last column with its whole text" \
  [ "$(screen_row 25)" = " Save these changes to ${NAME:0:24}...${NAME: -23} (Y/N)?" ]
wait_idle
# The other program writes the file meanwhile: the second question names it too.
printf '%s' "2.00${CRLF}Theirs${CRLF}" >"$E2E_DIR/$NAME"
click 76 25
wait_for "was changed by another program"
check "the changed-on-disk question ends in the last column with its whole text" \
  [ "$(screen_row 25)" = " ${NAME:0:13}...${NAME: -13} was changed by another program. Replace it (Y/N)?" ]
wait_idle
click 76 25
check "the Y of the shortened question answers it" [ "$(wait_exit)" = 0 ]
check "the file is written under its whole name" grep -q '^2\.00' "$E2E_DIR/$NAME"
check "and holds the form, not the other program's text" [ -z "$(grep Theirs "$E2E_DIR/$NAME")" ]
stop_pane

e2e_done
