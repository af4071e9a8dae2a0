#!/usr/bin/env bash
# Signals at the save question of the real program, after edits: SIGTERM, SIGQUIT and SIGHUP
# sent to it, and its pane killed. Each ends the program without saving or touching the file
# and leaves the tty sane.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/signals.sh"

ending_signals question

e2e_done
