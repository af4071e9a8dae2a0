#!/usr/bin/env bash
# The help program rewritten in place, over and over, while the editor starts, 100 times: what
# runs is only ever the approved content. Content caught changed is not approved, and with no
# terminal to ask on (a new session) it is not run; the editor then ends, having no terminal.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/fixtures/help.sh"

approved=$'#!/bin/sh\necho A >>help-ran.log\n'
other=$'#!/bin/sh\necho B >>help-ran.log\n'
printf '%s' "$approved" >"$help"
chmod 755 "$help"
mkdir -p "$E2E_DIR/state/plv-edit"
echo "$(sha256sum <"$help" | cut -d' ' -f1) $help" >"$E2E_DIR/state/plv-edit/approved-help-programs"
chmod 600 "$E2E_DIR/state/plv-edit/approved-help-programs"

# Same size, written over the same file (no truncation): only someone who may write it can.
(while :; do printf "%s" "$other" 1<>"$help"; printf "%s" "$approved" 1<>"$help"; done) 2>/dev/null &
rewriter=$!
cd "$E2E_DIR" || exit 1
for ((round = 0; round < 100; round++)); do
  env XDG_STATE_HOME="$E2E_DIR/state" setsid -w "$PLV_EDIT" </dev/null >/dev/null 2>&1
done
kill "$rewriter"
wait "$rewriter" 2>/dev/null

check "only the approved content ran" [ -z "$(grep -v "^A$" "$log" 2>/dev/null)" ]
echo "approved content ran $(grep -c . "$log" 2>/dev/null) of 100 times"
e2e_done
