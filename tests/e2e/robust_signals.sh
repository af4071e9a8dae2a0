#!/usr/bin/env bash
# Signals on every screen of the real program: SIGTERM, SIGQUIT and SIGHUP sent to it, and its
# pane killed, on the entry screen, the flags screen and at the save question, after an edit.
# Each ends the program without touching the file and leaves the tty sane; so do crash
# signals. Then a stop from the shell's job control and a storm of resizes, each coming back
# to the same screen.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

CRLF=$'\r\n'
mkdir -p "$E2E_DIR/bin"
cp "$PLV_EDIT" "$E2E_DIR/bin/plv-edit"
BIN="$E2E_DIR/bin/plv-edit"
{
  printf '%s' "Number,Flag,Level,Description${CRLF}"
  for n in $(seq 1 25); do printf '%s' "$n,$n,0,\"Flag $n\"${CRLF}"; done
} >"$E2E_DIR/bin/BBSFLAGS"
printf '%s' "2.00${CRLF}Old Board${CRLF}555-0100${CRLF}" >"$E2E_DIR/x.dir"
for n in 2 5; do printf '%s' "$n ${CRLF}" >>"$E2E_DIR/x.dir"; done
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

# same_screen CELLS : the pane shows these cells now (the differences are printed if not).
same_screen() { diff <(echo "$1") <(echo "$(screen_cells)"); }

# reach SCREEN : from the start to the screen, with an edit on the way.
reach() {
  wait_for "Press the [ESC] key to continue..."
  keys End
  keys -l " II"
  wait_for "Old Board II"
  [ "$1" = entry ] && return
  keys Escape
  wait_for "Parlavine BBS Flags"
  keys Space
  wait_for "√ Flag 1"
  [ "$1" = flags ] && return
  keys Escape
  wait_for "Save these changes to x.dir (Y/N)?"
}

for screen in entry flags question; do
  for spec in TERM:143 QUIT:131 HUP:129; do
    sig=${spec%:*} status=${spec#*:}
    start_pane bash -c "sh -c 'echo \$\$ >pid; exec \"\$0\" x.dir' '$BIN'; echo status=\$?; stty -a; sleep 600"
    reach "$screen"
    kill -"$sig" "$(pid)"
    wait_for "status=$status"
    check "$screen, SIG$sig: tty sane afterwards" tty_sane
    check "$screen, SIG$sig: cursor visible" test "$(t display -p -t e2e '#{cursor_flag}')" = 1
    check "$screen, SIG$sig: file untouched" file_untouched
    stop_pane
  done
  # The terminal closed under it: SIGHUP to the group, or end of file on a read.
  start_pane sh -c 'echo $$ >pid; exec "$0" x.dir' "$BIN"
  reach "$screen"
  p=$(pid)
  t kill-pane -t e2e
  check "$screen, pane killed: the program ends" gone "$p"
  check "$screen, pane killed: file untouched" file_untouched
done

# --- a crash signal restores the terminal before the process dies of it
for spec in SEGV:139 ABRT:134; do
  sig=${spec%:*} status=${spec#*:}
  start_pane bash -c "ulimit -c 0; sh -c 'echo \$\$ >pid; exec \"\$0\" x.dir' '$BIN'; echo status=\$?; stty -a; sleep 600"
  reach flags
  kill -"$sig" "$(pid)"
  wait_for "status=$status"
  check "SIG$sig: tty sane afterwards" tty_sane
  check "SIG$sig: cursor visible" test "$(t display -p -t e2e '#{cursor_flag}')" = 1
  check "SIG$sig: file untouched" file_untouched
  stop_pane
done

# --- stopped by the shell's job control and resumed with fg: the same screen comes back
start_pane bash --norc --noprofile -i
keys -l "PS1='$ '; sh -c 'echo \$\$ >pid; exec \"\$0\" x.dir' '$BIN'"
keys Enter
reach flags
before=$(screen_cells)
p=$(pid)
kill -TSTP "$p"
wait_for "Stopped"
check "stopped: the shell has the terminal" bash -c "! grep -q 'Parlavine BBS Flags' <<<\"\$1\"" _ "$(screen_text)"
keys -l fg
keys Enter
wait_for "Parlavine BBS Flags"
sleep 0.3
check "resumed: the screen is as it was" same_screen "$before"
keys Down Space
wait_for "√ Flag 2"
check "resumed: keys work" grep -q '√ Flag 2' <(screen_row 5)
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer n
check "resumed: the run ends normally" grep -q '^\$' <(screen_row 1)
check "resumed: file untouched after n" file_untouched
stop_pane

# --- a resize storm: twenty sizes within a second, down to 10x5, then 80x25 again
start_pane "$BIN" x.dir
reach entry
before=$(screen_cells)
cursor_before=$(t display -p -t e2e '#{cursor_x},#{cursor_y},#{cursor_flag}')
for ((i = 0; i < 20; i++)); do
  case $((i % 4)) in
    0) t resize-window -t e2e -x 10 -y 5 ;;
    1) t resize-window -t e2e -x 79 -y 24 ;;
    2) t resize-window -t e2e -x 120 -y 40 ;;
    3) t resize-window -t e2e -x 40 -y 12 ;;
  esac
  sleep 0.04
done
t resize-window -t e2e -x 80 -y 25
wait_for "Press the [ESC] key to continue..."
sleep 0.5
check "resize storm: the screen is as it was" same_screen "$before"
check "resize storm: the cursor is where it was" \
  test "$(t display -p -t e2e '#{cursor_x},#{cursor_y},#{cursor_flag}')" = "$cursor_before"
keys -l "X"
wait_for "Old Board IIX"
keys Escape
wait_for "Parlavine BBS Flags"
keys Escape
wait_for "Save these changes to x.dir (Y/N)?"
answer y
check "resize storm: the run ends normally" [ "$(wait_exit)" = 0 ]
check "resize storm: the edit is saved" grep -q 'Old Board IIX' "$E2E_DIR/x.dir"

e2e_done
