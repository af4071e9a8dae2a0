#!/usr/bin/env bash
# Signals on the flags screen of the real program, after an edit there: SIGTERM, SIGQUIT and
# SIGHUP sent to it, and its pane killed, each ending the program without touching the file
# and leaving the tty sane; crash signals restore the terminal before the process dies of them.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

ending_signals flags

for pair in SEGV:139 ABRT:134; do
  ends_by_signal "SIG${pair%:*}" flags "${pair%:*}" "${pair#*:}" "ulimit -c 0; "
done

e2e_done
