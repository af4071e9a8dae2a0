#!/usr/bin/env bash
# The Makefile as a user meets it, with cmake, id and sudo stood in for by stubs on PATH:
# `make run` builds the program (and its man page), not the tests, then starts it on FILE, with
# the example flag catalogue when the user has none; a missing package is named in a command
# the user can run, with sudo only where there is one.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

cd "$E2E_DIR" || exit 1
mkdir -p src/packaging/examples stubs
cp "$PLV_SOURCE/Makefile" src/
cp "$PLV_SOURCE/packaging/examples/BBSFLAGS" src/packaging/examples/
# cmake notes its arguments; a build leaves a plv-edit that says how it was started and with
# which XDG_CONFIG_DIRS, and whose --catalogue finds one when $HAS_CATALOGUE is 1.
cat >stubs/cmake <<'STUB'
#!/bin/sh
echo "cmake $*" >>"$CMAKE_LOG"
if [ "$1" = --build ]; then
  /bin/mkdir -p "$2"
  /bin/cat >"$2/plv-edit" <<'PROGRAM'
#!/bin/sh
if [ "$1" = --catalogue ]; then [ "$HAS_CATALOGUE" = 1 ]; exit; fi
echo "plv-edit ran with: $* (XDG_CONFIG_DIRS=${XDG_CONFIG_DIRS-unset})"
PROGRAM
  /bin/chmod +x "$2/plv-edit"
fi
STUB
printf '#!/bin/sh\necho 1000\n' >stubs/id  # not root, so nothing is installed
printf '#!/bin/sh\nexit 0\n' >stubs/sudo
chmod +x stubs/*
ln -s /bin/mkdir /bin/cp stubs/  # the recipes' own tools, as on any PATH
mkdir no-sudo
ln -s ../stubs/cmake ../stubs/id no-sudo/
export CMAKE_LOG=$E2E_DIR/cmake.log

# in_make PATH TARGET ARGS... : make in the copied tree with only the stubs on PATH; its stdout.
in_make() {
  local path=$1
  shift
  (cd src && PATH=$E2E_DIR/$path /usr/bin/make --no-print-directory "$@" 2>/dev/null)
}
fails() { ! "$@" >/dev/null; }
# what make run says and what the program it starts says, without make's echo of the recipes
run_says() { in_make stubs run "$@" | grep -v '^cmake '; }

out=$(HAS_CATALOGUE=1 XDG_CONFIG_DIRS=/etc/mine run_says FILE=t.dir)
check "make run starts the program on FILE, the places as they were" \
  [ "$out" = "plv-edit ran with: t.dir (XDG_CONFIG_DIRS=/etc/mine)" ]
build=$(grep -- '^cmake --build' cmake.log)
check "make run builds once" [ "$(wc -l <<<"$build")" = 1 ]
check "make run builds the program and its man page only" \
  [ "$(sed 's/.*--target //' <<<"$build")" = "plv-edit man_page" ]
# Whatever a test build left in the cache: a newer compiler's warning never stops the user's
# build, and the program is built without the test builds' index checks.
check "make run builds without -Werror and without index checks" \
  grep -q -- '^cmake -S \. .*-DPLV_WERROR=OFF -DPLV_ASSERTIONS=OFF' cmake.log

: >cmake.log
out=$(unset XDG_CONFIG_DIRS; HAS_CATALOGUE=0 run_says FILE=t.dir)
check "without a catalogue, make run says so first, then runs with the example last" [ "$out" = \
  "make run: no flag catalogue of yours found; the example packaging/examples/BBSFLAGS is used
plv-edit ran with: t.dir (XDG_CONFIG_DIRS=/etc/xdg:$E2E_DIR/src/build/example-config)" ]
check "the example is where the program looks" \
  cmp -s src/build/example-config/plv-edit/BBSFLAGS "$PLV_SOURCE/packaging/examples/BBSFLAGS"
out=$(HAS_CATALOGUE=0 XDG_CONFIG_DIRS=/etc/mine:/opt/x run_says)
check "the example comes after the system's places" \
  [ "$out" = "$(printf '%s\n' "make run: no flag catalogue of yours found; the example packaging/examples/BBSFLAGS is used" \
  "plv-edit ran with:  (XDG_CONFIG_DIRS=/etc/mine:/opt/x:$E2E_DIR/src/build/example-config)")" ]

missing=BUILD_PACKAGES=plv-no-such-package:/nonexistent/plv-no-such-file
out=$(in_make stubs deps "$missing")
check "a missing package: the sudo command to run" [ "$out" = \
  "missing packages; run: sudo apt-get update && sudo apt-get install -y plv-no-such-package" ]
out=$(in_make no-sudo deps "$missing")
check "without sudo: the command to run as root" [ "$out" = \
  "missing packages; as root, run: apt-get update && apt-get install -y plv-no-such-package" ]
check "a missing package stops make" fails in_make no-sudo deps "$missing"

e2e_done
