#!/usr/bin/env bash
# The unit tests started from a terminal, as `make test` is, end by themselves: no test reads
# the terminal it was started from (a shell started by a test meets the end of its input, not
# the user's keyboard). The tests that start child programs run in a pane and must finish.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
TESTS=${PLV_TOOLS:?PLV_TOOLS must name the build directory}/plv_tests

start_pane "$TESTS" --gtest_brief=1 \
  '--gtest_filter=ChildProgramsTest.*:FunctionKeysTest.*:ProgramFlowTest.*:HelpProgramTest.*:HelpTrustTest.*'
status=$(within 60 on_screen "[exit " && wait_exit)
check "the child-program tests end by themselves in a terminal" [ -n "$status" ]
check "and pass there" [ "$status" = 0 ]
[ "$status" = 0 ] || screen_text >&2
e2e_done
