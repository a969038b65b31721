#!/usr/bin/env bash
# Installs what is missing, builds the program, tests and benchmarks in build/, and runs ctest (arguments
# go to ctest, e.g. ./test.sh -R Money) with the tests' own Firebird 3 server for the tests of installation
# kinds "1" and "2" (tools/fb-test-server: the package's server program run by the caller on a free port
# of 127.0.0.1, with its own folder build/fb-test/, its own configuration, security database, SYSDBA
# password, lock and log folders). Exits with 0 when every test passed, 1 when one failed (or, in CI, did
# not run), 128 + the signal that ended the run. docs/testing.md says more.
#
# The server: a server of this checkout that runs already (one started by hand with
# `eval "$(tools/fb-test-server)"`) is used and left running; otherwise one is started for the run and
# stopped when the run ends, Ctrl+C too, unless another run of the checkout still uses it. When no server
# can be had (no Firebird server package, no namespace for its log, ...) the tests still run and the server
# tests skip themselves with the tool's reason.
#
# Whatever ends this script (Ctrl+C, a kill, `kill -9` of it alone), what it started ends with it: the
# tool passes the signal on to ctest and the tests and ends what they left (tools/fb-test-server test).
#
# The last lines name every test that was skipped or did not run, with its reason, and every row of a
# test that ran which this machine could not give (no root, no second user, chattr refused). In CI (CI set
# to true, as CI services and .ci/run set it) each of them fails the run: a server test and a test with a
# row not tried fail at once, and the run's exit code is 1 when any test did not run.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps
tools/build

# ctest keeps its log below build/Testing/. One that another user's run made (root's, in this user's tree)
# would keep ctest from running any test: it is put aside for that user to remove, and ctest makes this
# user's own. (Another user's run writes into this user's folder the files this user may then replace.)
if [ -d build/Testing ] && ! { [ -w build/Testing ] && { [ ! -d build/Testing/Temporary ] || [ -w build/Testing/Temporary ]; }; }; then
  aside=$(mktemp -d -u "build/Testing.$(stat -c %u build/Testing).XXXXXX")
  mv -T build/Testing "$aside"
  echo "test.sh: build/Testing belongs to user $(stat -c %U "$aside") and is now $aside, for that user to remove" >&2
fi

# Each skipped test's reason, written by the tests (tests/fixtures/SkipLog.cpp); ctest's own account of
# the tests that did not run.
skips=build/test-skips.txt
junit=build/test-results.xml
rm -f "$skips" "$junit"
export TRS_TEST_SKIP_LOG=$PWD/$skips

status=0
tools/fb-test-server test ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 \
  -j "$(nproc)" --output-junit "$PWD/$junit" "$@" || status=$?

# The tests that did not run (skipped, or not run at all), each with its reason; the rows not tried.
notrun=0
tools/test-report "$junit" "$skips" || notrun=1
ci=$(printf '%s' "${CI:-}" | tr '[:upper:]' '[:lower:]')
if [ -n "$ci" ] && [ "$ci" != 0 ] && [ "$ci" != false ] && [ "$ci" != no ] && [ $notrun -eq 1 ] && [ $status -eq 0 ]; then
  echo "test.sh: in CI every test must run; the tests above did not" >&2
  status=1
fi
# ctest's own codes (8: a test failed) are one for the run: it did not pass.
[ $status -eq 0 ] || [ $status -gt 128 ] || status=1
exit $status
