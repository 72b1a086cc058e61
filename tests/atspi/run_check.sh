#!/usr/bin/env bash
# Starts korvan-remote under Xvfb in a D-Bus session with accessibility on, and operates it from
# outside over AT-SPI (tests/atspi/operate_window.py). Usage: run_check.sh KORVAN_REMOTE
set -euo pipefail
remote=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" dbus-run-session -- bash -c '
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
  "$1" & pid=$!
  /usr/bin/python3 "$2/operate_window.py"; rc=$?
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  exit $rc' check "$remote" "$here"
