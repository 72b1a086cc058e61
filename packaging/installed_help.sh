#!/usr/bin/env bash
# The installed editor opens its installed help page from Help > Hints: the menu item is chosen
# over AT-SPI under Xvfb, and the page's address is what the editor hands to xdg-open.
# usage: packaging/installed_help.sh /usr/bin/korvan-remote EXPECTED_PAGE
set -euo pipefail
remote=$1 page=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" "$work/bin" && chmod 700 "$XDG_RUNTIME_DIR"
# Stands in for the desktop's opener: it notes the address it is given.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" dbus-run-session -- bash -c '
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
  "$1" & pid=$!
  /usr/bin/python3 "$2/open_help.py"; rc=$?
  for _ in $(seq 50); do [ -s "$3/opened" ] && break; sleep 0.1; done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  exit $rc' check "$remote" "$here" "$work"
want="file://$page"
got=$(cat "$work/opened" 2>/dev/null || true)
[ "$got" = "$want" ] || {
  echo "Help > Hints opened '$got', not '$want'" >&2
  exit 1
}
echo "Help > Hints opens $page"
