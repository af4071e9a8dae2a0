#!/usr/bin/env bash
# Ctrl-Z on every screen stops the program as it would a program on a terminal in its normal
# mode: the shell gets the terminal, and fg brings back the very screen and cursor. Without job
# control the stop is discarded, as the kernel does for an orphaned process group.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

stopped() { [ "$(ps -o stat= -p "$1" | cut -c1)" = T ]; }

for screen in entry flags question; do
  start_pane bash --norc --noprofile -i
  keys -l "PS1='$ '; $LAUNCH"
  keys Enter
  reach "$screen"
  p=$(pid)
  settle
  before=$(screen_cells)
  cursor_before=$(cursor_state)
  keys C-z
  check "$screen: Ctrl-Z stops the program" within 5 stopped "$p"
  wait_for "Stopped"
  check "$screen: the shell has the terminal" not_on_screen "Parlavine"
  check "$screen: the cursor is visible for the shell" test "$(cursor_flag)" = 1
  keys -l fg
  keys Enter
  wait_for "Parlavine"
  settle "$p"
  check "$screen: after fg the screen is as it was" same_screen "$before"
  check "$screen: after fg the cursor is as it was" test "$(cursor_state)" = "$cursor_before"
  case $screen in
    entry)
      keys -l "X"
      wait_for "Old Board IIX"
      keys Escape
      wait_for "Parlavine BBS Flags"
      keys Escape
      ;;
    flags)
      keys Down Space
      wait_for "√ Flag 2"
      check "flags: keys work after fg" grep -q '√ Flag 2' <(screen_row 5)
      keys Escape
      ;;
  esac
  wait_for "Save these changes to x.dir (Y/N)?"
  answer n
  check "$screen: the run ends normally" gone "$p"
  check "$screen: the file untouched" file_untouched
  stop_pane
done

# --- no job control (the pane's shell runs the program in an orphaned process group): the
# stop is discarded and the program goes on with the same screen
start_pane "$BIN" x.dir
reach entry
settle
before=$(screen_cells)
p=$(program_pid)
keys C-z
settle "$p"
check "no job control: still running" bash -c '! [ "$(ps -o stat= -p "$1" | cut -c1)" = T ]' _ "$p"
check "no job control: the same screen" same_screen "$before"
keys -l "Y"
wait_for "Old Board IIY"
keys Escape
wait_for "Parlavine BBS Flags"
keys Escape
answer n
check "no job control: the run ends normally" [ "$(wait_exit)" = 0 ]

e2e_done
