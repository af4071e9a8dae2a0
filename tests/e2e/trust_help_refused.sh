#!/usr/bin/env bash
# Files under the help program's name that are no help program: one larger than 16 MiB (here
# 10 GB, sparse) and a script whose "#!" interpreter is a relative path. Neither is asked
# about or run, no screen offers F1, and F1 does nothing; the huge one is never read, so the
# editor starts and answers F1 at once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/help.sh"

cat >"$E2E_DIR/interp" <<'SCRIPT'
#!/bin/sh
echo interpreter >>help-ran.log
SCRIPT
chmod 755 "$E2E_DIR/interp"

# refused WHAT : the editor with the help program as it is now: nothing asked, run or offered.
refused() {
  stop_pane
  rm -f "$log"
  start_pane env XDG_STATE_HOME="$E2E_DIR/state" SHELL=/bin/sh "$PLV_EDIT"
  wait_for "Press the [ESC] key to continue..."
  settle
  check "$1: not asked" not_asked
  check "$1: no F1 offer" no_f1_offer
  keys F1
  settle
  keys -l X
  wait_for "X"
  check "$1: F1 did nothing, the next key was taken" [ ! -e "$log" ]
  check "$1: read at most its first bytes" [ "$(read_bytes "$(program_pid)")" -lt 1000000 ]
}

truncate -s 10G "$help"
chmod 755 "$help"
refused "10 GB"

printf '#!./interp\necho script >>help-ran.log\n' >"$help"
refused "#!./interp"
printf '#!interp\necho script >>help-ran.log\n' >"$help"
refused "#!interp"

e2e_done
