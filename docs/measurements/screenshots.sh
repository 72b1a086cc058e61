#!/usr/bin/env bash
# Renders the README's pictures of tuning from a measurement: the three sample measurements kept
# as the editor keeps an import (with three-way.xpc as their baseline), then the pages with
# tuned.xpc loaded: the low/mid crossover lowered, the mid 2 dB down and 0.23 ms later.
# Usage: screenshots.sh BUILD_DIR OUTDIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
tool=$build/korvan-tool
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
folder=$data/korvan-remote/measurements
mkdir -p "$folder" "$out"

"$tool" edit -i "$here/three-way.xpc" -o "$here/tuned.xpc" 5:69=115 6:2=130 6:75=40 >/dev/null
"$tool" file show "$here/three-way.xpc" >"$data/values"
n=0
for name in low mid high; do
  n=$((n + 1))
  {
    printf 'korvan-measurement 1\nsource\t%s.txt\noutput\t%d\ndate\t2026-12-13 12:00\nshown\t1\n' \
      "$name" "$n"
    # The temperature setup, input A and the output's module, as the set holds them.
    awk -F'\t' -v m=$((4 + n)) '$1 ~ /^[0-9]+$/ &&
      (($2 == 0 && ($3 == 10 || $3 == 11)) || $2 == 1 || $2 == m) {
      printf "base\t%s\t%s\t%s\n", $2, $3, $4 }' "$data/values"
    printf 'data\tphase\n'
    cat "$here/$name.txt"
  } >"$folder/00000$n.txt"
done
XDG_DATA_HOME=$data "$build/src/ui/korvan-screenshots" "$data/shots" "$here/tuned.xpc"
cp "$data/shots/xover.png" "$out/measured-xover.png"
cp "$data/shots/display.png" "$out/measured-display.png"
