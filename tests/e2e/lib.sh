# shellcheck shell=bash
# Shared helpers for the end-to-end scripts: the real program in a detached tmux pane.
# Each script gets its own tmux server (socket) and scratch directory, both removed at exit.
# Waits look at what can be seen (the pane, the pane's terminal, /proc) instead of sleeping.
set -u
PLV_EDIT=${PLV_EDIT:?PLV_EDIT must name the plv-edit binary}
PLV_SOURCE=${PLV_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_SOCKET="plv-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/plv-e2e.XXXXXX")
E2E_FAILED=0
CRLF=$'\r\n'

e2e_cleanup() {
  # A GNU screen session started here, should it outlive its pane.
  [ -d "$E2E_DIR/.screen" ] && SCREENDIR="$E2E_DIR/.screen" screen -X quit >/dev/null 2>&1
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

t() { tmux -L "$E2E_SOCKET" "$@"; }

# start_pane COMMAND... : runs the command in an 80x25 pane in $E2E_DIR. TERM defaults to
# xterm-256color; set E2E_TERM to change it. The user's and the system's settings directories
# are out of reach, so no flag catalogue is found there. The pane stays after the command ends.
start_pane() {
  local cmd
  printf -v cmd '%q ' "$@"
  t -f /dev/null new-session -d -s e2e -x 80 -y 25 -c "$E2E_DIR" \
    "env TERM=${E2E_TERM:-xterm-256color} LANG=${E2E_LANG:-C.UTF-8} LC_ALL=${E2E_LANG:-C.UTF-8} XDG_CONFIG_HOME=$E2E_DIR/.no-settings XDG_CONFIG_DIRS=$E2E_DIR/.no-settings $cmd; echo \"[exit \$?]\"; sleep 600"
  t set-option -g remain-on-exit on >/dev/null
  # The server outlives the session, so that the next start_pane never meets it shutting down.
  t set-option -s exit-empty off >/dev/null
}

# start_screen_pane COMMAND... : runs the command in a window of GNU screen, itself in the
# pane (start_pane), with screen's defaults (altscreen off: it ignores the alternate screen)
# and a socket directory of its own; the session ends with the pane. STY is set in the window.
start_screen_pane() {
  mkdir -p -m 700 "$E2E_DIR/.screen"
  printf '%s\n' "startup_message off" "altscreen off" "autodetach off" "defutf8 on" \
    >"$E2E_DIR/.screenrc"
  start_pane env SCREENDIR="$E2E_DIR/.screen" SYSSCREENRC=/dev/null \
    screen -c "$E2E_DIR/.screenrc" "$@"
}

# stop_pane : ends the pane's session and waits until every process in it has ended, so that
# start_pane can run another command on a clean slate.
stop_pane() {
  local session
  session=$(t display -p -t e2e '#{pane_pid}' 2>/dev/null) || return 0
  t kill-session -t e2e 2>/dev/null
  within 5 session_ended "$session" || echo "FAIL: processes of the pane left running" >&2
}

# watch_bells : from now on every bell the pane's program rings is counted (see bells); call
# after start_pane.
watch_bells() {
  : >"$E2E_DIR/bells"
  t set-option -g monitor-bell on >/dev/null
  t set-option -g bell-action any >/dev/null
  t set-hook -g alert-bell "run-shell 'echo bell >>$E2E_DIR/bells'" >/dev/null
}
# bells : how many bells rang since watch_bells.
bells() { wc -l <"$E2E_DIR/bells"; }

# keys KEY... : tmux send-keys (names like Down, Escape, F1, C-a, or literal text with -l).
keys() { t send-keys -t e2e "$@"; }

screen_text() { t capture-pane -p -t e2e; }
screen_escapes() { t capture-pane -p -e -t e2e; }
# screen_cells : every cell with its glyph and colours (blank cells without their foreground).
screen_cells() { screen_escapes | /usr/bin/python3 "$PLV_SOURCE/tests/e2e/tools/cells.py"; }
screen_row() { screen_text | sed -n "${1}p"; }
# last_row : the lowest row that holds anything (a prompt below the lines before it, say).
last_row() { screen_text | grep . | tail -1; }
# cells_at ROW,COL... : those cells' glyphs and colours as screen_cells writes them, one a line.
cells_at() {
  screen_cells | /usr/bin/python3 -c '
import re, sys
lines = sys.stdin.read().split("\n")
for spot in sys.argv[1:]:
    row, col = map(int, spot.split(","))
    print("%s%s/%s" % re.findall(r"(.)([^ /]*)/([^ ]*)(?: |$)", lines[row - 1])[col - 1])' "$@"
}
# cursor_state : "VISIBLE COLUMN ROW" of the pane's cursor, counted from 0.
cursor_state() { t display -p -t e2e '#{cursor_flag} #{cursor_x} #{cursor_y}'; }
# cursor_flag : 1 while the pane shows its cursor, 0 while it is hidden.
cursor_flag() { t display -p -t e2e '#{cursor_flag}'; }

# Conditions on the pane, for check and within.
on_screen() { screen_text | grep -qF -- "$1"; }
not_on_screen() { ! on_screen "$1"; }
# row_matches ROW PATTERN : screen row ROW matches the extended regex.
row_matches() { screen_row "$1" | grep -qE -- "$2"; }
# last_row_is TEXT : the lowest row that holds anything is TEXT.
last_row_is() { [ "$(last_row)" = "$1" ]; }
# same_output EXPECTED COMMAND... : the command prints EXPECTED (the difference goes to stderr).
same_output() {
  local want=$1 got
  shift
  got=$("$@")
  [ "$got" = "$want" ] && return 0
  diff <(echo "$want") <(echo "$got") >&2
  return 1
}

# within SECONDS COMMAND... : true as soon as the command succeeds (tried every 50 ms), false
# when it has not within SECONDS. Its stderr is kept only from the last try.
within() {
  local limit=$1 i
  shift
  for ((i = 1; i < limit * 20; i++)); do
    "$@" 2>/dev/null && return 0
    sleep 0.05
  done
  "$@"
}

# e2e_timeout WHAT : ends the script on a wait that failed, with the screen for the log.
e2e_timeout() {
  echo "FAIL: timed out waiting for: $1" >&2
  screen_text >&2
  exit 1
}

# wait_for TEXT [SECONDS] : waits until TEXT is on the screen; fails the script if not.
wait_for() { within "${2:-10}" on_screen "$1" || e2e_timeout "$1"; }
# wait_gone TEXT [SECONDS] : waits until TEXT has left the screen; fails the script if not.
wait_gone() { within "${2:-10}" not_on_screen "$1" || e2e_timeout "$1 to go"; }
# wait_row ROW PATTERN [SECONDS] : waits until screen row ROW matches the extended regex.
wait_row() { within "${3:-10}" row_matches "$1" "$2" || e2e_timeout "row $1 to match $2"; }

# wait_exit [SECONDS] : waits for the program to end; prints its exit status.
wait_exit() {
  local line
  within "${1:-10}" on_screen "[exit " || e2e_timeout "the program to exit"
  line=$(screen_text | grep -o '\[exit [0-9]*\]' | tail -1)
  echo "${line//[^0-9]/}"
}

# ended PID : the process has ended; a zombie has, whenever its parent comes to reap it.
ended() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]; }
# session_ended SID : every process of the session has ended.
session_ended() { ! ps -s "$1" -o stat= | grep -qv '^Z'; }
# gone PID : true once the process has ended (within 10 s).
gone() { within 10 ended "$1"; }

