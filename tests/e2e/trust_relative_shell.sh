#!/usr/bin/env bash
# A relative SHELL is never looked up in the working directory: F5 runs /bin/sh instead of a
# program of that name lying there; so does a SHELL that cannot be started.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

cat >"$E2E_DIR/myshell" <<'SCRIPT'
#!/bin/sh
echo ran >planted-shell-ran
exit 0
SCRIPT
chmod 755 "$E2E_DIR/myshell"
printf '#!/nonexistent/interpreter\n' >"$E2E_DIR/broken-shell"
chmod 755 "$E2E_DIR/broken-shell"

# f5_runs_bin_sh SHELL-VALUE : F5 with that SHELL gives a working /bin/sh.
f5_runs_bin_sh() {
  stop_pane
  rm -f "$E2E_DIR/which.txt"
  start_pane env SHELL="$1" PS1='fallback$' "$PLV_EDIT"
  wait_for "Press the [ESC] key to continue..."
  keys F5
  wait_for "Type 'exit' to return to PLV-EDIT"
  wait_for 'fallback$'
  keys -l 'readlink /proc/$$/exe > which.txt; exit'
  keys Enter
  wait_for "Press the [ESC] key to continue..."
  [ "$(cat "$E2E_DIR/which.txt")" = "$(readlink -f /bin/sh)" ]
}

check "SHELL=myshell runs /bin/sh" f5_runs_bin_sh myshell
check "SHELL=./myshell runs /bin/sh" f5_runs_bin_sh ./myshell
check "the program in the working directory never ran" [ ! -e "$E2E_DIR/planted-shell-ran" ]
check "a SHELL that cannot start falls back to /bin/sh" f5_runs_bin_sh "$E2E_DIR/broken-shell"

e2e_done
