#!/usr/bin/env bash
# Where the flag catalogue is found, in order: beside the program, then in
# $XDG_CONFIG_HOME/plv-edit/ (default ~/.config/plv-edit/), then under plv-edit/ in each
# directory of $XDG_CONFIG_DIRS (default /etc/xdg); the first regular file wins. Without /proc
# the program's own directory comes from argv[0] through PATH, as a shell finds it; when that
# fails there is no catalogue beside it. The working directory is never searched.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

D=$E2E_DIR
catalogue() {
  mkdir -p "$(dirname "$1")"
  printf '%s' "Number,Flag,Level,Description${CRLF}1,1,0,\"$2\"${CRLF}" >"$1"
}
private_program bin >/dev/null
private_program bare >/dev/null
mkdir -p "$D/sys1/plv-edit"
catalogue "$D/bin/BBSFLAGS" "From beside the program"
catalogue "$D/cfg/plv-edit/BBSFLAGS" "From XDG_CONFIG_HOME"
catalogue "$D/home/.config/plv-edit/BBSFLAGS" "From the home settings"
mkfifo "$D/sys1/plv-edit/BBSFLAGS"  # not a regular file: passed over
catalogue "$D/sys2/plv-edit/BBSFLAGS" "From XDG_CONFIG_DIRS"
catalogue "$D/etcxdg/plv-edit/BBSFLAGS" "From /etc/xdg"
catalogue "$D/BBSFLAGS" "From the working directory"
printf '%s' "2.00${CRLF}Board${CRLF}" >"$D/x.dir"
ALL="XDG_CONFIG_HOME=$D/cfg HOME=$D/home XDG_CONFIG_DIRS=$D/sys1:$D/sys2"
NONE="XDG_CONFIG_HOME=$D/nothing HOME=$D/nothing XDG_CONFIG_DIRS=$D/nothing"

# found WHAT SCRIPT NAME : runs the shell script (which starts the program) and expects
# the flags screen to list WHAT, or no flags screen when WHAT is "nothing".
found() {
  local what=$1
  start_pane bash -c "$2"
  wait_for "Press the [ESC] key to continue..."
  keys Escape
  if [ "$what" = nothing ]; then
    wait_for "Save these changes to "
    check "$3: no catalogue" not_on_screen "Parlavine BBS Flags"
  else
    wait_for "Parlavine BBS Flags"
    check "$3: ${what}" [ "$(screen_row 4 | sed 's/ *$//')" = "   $what" ]
    keys Escape
    wait_for "Save these changes to "
  fi
  answer n
  check "$3: status 0" [ "$(wait_exit)" = 0 ]
  stop_pane
}

found "From beside the program" "env $ALL $D/bin/plv-edit x.dir" "beside the program first"
found "From XDG_CONFIG_HOME" "env $ALL $D/bare/plv-edit x.dir" "then XDG_CONFIG_HOME"
found "From the home settings" "env -u XDG_CONFIG_HOME HOME=$D/home XDG_CONFIG_DIRS=$D/sys2 $D/bare/plv-edit x.dir" \
  "then ~/.config without XDG_CONFIG_HOME"
found "From XDG_CONFIG_DIRS" "env XDG_CONFIG_HOME=$D/nothing HOME=$D/nothing XDG_CONFIG_DIRS=$D/sys1:$D/sys2 $D/bare/plv-edit x.dir" \
  "then each of XDG_CONFIG_DIRS, a FIFO passed over"
found nothing "env $NONE $D/bare/plv-edit x.dir" "nowhere, the working directory's ignored"

# The rest needs a private mount table (root): /proc hidden, /etc/xdg replaced.
if ! unshare --mount --fork true 2>/dev/null; then
  echo "skip: no private mount namespace here; the default /etc/xdg and the runs without /proc are not tried"
  e2e_done
fi
PRIVATE="unshare --mount --fork"
found "From /etc/xdg" "$PRIVATE sh -c 'mount --bind $D/etcxdg /etc/xdg && exec env -u XDG_CONFIG_DIRS XDG_CONFIG_HOME=$D/nothing HOME=$D/nothing $D/bare/plv-edit x.dir'" \
  "then /etc/xdg without XDG_CONFIG_DIRS"
NOPROC="mount -t tmpfs none /proc && [ ! -e /proc/self/exe ]"
found "From beside the program" "$PRIVATE sh -c '$NOPROC && PATH=$D/nothing:$D/bin:\$PATH exec env $NONE plv-edit x.dir'" \
  "without /proc, through PATH"
found "From beside the program" "cd $D/bin && $PRIVATE sh -c '$NOPROC && cd $D/bin && exec env $NONE ./plv-edit ../x.dir'" \
  "without /proc, a program started from its own directory"
found nothing "$PRIVATE bash -c '$NOPROC && export $NONE PATH=$D/nothing && exec -a plv-edit $D/bin/plv-edit x.dir'" \
  "without /proc, a name PATH does not lead to"

e2e_done
