#!/usr/bin/env bash
# Keys on a real terminal decode to the PC key codes, in every form terminals send them;
# Esc alone arrives at once; the cursor follows the grid's cursor.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
PROBE=${PLV_TOOLS:?PLV_TOOLS must name the build directory}/console_probe

key_count() { screen_row 21 | sed -n 's/^count \([0-9]*\).*/\1/p'; }
# keys_read N : at least N keys have been read.
keys_read() { [ "$(key_count)" -ge "$1" ]; }

# send_and_expect DESCRIPTION "EXPECTED CODES" KEY... : sends the keys, waits until that many
# more keys were read, then checks the codes at the end of the history row.
send_and_expect() {
  local what=$1 expected=$2 before
  shift 2
  before=$(key_count)
  keys "$@"
  within 5 keys_read $((before + $(wc -w <<<"$expected")))
  check "$what ($expected)" grep -qE "keys:.* $expected *\$" <(screen_row 20)
}

start_pane "$PROBE"
wait_for "PROBE READY"
send_and_expect "F1 F5 F10 F11 F12" "-59 -63 -68 -133 -134" F1 F5 F10 F11 F12
send_and_expect "arrows" "-72 -80 -75 -77" Up Down Left Right
send_and_expect "Home End PgUp PgDn Ins Del" "-71 -79 -73 -81 -82 -83" Home End PPage NPage IC DC
# Ctrl-Z is no key: it stops the program (here, with no job control, the stop is discarded).
send_and_expect "Alt-X Alt-A Ctrl-A Ctrl-C Ctrl-S, Ctrl-Z no key" "-45 -30 1 3 19 120" M-x M-a C-a C-c C-s C-z x
send_and_expect "Enter Ctrl-J Tab Backspace Ctrl-H" "13 10 9 8 8" Enter C-j Tab BSpace C-h
send_and_expect "typed UTF-8 in code page 437" "130 225 251" -l 'éß√'
send_and_expect "Linux console F1 F5" "-59 -63" -l $'\e[[A' $'\e[[E'
send_and_expect "rxvt F1 Home End" "-59 -71 -79" -l $'\e[11~' $'\e[7~' $'\e[8~'
send_and_expect "vt100/xterm SS3 Home End F2" "-71 -79 -60" -l $'\eOH' $'\eOF' $'\eOQ'

# The PC keys without a character that come as modified sequences, as tmux sends them.
send_and_expect "Shift-Tab Ctrl-Left Ctrl-Right" "-15 -115 -116" BTab C-Left C-Right
send_and_expect "Ctrl-Home Ctrl-End Ctrl-PgUp Ctrl-PgDn" "-119 -117 -132 -118" C-Home C-End C-PPage C-NPage
send_and_expect "Shift-F1 Ctrl-F1 Alt-F1 Shift-F10 Ctrl-F10 Alt-F10" "-84 -94 -104 -93 -103 -113" \
  S-F1 C-F1 M-F1 S-F10 C-F10 M-F10

# send_raw_and_expect DESCRIPTION "EXPECTED CODES" FILE : writes the file's bytes to the program
# in one burst, then checks that exactly these keys arrived. The file ends in a key, so once
# that many keys are in, any key that should not be there has been read as well.
send_raw_and_expect() {
  local what=$1 expected=$2 want
  want=$(($(key_count) + $(wc -w <<<"$expected")))
  t load-buffer -b raw "$3"
  t paste-buffer -d -r -b raw -t e2e
  within 10 keys_read "$want"
  check "$what: exactly $expected" \
    bash -c '[ "$1" = "$2" ] && grep -qE "keys:.* $3 *\$" <<<"$4"' _ "$(key_count)" "$want" "$expected" "$(screen_row 20)"
}
raw() { printf "$2" >"$E2E_DIR/$1"; }

# Reports from the terminal, paste markers and strings are taken whole: only the keys between
# them are typed, and a pasted key is no typed key.
raw mouse '\033[M !!x\033[M\033[A\033[<0;10;5Mx\033[<0;10;5mx\033[<64;3;4Mx'
send_raw_and_expect "mouse reports" "120 120 120 120" "$E2E_DIR/mouse"
raw paste '\033[200~y\033[201~x'
send_raw_and_expect "paste markers" "120" "$E2E_DIR/paste"
raw strings '\033[I\033[O\033]11;rgb:0000/0000/0000\007x\033P1$r0m\033\\x\033[?64;1;2cx'
send_raw_and_expect "focus reports, OSC, DCS, a device answer" "120 120 120" "$E2E_DIR/strings"

# A 200 KB escape sequence is read to its end and dropped; the key behind it still works.
{
  printf '\033['
  head -c 204800 /dev/zero | tr '\0' ';'
  printf 'Ax'
} >"$E2E_DIR/long"
send_raw_and_expect "200 KB control sequence, then x" "120" "$E2E_DIR/long"
send_and_expect "a key typed after it" "122" z

# Esc alone must not wait the curses default of a second; compared with a plain key so a
# slow machine does not fail the check.
latency_ms() {
  local before t0 i
  before=$(key_count)
  t0=$(date +%s%N)
  keys "$@"
  for ((i = 0; i < 400; i++)); do
    [ "$(key_count)" -gt "$before" ] && break
    sleep 0.005
  done
  echo $((($(date +%s%N) - t0) / 1000000))
}
plain=$(latency_ms a)
esc=$(latency_ms Escape)
echo "key latency: plain ${plain} ms, Esc ${esc} ms"
check "Esc decoded as 27" grep -qE " 27 *$" <(screen_row 20)
check "Esc arrives within 100 ms of a plain key" test "$esc" -lt $((plain + 100))

# The cursor: shown where the grid puts it, hidden with the hide bit.
keys s
check "cursor shown at row 22, column 10" within 5 same_output "1 9 21" cursor_state
keys h
check "cursor hidden" within 5 same_output 0 cursor_flag
keys q
check "exit status 0" test "$(wait_exit)" = 0
check "cursor visible after exit" test "$(cursor_flag)" = 1
stop_pane

# ESCDELAY for a slow link: an arrow whose bytes come 200 ms apart is still the arrow, and Esc
# alone still arrives once the longer wait is over.
start_pane env ESCDELAY=1000 "$PROBE"
wait_for "PROBE READY"
before=$(key_count)
keys Escape
sleep 0.2 # the link's pause inside the sequence
keys -l "[B"
keys x # come apart, the arrow would be 27 91 66 before it
within 5 keys_read $((before + 2))
check "ESCDELAY=1000: Esc, 200 ms, [B is Down" grep -qE "keys:.* -80 120 *\$" <(screen_row 20)
send_and_expect "ESCDELAY=1000: Esc alone still arrives" "27" Escape
e2e_done
