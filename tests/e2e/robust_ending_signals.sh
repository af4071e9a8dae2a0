#!/usr/bin/env bash
# Every signal whose default action ends a process, sent to a fresh program after an edit on
# the entry screen: the program dies of that signal (status 128 + the signal) with the terminal
# restored (sane tty, cursor visible) and the file untouched. A signal that was ignored when the
# program started stays ignored.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

CRLF=$'\r\n'
mkdir -p "$E2E_DIR/bin"
cp "$PLV_EDIT" "$E2E_DIR/bin/plv-edit"
BIN="$E2E_DIR/bin/plv-edit"
printf '%s' "2.00${CRLF}Old Board${CRLF}555-0100${CRLF}" >"$E2E_DIR/x.dir"
touch -d 2001-01-01 "$E2E_DIR/x.dir"
original=$(md5sum <"$E2E_DIR/x.dir")
stamp=$(stat -c %Y "$E2E_DIR/x.dir")

pid() { cat "$E2E_DIR/pid"; }
tty_sane() {
  local modes
  modes=$(screen_text)
  grep -qw icanon <<<"$modes" && ! grep -q -- '-icanon' <<<"$modes" &&
    grep -qw echo <<<"$modes" && ! grep -q -- '-echo ' <<<"$modes"
}
file_untouched() {
  [ "$(md5sum <"$E2E_DIR/x.dir")" = "$original" ] && [ "$(stat -c %Y "$E2E_DIR/x.dir")" = "$stamp" ] &&
    [ -z "$(find "$E2E_DIR" -maxdepth 1 -name '.plv-edit-*')" ]
}

# start IGNORED : the program on the entry screen after an edit; IGNORED (may be empty) names
# signals its parent shell ignores before it starts the program.
start() {
  local ignore=""
  [ -n "$1" ] && ignore="trap \"\" $1; "
  start_pane bash -c "ulimit -c 0; sh -c '${ignore}echo \$\$ >pid; exec \"\$0\" x.dir' '$BIN'; echo status=\$?; stty -a; sleep 600"
  wait_for "Press the [ESC] key to continue..."
  keys End
  keys -l " II"
  wait_for "Old Board II"
}

# Asynchronous ones first, then those a fault of the program can raise, then real-time ones.
for sig in HUP INT QUIT TERM USR1 USR2 PIPE ALRM VTALRM PROF XCPU XFSZ IO PWR STKFLT \
  SEGV ABRT BUS FPE ILL TRAP SYS RTMIN RTMIN+5 RTMAX; do
  status=$((128 + $(kill -l "$sig")))
  start ""
  kill -s "$sig" "$(pid)"
  wait_for "status=$status"
  check "SIG$sig: tty sane afterwards" tty_sane
  check "SIG$sig: cursor visible" test "$(t display -p -t e2e '#{cursor_flag}')" = 1
  check "SIG$sig: file untouched" file_untouched
  stop_pane
done

# --- ignored at start: the program goes on and still works, then ends as usual
start "USR1 ALRM TERM"
p=$(pid)
kill -s USR1 "$p"
kill -s ALRM "$p"
kill -s TERM "$p"
sleep 0.3
check "ignored signals: the program is still running" kill -0 "$p"
keys -l "I"
wait_for "Old Board III"
kill -s HUP "$p"
wait_for "status=129"
check "ignored signals: a signal not ignored still ends it, the tty sane" tty_sane
check "ignored signals: file untouched" file_untouched
stop_pane

e2e_done
