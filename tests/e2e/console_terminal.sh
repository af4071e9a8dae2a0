#!/usr/bin/env bash
# The terminal around the console: resizing, signals, a vanished terminal, and starting
# where there is no usable terminal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
PROBE=${PLV_TOOLS:?PLV_TOOLS must name the build directory}/console_probe
NOTICE="Please resize the terminal to 80x25"
NOTICE_KEYS="Ctrl-C quits, Ctrl-Z suspends"

probe_pid() { cat "$E2E_DIR/pid"; }
# read_more PID BYTES : the process has read more than BYTES bytes in all.
read_more() { [ "$(read_bytes "$1")" -gt "$2" ]; }

# --- a smaller terminal shows the notice, keys meanwhile are dropped, the grid comes back
start_pane "$PROBE"
wait_for "PROBE READY"
pid=$(program_pid console_probe)
resize 60 20
wait_for "$NOTICE"
settle "$pid"
check "notice centred" test "$(screen_row 11)" = "            $NOTICE"
check "notice names the keys" test "$(screen_row 12)" = "               $NOTICE_KEYS"
check "grid not drawn" bash -c "! grep -q 'PROBE' <<<\"\$1\"" _ "$(screen_text)"
# The grid comes back only once the probe has read the key typed under the notice.
wait_idle "$pid"
before=$(read_bytes "$pid")
keys x
within 5 read_more "$pid" "$before" || e2e_timeout "the probe to read the key"
wait_idle "$pid"
resize 80 25
wait_for "PROBE READY"
settle "$pid"
check "grid back after resize" grep -q '^┌─' <(screen_row 3)
check "notice gone" bash -c "! grep -qF '$NOTICE' <<<\"\$1\"" _ "$(screen_text)"
check "key typed under the notice dropped" grep -q '^count 0' <(screen_row 21)
resize 100 30
settle "$pid"
check "larger terminal: grid at the top left" grep -q '^  CONSOLE PROBE' <(screen_row 1)
check "larger terminal: blank around it" test -z "$(screen_text | sed -n 26,30p | tr -d ' ')"
stop_pane

# --- ending signals restore the terminal and end the process by the signal
for pair in TERM:143 INT:130 HUP:129 QUIT:131; do
  sig=${pair%:*} status=${pair#*:}
  start_pane bash -c "'$PROBE' --pidfile pid; echo probe-status=\$?; stty -a; echo end of modes; sleep 600"
  wait_for "PROBE READY"
  kill -"$sig" "$(probe_pid)"
  wait_for "probe-status=$status"
  wait_for "end of modes"
  check "SIG$sig: tty sane afterwards (icanon, echo)" bash -c \
    "grep -qw icanon <<<\"\$1\" && ! grep -q -- '-icanon' <<<\"\$1\" && grep -qw echo <<<\"\$1\" && ! grep -q -- '-echo ' <<<\"\$1\"" _ "$(screen_text)"
  check "SIG$sig: cursor visible" test "$(cursor_flag)" = 1
  stop_pane
done

# --- SIGTSTP from outside leaves the terminal; fg (SIGCONT) takes it back and repaints. An
# interactive shell runs it as a job: a stop sent to an orphaned process group is discarded.
start_pane bash --norc --noprofile -i
keys -l "PS1='$ '; '$PROBE' --pidfile pid"
keys Enter
wait_for "PROBE READY"
pid=$(probe_pid)
kill -TSTP "$pid"
stopped() { [ "$(ps -o stat= -p "$1" | cut -c1)" = T ]; }
check "stopped" within 10 stopped "$pid"
wait_for "Stopped"
check "terminal handed to the shell while stopped" bash -c "! grep -q 'PROBE READY' <<<\"\$1\"" _ "$(screen_text)"
keys -l fg
keys Enter
wait_for "PROBE READY"
settle "$pid"
check "repainted after resuming" grep -q '^┌─' <(screen_row 3)
keys a
check "raw keys again after resuming" within 10 row_matches 21 '^count 1 last 97'
keys q
wait_for '$'
check "the prompt comes back below the shell's lines" within 10 last_row_is '$'
check "the shell's lines from before are there again" on_screen "'$PROBE' --pidfile pid"
stop_pane

# --- a vanished terminal ends the program instead of leaving it spinning (SIGHUP ignored,
# so only the read sees it)
start_pane bash -c "trap '' HUP; exec '$PROBE' --pidfile pid"
wait_for "PROBE READY"
pid=$(probe_pid)
t kill-pane -t e2e
check "ends when its terminal is gone" gone "$pid"

# --- no usable terminal: one line on stderr, status 1
"$PLV_EDIT" </dev/null >/dev/null 2>"$E2E_DIR/err"
check "not a terminal: status 1" test $? = 1
check "not a terminal: one-line message" test "$(cat "$E2E_DIR/err")" = \
  "plv-edit: standard input and output must be a terminal"
E2E_TERM=no-such-term start_pane "$PLV_EDIT"
wait_for "[exit 1]"
check "unknown TERM: message" grep -qF 'plv-edit: unknown terminal type "no-such-term"' <(screen_text)
e2e_done
