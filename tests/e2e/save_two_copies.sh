#!/usr/bin/env bash
# Two copies of the program edit the same file and are answered Y at the same moment: one saves,
# the other waits for it, sees the change and asks whether to replace it; N there goes back to
# its form, and N to its save question then keeps the first copy's edit.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

printf '2.00\r\nOld Board\r\n' >"$E2E_DIR/x.dir"
QUESTION="x.dir was changed by another program. Replace it (Y/N)?"

# The second copy runs in a session of its own, "two", beside the pane of lib.sh.
two() { t "$@"; }
two_screen() { t capture-pane -p -t two; }
on_two() { two_screen | grep -qF -- "$1"; }
two_pid() { pgrep -s "$(t display -p -t two '#{pane_pid}')" -x plv-edit | head -1; }

start_pane "$PLV_EDIT" x.dir
two new-session -d -s two -x 80 -y 25 -c "$E2E_DIR" \
  "env TERM=xterm-256color XDG_CONFIG_HOME=$E2E_DIR/.no-settings XDG_CONFIG_DIRS=$E2E_DIR/.no-settings $(printf '%q' "$PLV_EDIT") x.dir; echo \"[exit \$?]\"; sleep 600"
wait_for "Press the [ESC] key to continue..."
within 10 on_two "Press the [ESC] key to continue..." || e2e_timeout "the second copy"
keys End
keys -l " One"
two send-keys -t two End
two send-keys -t two -l " Two"
keys Escape
two send-keys -t two Escape
wait_for "Save these changes to x.dir (Y/N)?"
within 10 on_two "Save these changes to x.dir (Y/N)?" || e2e_timeout "the second copy's question"
first=$(program_pid)
second=$(two_pid)
wait_idle "$first"
wait_idle "$second"
keys y
two send-keys -t two y

# Whichever went first has saved and ended; the other asks.
ended_with_one() { on_screen "[exit 0]" && on_two "$QUESTION"; }
ended_with_two() { on_two "[exit 0]" && on_screen "$QUESTION"; }
one_saved_other_asks() { ended_with_one || ended_with_two; }
within 10 one_saved_other_asks || e2e_timeout "one copy to save and the other to ask"
if ended_with_one; then saver="One" asker=second mine="Two"; else saver="Two" asker=first mine="One"; fi
check "the first to save is in the file, whole" cmp -s "$E2E_DIR/x.dir" <(blank_board "Old Board $saver")
saved=$(md5sum <"$E2E_DIR/x.dir")
if [ "$asker" = second ]; then pane=two pid=$second; else pane=e2e pid=$first; fi
# pane_has TEXT : the asking copy's pane shows TEXT.
pane_has() { t capture-pane -p -t "$pane" | grep -qF -- "$1"; }
pane_lacks() { ! pane_has "$1"; }
# press KEY : KEY to the asking copy once it waits for a key.
press() {
  wait_idle "$pid"
  t send-keys -t "$pane" "$1"
}
# N goes back to the form with the edit; Esc there and N to the save question end the run.
press n
within 10 pane_lacks "$QUESTION" || e2e_timeout "N to go back to the form"
check "N goes back to the form with the edit" pane_has "Old Board $mine"
press Escape
within 10 pane_has "Save these changes to x.dir (Y/N)?" || e2e_timeout "the save question again"
press n
within 10 pane_has "[exit 0]" || e2e_timeout "the asking copy to end"
check "N keeps the first copy's edit" [ "$(md5sum <"$E2E_DIR/x.dir")" = "$saved" ]

e2e_done
