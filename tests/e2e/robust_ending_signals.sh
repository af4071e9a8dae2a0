#!/usr/bin/env bash
# Every signal whose default action ends a process, sent to a fresh program after an edit on
# the entry screen: the program dies of that signal (status 128 + the signal) with the tty
# sane, the cursor visible and the file untouched; SIGHUP and SIGTERM keep the edits in
# x.dir.save first, also when they come while the F5 shell has the terminal. A signal that was ignored when the program
# started stays ignored. A shell started with F5, or the help program at start-up, ends with the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

# Those sent from outside, those a fault of the program raises, the real-time ones.
for sig in HUP INT QUIT TERM USR1 USR2 PIPE ALRM VTALRM PROF XCPU XFSZ IO PWR STKFLT \
  SEGV ABRT BUS FPE ILL TRAP SYS RTMIN RTMIN+5 RTMAX; do
  ends_by_signal "SIG$sig" entry "$sig" $((128 + $(kill -l "$sig"))) "ulimit -c 0; "
done

# --- the F5 shell running: it is ended before the program restores the terminal and dies
start_reporting "export SHELL=/bin/sh PS1='f5-shell\$'; "
reach entry
keys F5
wait_for 'f5-shell$'
shell=$(pgrep -P "$(pid)")
kill -TERM "$(pid)"
wait_for "status=143"
check "F5 shell: ended with the program" gone "$shell"
check "F5 shell: tty sane afterwards" tty_sane
check "F5 shell: file untouched" file_untouched
check "F5 shell: the edits are kept in x.dir.save once the terminal is back" edits_kept entry
stop_pane

# --- the help program running at start-up, before the program has taken the terminal
printf '#!/bin/sh\necho $$ >help.pid\nexec sleep 300\n' >"$E2E_DIR/PLV-BBS.EXE"
chmod 755 "$E2E_DIR/PLV-BBS.EXE"
mkdir -p "$E2E_DIR/state/plv-edit"
echo "$(sha256sum <"$E2E_DIR/PLV-BBS.EXE" | cut -d' ' -f1) $E2E_DIR/PLV-BBS.EXE" \
  >"$E2E_DIR/state/plv-edit/approved-help-programs"
chmod 600 "$E2E_DIR/state/plv-edit/approved-help-programs"
start_reporting "export XDG_STATE_HOME='$E2E_DIR/state'; "
within 10 test -s "$E2E_DIR/help.pid" || e2e_timeout "the help program to start"
help=$(cat "$E2E_DIR/help.pid")
kill -TERM "$(pid)"
wait_for "status=143"
check "help program at start-up: ended with the program" gone "$help"
check "help program at start-up: tty sane afterwards" tty_sane
stop_pane
rm "$E2E_DIR/PLV-BBS.EXE"

# --- ignored at start: the program goes on and still works; one not ignored still ends it
start_reporting "trap '' USR1 ALRM TERM; "
reach entry
p=$(pid)
kill -USR1 "$p"
kill -ALRM "$p"
kill -TERM "$p"
keys -l "I"
wait_for "Old Board III"
check "ignored signals: the program is still running" kill -0 "$p"
kill -HUP "$p"
wait_for "status=129"
check "ignored signals: then SIGHUP ends it, tty sane" tty_sane
check "ignored signals: file untouched" file_untouched
stop_pane

e2e_done
