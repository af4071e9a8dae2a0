#!/usr/bin/env bash
# The layer check finds what it is there for: in a scratch copy of the tree, one fault at a
# time (a wrong include, a Layout line that drifts from the table, a folder without a line, a
# table line pointing back up) makes it fail, naming the place; the untouched copy passes.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
CHECK="$PLV_SOURCE/tests/layers/check_layers.py"

if [ -f "$PLV_SOURCE/docs/HACKING.md" ] && grep -qx '## Layout' "$PLV_SOURCE/docs/HACKING.md"; then
  LAYOUT=docs/HACKING.md
else
  LAYOUT=README.md
fi

# scratch : a fresh copy of what the check reads, in $E2E_DIR/tree.
scratch() {
  rm -rf "$E2E_DIR/tree"
  mkdir -p "$E2E_DIR/tree/cmake" "$E2E_DIR/tree/$(dirname "$LAYOUT")"
  cp -r "$PLV_SOURCE/kit" "$PLV_SOURCE/app" "$E2E_DIR/tree/"
  cp "$PLV_SOURCE/cmake/layers.txt" "$E2E_DIR/tree/cmake/"
  cp "$PLV_SOURCE/$LAYOUT" "$E2E_DIR/tree/$LAYOUT"
}

# fails_with TEXT : the check fails on the scratch tree and prints TEXT (a whole line).
fails_with() {
  local out
  out=$(python3 "$CHECK" "$E2E_DIR/tree") && return 1
  grep -qxF -- "$1" <<<"$out" || { echo "got: $out" >&2; return 1; }
}

scratch
check "the untouched copy passes" python3 "$CHECK" "$E2E_DIR/tree"

# The kit knows nothing of the application: an include of app/ from kit/text, after line 1.
scratch
sed -i '1a #include "app/document/document.h"' "$E2E_DIR/tree/kit/text/cp437.cpp"
check "a kit file including app/ fails at its line" fails_with \
  "kit/text/cp437.cpp:2: includes app/document/document.h, but kit/text may use no other layer (cmake/layers.txt)"

# A layer below the screens reaching up into them.
scratch
printf '#include "kit/text/text.h"\n#include "app/screens/screen_keys.h"\n' \
  >"$E2E_DIR/tree/app/disk/reaching_up.h"
check "app/disk including app/screens fails at its line" fails_with \
  "app/disk/reaching_up.h:2: includes app/screens/screen_keys.h, but app/disk may use only kit/posix, kit/text (cmake/layers.txt)"

# The Layout line says less than the table allows.
scratch
line=$(grep -n '^  - `app/document/`' "$E2E_DIR/tree/$LAYOUT" | cut -d: -f1)
sed -i "${line}s/Uses kit\/text\./Uses nothing./" "$E2E_DIR/tree/$LAYOUT"
check "a Layout line that drifts from the table fails at its line" fails_with \
  "$LAYOUT:$line: app/document uses nothing here, but kit/text in cmake/layers.txt"

# A new folder of code the table does not know.
scratch
mkdir "$E2E_DIR/tree/app/extra"
echo 'int Extra() { return 1; }' >"$E2E_DIR/tree/app/extra/extra.cpp"
check "a folder of code without a line fails" fails_with \
  "app/extra/: a folder of code with no line in cmake/layers.txt"

# A table line naming a layer below it: the circle the table's order rules out.
scratch
sed -i 's|^kit/text$|kit/text kit/console|' "$E2E_DIR/tree/cmake/layers.txt"
line=$(grep -n '^kit/text kit/console$' "$E2E_DIR/tree/cmake/layers.txt" | cut -d: -f1)
check "a table line pointing back up fails" fails_with \
  "cmake/layers.txt:$line: kit/text uses kit/console, which no line above names"

e2e_done
