#!/usr/bin/env bash
# Trust on first use of the help program: a new one is asked about on the terminal before the
# editor takes it; "y" runs it and records the approval (path and SHA-256) in a private file
# under the state directory, so the next run does not ask; other answers leave it unrun for
# the run, with no F1 offer; changed content is asked about again; with no terminal to ask on
# it is not run.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/help.sh"

home="$E2E_DIR/home"
approvals="$home/.local/state/plv-edit/approved-help-programs"
mkdir -p "$home"
write_help() { printf '#!/bin/sh\necho %s >>help-ran.log\n' "$1" >"$help"; chmod 755 "$help"; }

# start : the editor in a fresh pane, its stderr kept apart in err.txt.
start() {
  stop_pane
  rm -f "$log" "$E2E_DIR/err.txt"
  start_pane env -u XDG_STATE_HOME HOME="$home" SHELL=/bin/sh bash -c 'exec "$0" 2>err.txt' "$PLV_EDIT"
}

write_help first
touch -d '2024-03-05 14:07' "$help"
start
wait_for "Run it now and on F1? [y/N]"
owner=$(stat -c %U "$help")
size=$(stat -c %s "$help")
check "the first line names the program, owner, size and time" \
  [ "$(screen_row 1)" = "./PLV-BBS.EXE is new: owner $owner, $size bytes, modified 2024-03-05 14:07" ]
check "the question stands on the next line" [ "$(screen_row 2)" = "Run it now and on F1? [y/N]" ]
check "not run before the answer" [ ! -e "$log" ]
keys -l y
keys Enter
wait_for "Press the [ESC] key to continue..."
check "y: run at once" [ "$(cat "$log")" = first ]
check "y: the entry screen offers F1" f1_offered
check "y: recorded as SHA-256 and path" \
  [ "$(cat "$approvals")" = "$(sha256sum <"$help" | cut -d' ' -f1) $help" ]
check "y: the file is 0600, its directory 0700" \
  [ "$(stat -c %a "$approvals") $(stat -c %a "$(dirname "$approvals")")" = "600 700" ]
check "the question went to the terminal, not to stderr" [ ! -s "$E2E_DIR/err.txt" ]
settle
keys F1
check "y: F1 runs it" within 10 same_output 2 log_lines

start
wait_for "Press the [ESC] key to continue..."
check "approved: the next run does not ask" not_asked
check "approved: the next run runs it" [ "$(cat "$log")" = first ]

write_help second
start
wait_for "Run it now and on F1? [y/N]"
check "changed content: asked again" bash -c "[[ \"\$1\" == './PLV-BBS.EXE has changed: owner '* ]]" - "$(screen_row 1)"
keys -l n
keys Enter
wait_for "Press the [ESC] key to continue..."
settle
check "n: not run" [ ! -e "$log" ]
check "n: no F1 offer" no_f1_offer
keys F1
keys Escape
wait_for "Save these changes"
check "n: F1 does nothing" [ ! -e "$log" ]
check "n: the old approval stays, nothing new is recorded" \
  bash -c '[ "$(wc -l <"$1")" = 1 ] && ! grep -q "$2" "$1"' - "$approvals" "$(sha256sum <"$help" | cut -d' ' -f1)"

start
wait_for "Run it now and on F1? [y/N]"
keys Enter
wait_for "Press the [ESC] key to continue..."
check "Enter alone: not run" [ ! -e "$log" ]
check "Enter alone: no F1 offer" no_f1_offer

start
wait_for "Run it now and on F1? [y/N]"
keys -l YES
keys Enter
wait_for "Press the [ESC] key to continue..."
check "YES: run" [ "$(cat "$log")" = second ]
check "YES: the new content replaces the old approval" \
  [ "$(cat "$approvals")" = "$(sha256sum <"$help" | cut -d' ' -f1) $help" ]

# y and Enter typed before the question (in one go with the command): they do not answer it.
write_help typed-ahead
stop_pane
rm -f "$log" "$E2E_DIR/go"
start_pane env -u XDG_STATE_HOME HOME="$home" SHELL=/bin/sh \
  bash -c 'until [ -e go ]; do sleep 0.05; done; exec "$0"' "$PLV_EDIT"
keys -l y
keys Enter
wait_for "y"
touch "$E2E_DIR/go"
wait_for "Run it now and on F1? [y/N]"
sleep 0.3  # what was typed ahead would have answered by now
check "typed ahead: the question still waits" [ "$(screen_row 3)" = "Run it now and on F1? [y/N]" ]
check "typed ahead: not run" [ ! -e "$log" ]
keys Enter
wait_for "Press the [ESC] key to continue..."
check "typed ahead, then Enter: not run" [ ! -e "$log" ]

# No controlling terminal (a new session): nobody to ask, so it is not run.
write_help third
stop_pane
rm -f "$log"
start_pane env HOME="$home" SHELL=/bin/sh setsid -w "$PLV_EDIT"
wait_for "Press the [ESC] key to continue..."
check "no terminal to ask on: not asked" not_asked
check "no terminal to ask on: not run" [ ! -e "$log" ]
check "no terminal to ask on: no F1 offer" no_f1_offer

e2e_done
