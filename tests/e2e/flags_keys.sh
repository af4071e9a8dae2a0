#!/usr/bin/env bash
# The flags screen's keys do what they say: PgDn and PgUp jump as Right and Left, End and Home
# go to the last and the first flag; a record numbered outside 1-40 (the file has no room for
# it) is shown, but Space does not switch it on.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
BIN=$(private_program bin)
write_catalogue "$E2E_DIR/bin/BBSFLAGS" 45

# bar_on TEXT : the bar's row (where the hidden cursor stands) shows the flag TEXT.
bar_on() {
  local row
  row=$(($(t display -p -t e2e '#{cursor_y}') + 1))
  row_matches "$row" "^ . $1 *\$"
}
# press KEY FLAG : presses KEY and checks that the bar lands on FLAG.
press() {
  keys "$1"
  check "$1 puts the bar on $2" within 5 bar_on "$2"
}

start_pane "$BIN" x.dir
wait_for "Press the [ESC] key to continue..."
keys Escape
wait_for "Parlavine BBS Flags"
press PPage "Flag 1"
press NPage "Flag 20"
press NPage "Flag 39"
press NPage "Flag 45"
press PPage "Flag 26"
press Home "Flag 1"
press End "Flag 45"
check "End shows the last page, flags 39 to 45" row_matches 4 '^   Flag 39 *$'
press Up "Flag 44"
keys Up Up Up
within 5 bar_on "Flag 41" || e2e_timeout "the bar on flag 41"
check "flag 41 is shown" on_screen "Flag 41"
keys Space
keys Down
check "Space does not switch flag 41 on" within 5 bar_on "Flag 42"
check "flag 41 stays unmarked" grep -q '^   Flag 41 *$' <(screen_text)
keys Up Up Space
check "flag 40 still switches" within 5 grep -q '^ √ Flag 40 *$' <(screen_text)
keys Escape
wait_for "(Y/N)?"
answer y
check "saved with status 0" [ "$(wait_exit)" = 0 ]
check "only flag 40 is written" [ "$(tail -n +18 "$E2E_DIR/x.dir" | tr -d '\r' | tr '\n' '|')" = "40 |" ]
check "the file whole: sixteen blank fields and flag 40" \
  cmp "$E2E_DIR/x.dir" <(blank_board ""; printf '40 \r\n')
stop_pane
e2e_done
