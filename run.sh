#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and starts it (embedded database by default).
# Arguments are passed to the program. Without a display (DISPLAY and WAYLAND_DISPLAY unset, no
# QT_QPA_PLATFORM chosen) the program runs under a virtual X server (xvfb-run -a).
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps
tools/build trasomat trs_assets

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found, so Trasomat runs under a virtual X server (xvfb-run) and no window will be visible; press Ctrl+C to stop it." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/trasomat "$@"
fi
exec build/trasomat "$@"
