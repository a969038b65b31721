#!/usr/bin/env bash
# Installs what is missing, builds the program, tests and benchmarks in build/, starts the tests' own
# Firebird 3 server for the tests of installation kinds "1" and "2" (tools/fb-test-server: the package's
# server program run by the caller on a free port of 127.0.0.1, with its own folder build/fb-test/, its own
# configuration, security database, SYSDBA password and lock folder), and runs ctest. Arguments are passed
# to ctest (e.g. ./test.sh -R Money). Exits with ctest's exit code.
#
# The server is left running afterwards (the next run of this checkout reuses it); stop it with
# `tools/fb-test-server stop`. When it cannot be started, the tests still run and the server tests skip
# themselves with the reason.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps
tools/build

# Exports TRS_TEST_FB_HOST, TRS_TEST_FB_PORT, TRS_TEST_FB_USER, TRS_TEST_FB_PASSWORD and the engine's
# lock and temporary folders (FIREBIRD_LOCK, FIREBIRD_TMP), the server's own.
eval "$(tools/fb-test-server)"

# The engine in the tests' processes writes its log (a validation, an error) beside the server's.
exec tools/fb-test-server run ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j "$(nproc)" "$@"
