#!/usr/bin/env bash
# The core's floors include only downwards: nothing below the editor includes the editor, the
# Qt window library or the program's main. Usage: include_floors.sh SRC_DIR
set -euo pipefail
src=$1

dirs=()
for d in core model link graphs transfer window measure; do
  [[ -d "$src/$d" ]] && dirs+=("$d")
done
if [[ ${#dirs[@]} -lt 5 ]]; then
  echo "include_floors: the core's folders are not under $src" >&2
  exit 2
fi

# An include whose path has a folder editor/, ui/ or app/ in it ("editor/editor.h",
# "../ui/x.h"); "core/ui.h" names a file, not the folder, and passes.
rc=0
found=$(cd "$src" && grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?(editor|ui|app)/' "${dirs[@]}") ||
  rc=$?
if [[ $rc -eq 0 ]]; then
  echo "These files reach above their floor (the editor, the window library or the program):" >&2
  echo "$found" >&2
  exit 1
fi
if [[ $rc -ne 1 ]]; then
  echo "include_floors: the search failed" >&2
  exit 2
fi

# The measurements sit above the graphs: nothing below them includes them.
below=()
for d in "${dirs[@]}"; do [[ $d != measure ]] && below+=("$d"); done
rc=0
found=$(cd "$src" && grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?measure/' "${below[@]}") || rc=$?
if [[ $rc -eq 0 ]]; then
  echo "These files reach up into the measurements:" >&2
  echo "$found" >&2
  exit 1
fi
if [[ $rc -ne 1 ]]; then
  echo "include_floors: the search failed" >&2
  exit 2
fi

# The OSC remote control sits above the editor's core and below the window and the tool: the
# core never includes remote/, and remote/ never includes the window, the program or the tool.
if [[ -d "$src/remote" ]]; then
  found=$(cd "$src" && {
    grep -rnE --include='*.h' --include='*.cpp' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?remote/' "${dirs[@]}" editor
    grep -rnE --include='*.h' --include='*.cpp' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?(ui|app|tool)/' remote
  }) || true
  if [[ -n "$found" ]]; then
    echo "These files cross the remote control's floors:" >&2
    echo "$found" >&2
    exit 1
  fi
fi
