#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and starts it (embedded database by default).
# Arguments are passed to the program. Without a display (DISPLAY and WAYLAND_DISPLAY unset, no
# QT_QPA_PLATFORM chosen) the program runs on a virtual X server of its own (tools/virtual-display), and
# Ctrl+C ends it as closing its main window does.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps
tools/build trasomat trs_assets

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found, so Trasomat runs under a virtual X server (Xvfb) and no window will be visible; press Ctrl+C to stop it." >&2
  exec tools/virtual-display build/trasomat "$@"
fi
exec build/trasomat "$@"
