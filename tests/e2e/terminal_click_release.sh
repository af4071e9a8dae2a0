#!/usr/bin/env bash
# A click on Y or N of the last question ends the run on its press; the release a terminal
# sends a moment later (30 ms here, as a quick click in a VTE terminal gives it) is taken by
# the program, so nothing of it reaches the shell's command line after the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

BIN=$(private_program bin)

# quick_click COL ROW : the press, then the release 30 ms later, timed inside tmux.
quick_click() {
  t send-keys -t e2e -l $'\e'"[<0;$1;$2M" \; run-shell "sleep 0.03" \; \
    send-keys -t e2e -l $'\e'"[<0;$1;$2m"
}

# --- Y and N of the save question ("Save these changes to t.dir (Y/N)?": Y in 31, N in 33)
for answer in "Y 31" "N 33"; do
  set -- $answer
  start_pane bash --norc --noprofile -i
  keys -l "PS1='$ '; $BIN t.dir"
  keys Enter
  wait_for "Press the [ESC] key to continue..."
  keys -l "x"
  keys Escape
  wait_for "Save these changes to t.dir (Y/N)?"
  wait_idle
  quick_click "$2" 25
  wait_for "$ "
  # Whatever reached the shell stands before the command typed next.
  keys -l "echo after-$1"
  keys Enter
  wait_for "after-$1"
  check "$1: nothing of the click at the prompt" [ "$(screen_text | grep -F 'echo after-')" = "$ echo after-$1" ]
  if [ "$1" = Y ]; then
    check "Y: the click saved" [ -e "$E2E_DIR/t.dir" ]
  else
    check "N: the click saved nothing" [ ! -e "$E2E_DIR/t.dir" ]
  fi
  rm -f "$E2E_DIR/t.dir"
  stop_pane
done

e2e_done
