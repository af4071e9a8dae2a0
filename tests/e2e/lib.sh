# Shared helpers for the end-to-end scripts: the real program in a detached tmux pane.
# Each script gets its own tmux server (socket) and scratch directory, both removed at exit.
set -u
PLV_EDIT=${PLV_EDIT:?PLV_EDIT must name the plv-edit binary}
PLV_SOURCE=${PLV_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_SOCKET="plv-e2e-$$-$RANDOM"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/plv-e2e.XXXXXX")
E2E_FAILED=0

e2e_cleanup() {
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
}

# keys KEY... : tmux send-keys (names like Down, Escape, F1, C-a, or literal text with -l).
keys() { t send-keys -t e2e "$@"; }

screen_text() { t capture-pane -p -t e2e; }
screen_escapes() { t capture-pane -p -e -t e2e; }
# screen_cells : every cell with its glyph and colours (blank cells without their foreground).
screen_cells() { screen_escapes | /usr/bin/python3 "$PLV_SOURCE/tests/e2e/tools/cells.py"; }
screen_row() { screen_text | sed -n "${1}p"; }

# wait_for TEXT [SECONDS] : waits until TEXT is on the screen; fails the script if not.
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "FAIL: timed out waiting for: $text" >&2
  screen_text >&2
  exit 1
}

# wait_exit [SECONDS] : waits for the program to end; prints its exit status.
wait_exit() {
  local limit=${1:-10} i line
  for ((i = 0; i < limit * 20; i++)); do
    line=$(screen_text | grep -o '\[exit [0-9]*\]' | tail -1)
    if [ -n "$line" ]; then echo "${line//[^0-9]/}"; return 0; fi
    sleep 0.05
  done
  echo "FAIL: program did not exit" >&2
  screen_text >&2
  exit 1
}

# answer KEY : answers the save question. It beeps first and discards keys typed during the
# beep, so the key is pressed again until the program has ended.
answer() {
  local i
  for ((i = 0; i < 50; i++)); do
    keys "$1"
    sleep 0.1
    screen_text | grep -q '\[exit [0-9]*\]' && return 0
  done
}

# gone PID : true once the process has ended (within 5 s).
gone() {
  local i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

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

# stop_pane : ends the pane's session, so start_pane can run another command.
stop_pane() { t kill-session -t e2e 2>/dev/null; sleep 0.1; }
