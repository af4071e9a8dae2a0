#!/usr/bin/env bash
# A paste of one line per field fills one field per line: sixteen pasted lines, one exactly
# filling its field and one longer than its field, fill the sixteen fields in order; the one
# that fills moves on once, what lies beyond the longer one's last cell is dropped, and nothing
# wraps round over the name. A paste of more lines than fields left stops in field 16, the rest
# dropped with one beep. A second paste after one that filled its field is no rest of it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

paste() {
  t set-buffer -b clip -- "$1"
  t paste-buffer -p -d -b clip -t e2e
}
LINES=("Night Owl BBS" "555-0100-0101-0102-0" "28800999" "555-0200" "14400" "555-0300" "9600"
  "555-0400" "2400" "Y" "QWK" "1" "2" "SCRIPT" "7" "99")
WIDTHS=(40 20 6 20 6 20 6 20 6 1 40 3 3 8 5 6)
text=$(printf '%s\n' "${LINES[@]}")

start_pane "$PLV_EDIT" x.dir
wait_for "Press the [ESC] key to continue..."
paste "$text"$'\n'
wait_for "Lines per message...... 99"
settle
check "the last line break stayed in field 16" [ "$(t display -p -t e2e '#{cursor_y}')" = 17 ]
keys Escape
wait_for "(Y/N)?"
answer y
check "saved with status 0" [ "$(wait_exit)" = 0 ]
expected=(2.00)
for ((f = 1; f <= 16; f++)); do expected+=("${LINES[f - 1]:0:${WIDTHS[f - 1]}}"); done
check "each field holds its line, cut to the field" cmp -s "$E2E_DIR/x.dir" \
  <(printf '%s\r\n' "${expected[@]}")
stop_pane

# Eighteen lines: sixteen fill the fields, the last two are dropped with one beep, and the name
# and the first phone keep their lines.
start_pane "$PLV_EDIT" z.dir
watch_bells
wait_for "Press the [ESC] key to continue..."
paste "$(printf 'L%s\n' {1..18})"
wait_for "Lines per message...... L16"
settle
check "eighteen lines: the paste stopped in field 16" [ "$(t display -p -t e2e '#{cursor_y}')" = 17 ]
within 10 test "$(bells)" -ge 1 || e2e_timeout "the beep"
check "eighteen lines: one beep" [ "$(bells)" = 1 ]
check "eighteen lines: the name kept its line" on_screen "BBS system name........ L1 "
keys Escape
wait_for "(Y/N)?"
answer y
check "eighteen lines: saved with status 0" [ "$(wait_exit)" = 0 ]
check "eighteen lines: the sixteen fields and nothing more" cmp -s "$E2E_DIR/z.dir" \
  <(printf '%s\r\n' 2.00 L1 L2 L3 L4 L5 L6 L7 L8 L9 L L11 L12 L13 L14 L15 L16)
stop_pane

# A second paste after one that filled its field goes into the next field: it is no rest of the
# first paste's line.
start_pane "$PLV_EDIT" y.dir
wait_for "Press the [ESC] key to continue..."
keys Down
paste "01234567890123456789"
wait_for "01234567890123456789"
paste "2400"
wait_for "2400"
keys Escape
wait_for "(Y/N)?"
answer y
check "saved with status 0" [ "$(wait_exit)" = 0 ]
check "the phone number in field 2" [ "$(sed -n 3p "$E2E_DIR/y.dir" | tr -d '\r')" = 01234567890123456789 ]
check "the second paste in field 3" [ "$(sed -n 4p "$E2E_DIR/y.dir" | tr -d '\r')" = 2400 ]
stop_pane
e2e_done
