#!/usr/bin/env bash
# Installs what is missing, builds the program, tests and benchmarks in build/, makes sure a loopback
# Firebird 3 server answers on 127.0.0.1:3050 for the tests of installation kinds "1" and "2", and runs
# ctest. Arguments are passed to ctest (e.g. ./test.sh -R Money). Exits with ctest's exit code.
#
# The server is left running afterwards (a second run reuses it); stop it with `tools/fb-test-server stop`.
# When it cannot be started, the tests still run and the server tests skip themselves with the reason.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps
tools/build

# Exports TRS_TEST_FB_HOST, TRS_TEST_FB_PORT, TRS_TEST_FB_USER and TRS_TEST_FB_PASSWORD.
eval "$(tools/fb-test-server)"

exec ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j "$(nproc)" "$@"
