#!/usr/bin/env bash
# GNU screen, headless in a tmux pane, with its default altscreen off (it ignores the alternate
# screen). Esc acts at once on every screen: screen holds a lone Esc back while mouse or paste
# reports are on, so the program turns neither on there. At the end and on Ctrl-Z the window is
# left clean, the shell's lines at the top, and fg brings the screen back. With --mouse a quick
# click on Y of the quit question ends the run and its release does not reach the shell.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if ! command -v screen >/dev/null; then
  echo "skip: needs GNU screen (package screen)"
  exit 0
fi

BIN=$(private_program bin)
write_catalogue "$E2E_DIR/bin/BBSFLAGS" 5
# The window is a session of its own: the program is found by its private path.
program_pid() { pgrep -n -f "^$BIN "; }
# rows_used : how many rows of the window hold anything.
rows_used() { screen_text | grep -c .; }
lines_used() { screen_text | grep .; }

start_screen_pane bash --norc --noprofile -i
keys -l "PS1='$ '; clear; $BIN t.dir"
keys Enter
wait_for "Press the [ESC] key to continue..."
wait_idle
keys Escape
check "Esc: the flags screen follows at once" within 5 on_screen "Parlavine BBS Flags"

wait_idle
keys C-z
wait_for "Stopped"
check "Ctrl-Z: the form is gone" not_on_screen "Parlavine"
check "Ctrl-Z: only the shell's lines, at the top" within 5 same_output 2 rows_used
# bash ends the program's line first, so its report stands on row 2.
check "Ctrl-Z: the report at the top, the prompt below it" \
  bash -c '[[ $1 =~ ^\[1\]\+\ +Stopped ]] && [ "$2" = "$" ]' _ "$(screen_row 2)" "$(screen_row 3)"
keys -l fg
keys Enter
wait_for "Parlavine BBS Flags"
wait_idle
keys Escape
check "a second Esc: the save question at once" within 5 on_screen "Save these changes to t.dir (Y/N)?"
answer n
wait_gone "Parlavine"
keys -l "echo after-the-run"
keys Enter
wait_for "after-the-run"
check "the end: the window holds only what came after the run" \
  same_output "$(printf '%s\n' '$ echo after-the-run' after-the-run '$')" lines_used

# --- --mouse: reports on, as asked; a quick click on Y of the quit question ends the run, and
# its release, 30 ms behind the press, is taken by the program instead of reaching the shell.
keys -l "clear; $BIN --mouse t.dir"
keys Enter
wait_for "Press the [ESC] key to continue..."
wait_idle
keys C-c
wait_for "Quit without saving (Y/N)?"
wait_idle
yes_column=$(($(screen_row 25 | awk '{ print index($0, "(Y/N)") }') + 1))
t send-keys -t e2e -l $'\e'"[<0;$yes_column;25M" \; run-shell "sleep 0.03" \; \
  send-keys -t e2e -l $'\e'"[<0;$yes_column;25m"
wait_gone "Parlavine"
keys -l "echo after-the-click"
keys Enter
wait_for "after-the-click"
check "--mouse: the click ended the run, nothing of it at the prompt" \
  same_output "$(printf '%s\n' '$ echo after-the-click' after-the-click '$')" lines_used

e2e_done
