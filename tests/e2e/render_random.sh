#!/usr/bin/env bash
# The terminal shows the grid: after long random key sequences on the entry screen and the
# flags screen, sent one key at a time and in bursts (so frames carry many changes), every cell
# on the terminal has the grid's glyph and colours and the cursor is where the grid has it.
# The grids come from the editor's own run with a recorder on its backend. Once on a terminal
# that erases in colour (xterm-256color), once on one that cannot (tmux-256color).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
TOOLS=${PLV_TOOLS:?PLV_TOOLS must name the build directory}
DATA="$PLV_SOURCE/tests/e2e/data"
GRID="$E2E_DIR/grid.json"

mkdir -p "$E2E_DIR/bin"
cp "$TOOLS/grid_recorder" "$E2E_DIR/bin/grid_recorder"
{
  printf '%s' "Number,Flag,Level,Description${CRLF}"
  for n in $(seq 1 60); do printf '%s,%s,0,"Flag %s%*s"%s' "$n" "$n" "$n" $((n * 7 % 60)) end "$CRLF"; done
} >"$E2E_DIR/bin/BBSFLAGS"

# shows_grid : once the program waits for a key, the terminal shows the last grid, cell by cell.
shows_grid() {
  settle "$(program_pid grid_recorder)"
  screen_cells >"$E2E_DIR/cells.txt"
  /usr/bin/python3 "$PLV_SOURCE/tests/e2e/tools/grid_check.py" "$GRID" "$E2E_DIR/cells.txt" \
    "$(cursor_state)"
}
# matches : shows_grid, looked at again for a moment in case keys were still on their way.
matches() { within 2 shows_grid; }

# play COUNT WHERE KEY... : COUNT random keys from the list, up to four in one go; the screen
# is compared with the grid every 50 keys and at the end.
play() {
  local count=$1 where=$2 sent=0 n k
  shift 2
  local pool=("$@") burst
  while ((sent < count)); do
    n=$((1 + RANDOM % 4))
    burst=()
    for ((k = 0; k < n; k++)); do burst+=("${pool[RANDOM % ${#pool[@]}]}"); done
    keys "${burst[@]}"
    sleep 0.0$((RANDOM % 4))
    if (((sent + n) / 50 > sent / 50 && sent + n < count)); then
      check "$where, $((sent + n)) keys" matches
    fi
    sent=$((sent + n))
  done
  check "$where, $sent keys" matches
}

ENTRY_KEYS=(a b x Y Z 1 7 Space Left Right Home End BSpace DC IC Up Down Enter Tab)
FLAGS_KEYS=(Up Down Down Left Right Space Home End PageUp PageDown Enter a)
RANDOM=16
for term in xterm-256color tmux-256color; do
  cp "$DATA/entry_before.dir" "$E2E_DIR/test.dir"
  rm -f "$GRID"
  E2E_TERM=$term start_pane env GRID_FILE="$GRID" "$E2E_DIR/bin/grid_recorder" test.dir
  wait_for "Press the [ESC] key to continue..."
  check "$term: entry screen as drawn first" matches
  play 300 "$term: entry screen" "${ENTRY_KEYS[@]}"
  keys Escape
  wait_for "Parlavine BBS Flags"
  check "$term: flags screen as drawn first" matches
  play 300 "$term: flags screen" "${FLAGS_KEYS[@]}"
  keys Escape
  wait_for "(Y/N)?"
  check "$term: save question" matches
  answer n
  check "$term: ends normally" [ "$(wait_exit)" = 0 ]
  stop_pane
done
e2e_done
