#!/usr/bin/env bash
# The real program stopped by the shell's job control and resumed with fg, and a storm of
# resizes: each comes back to the same screen, and the run goes on to a normal end.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

# --- stopped by the shell's job control and resumed with fg: the same screen comes back
start_pane bash --norc --noprofile -i
keys -l "PS1='$ '; $LAUNCH"
keys Enter
reach flags
settle
before=$(screen_cells)
p=$(pid)
kill -TSTP "$p"
wait_for "Stopped"
check "stopped: the shell has the terminal" bash -c "! grep -q 'Parlavine BBS Flags' <<<\"\$1\"" _ "$(screen_text)"
keys -l fg
keys Enter
wait_for "Parlavine BBS Flags"
settle "$p"
check "resumed: the screen is as it was" same_screen "$before"
keys Down Space
wait_for "√ Flag 2"
check "resumed: keys work" grep -q '√ Flag 2' <(screen_row 5)
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer n
check "resumed: the run ends normally" within 5 last_row_is '$'
check "resumed: file untouched after n" file_untouched
stop_pane

# --- a resize storm: twenty sizes within a second, down to 10x5, then 80x25 again
start_pane "$BIN" x.dir
reach entry
settle
before=$(screen_cells)
cursor_before=$(cursor_state)
for ((i = 0; i < 20; i++)); do
  case $((i % 4)) in
    0) t resize-window -t e2e -x 10 -y 5 ;;
    1) t resize-window -t e2e -x 79 -y 24 ;;
    2) t resize-window -t e2e -x 120 -y 40 ;;
    3) t resize-window -t e2e -x 40 -y 12 ;;
  esac
  sleep 0.04 # the storm's pace, not a wait: twenty sizes spread over a second
done
resize 80 25
wait_for "Press the [ESC] key to continue..."
settle
check "resize storm: the screen is as it was" same_screen "$before"
check "resize storm: the cursor is where it was" \
  test "$(cursor_state)" = "$cursor_before"
keys -l "X"
wait_for "Old Board IIX"
keys Escape
wait_for "Parlavine BBS Flags"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "resize storm: the run ends normally" [ "$(wait_exit)" = 0 ]
check "resize storm: the edit is saved, whole" saved_as "name=Old Board IIX"

e2e_done