# program_pid [NAME] : the process of that name (plv-edit unless given) running in the pane.
program_pid() {
  local session
  session=$(t display -p -t e2e '#{pane_pid}')
  pgrep -s "$session" -x "${1:-plv-edit}" | head -1
}

# waiting_for_key PID : the process sleeps in poll or select, which is where it waits for a key.
# A tone sleeps elsewhere, and a process drawing, stopped or handling a signal does not sleep.
waiting_for_key() {
  [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = S ] &&
    grep -qE 'poll|select' "/proc/$1/wchan" 2>/dev/null
}

# wait_idle [PID] : waits until the program (plv-edit in the pane unless given) has done what it
# was given and waits for a key.
wait_idle() {
  local pid=${1:-$(program_pid)}
  [ -n "$pid" ] || e2e_timeout "the program to start"
  within 10 waiting_for_key "$pid" || e2e_timeout "process $pid to wait for a key"
}

# settle [PID] : waits until the program waits for a key and the pane shows all it wrote. A
# title set through the pane's terminal after the program's output is seen by tmux only once
# tmux has read everything written before it.
settle() {
  local mark="e2e-settled-$RANDOM"
  wait_idle "$@"
  printf '\e]2;%s\a' "$mark" >"$(t display -p -t e2e '#{pane_tty}')"
  within 10 same_output "$mark" t display -p -t e2e '#{pane_title}' || e2e_timeout "tmux to catch up"
}

