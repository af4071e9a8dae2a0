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
send_and_expect "Alt-X Alt-A Ctrl-A Ctrl-C Ctrl-S Ctrl-Z" "-45 -30 1 3 19 26" M-x M-a C-a C-c C-s C-z
send_and_expect "Enter Ctrl-J Tab Backspace Ctrl-H" "13 10 9 8 8" Enter C-j Tab BSpace C-h
send_and_expect "typed UTF-8 in code page 437" "130 225 251" -l 'éß√'
send_and_expect "Linux console F1 F5" "-59 -63" -l $'\e[[A' $'\e[[E'
send_and_expect "rxvt F1 Home End" "-59 -71 -79" -l $'\e[11~' $'\e[7~' $'\e[8~'
send_and_expect "vt100/xterm SS3 Home End F2" "-71 -79 -60" -l $'\eOH' $'\eOF' $'\eOQ'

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
cursor_visible() { cursor_state | cut -d' ' -f1; }
keys s
check "cursor shown at row 22, column 10" within 5 same_output "1 9 21" cursor_state
keys h
check "cursor hidden" within 5 same_output 0 cursor_visible
keys q
check "exit status 0" test "$(wait_exit)" = 0
check "cursor visible after exit" test "$(cursor_visible)" = 1
e2e_done
