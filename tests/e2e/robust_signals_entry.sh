#!/usr/bin/env bash
# Signals on the entry screen of the real program, after an edit: SIGTERM, SIGQUIT and SIGHUP
# sent to it, and its pane killed. Each ends the program without touching the file and leaves
# the tty sane.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

ending_signals entry

e2e_done