# read_bytes PID : how many bytes the process has read so far (files, pipes and terminal alike).
read_bytes() { sed -n 's/^rchar: //p' "/proc/$1/io"; }

# pane_size : "ROWS COLUMNS" of the pane's terminal, as the program in it sees it.
pane_size() { stty size <"$(t display -p -t e2e '#{pane_tty}')"; }

# resize COLUMNS ROWS : resizes the pane and waits until its terminal has the size (tmux holds
# a pane's resizes back for up to a quarter of a second when they come quickly).
resize() {
  t resize-window -t e2e -x "$1" -y "$2"
  within 10 same_output "$2 $1" pane_size || e2e_timeout "the terminal to be $1x$2"
}

# answer KEY : answers the save question. It beeps first and drops the keys typed meanwhile, so
# the key goes once the program waits for a key again, and again should it still be lost (an
# Esc typed before it can join it into one key).
answer() { answer_at "(Y/N)?" "$1"; }

# answer_at TEXT KEY : answers the question that shows TEXT with KEY, as answer does, until TEXT
# has left the screen (another question may follow it).
answer_at() {
  local i pid
  for ((i = 0; i < 10; i++)); do
    pid=$(program_pid)
    [ -n "$pid" ] && wait_idle "$pid"
    keys "$2"
    within 1 not_on_screen "$1" && return 0
  done
  e2e_timeout "the question showing $1 to take $2"
}

# append_to_board TEXT FILE : on the entry screen as it starts, types TEXT at the end of the
# board's name, leaves the screen and waits for the save question about FILE.
append_to_board() {
  wait_for "Press the [ESC] key to continue..."
  keys End
  keys -l "$1"
  wait_for "$1"
  keys Escape
  wait_for "Save these changes to $2 (Y/N)?"
}

# private_program DIR : a copy of the program in $E2E_DIR/DIR, so that no flag catalogue beside
# the build's binary brings up the flags screen, and one can be put beside the copy; prints its path.
private_program() {
  mkdir -p "$E2E_DIR/$1"
  cp "$PLV_EDIT" "$E2E_DIR/$1/plv-edit"
  echo "$E2E_DIR/$1/plv-edit"
}

# write_catalogue FILE COUNT : a flag catalogue of COUNT flags, "Flag 1" to "Flag COUNT".
write_catalogue() {
  local n
  {
    printf '%s' "Number,Flag,Level,Description${CRLF}"
    for ((n = 1; n <= $2; n++)); do printf '%s' "$n,$n,0,\"Flag $n\"${CRLF}"; done
  } >"$1"
}

# plv ARGS... : the program without a terminal or TERM, in the current directory; its stdout,
# stderr and status land in out, err and status.
plv() {
  env -u TERM "$PLV_EDIT" "$@" </dev/null >out 2>err
  status=$?
}

# blank_board NAME : a directory file's bytes as the program writes them: NAME as the first of
# the sixteen fields, the other fifteen empty, each line ended by CR LF.
blank_board() { printf '%s\r\n' 2.00 "$1" "" "" "" "" "" "" "" "" "" "" "" "" "" "" ""; }

# holds FILE LINE... : the file holds exactly these lines, each ended by CR LF (where it differs
# goes to stderr).
holds() { cmp -- "$1" <(printf '%s\r\n' "${@:2}") >&2; }

# check DESCRIPTION COMMAND... : runs the command; records a failure with the description.
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what" >&2; E2E_FAILED=1; fi
}

e2e_done() {
  [ "$E2E_FAILED" = 0 ] || exit 1
  exit 0
}
