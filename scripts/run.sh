#!/usr/bin/env bash
# Sets up, builds and runs the editor against a simulated unit: korvan-sim plays a unit named
# "KORVAN SIM" on a pseudo-terminal that the editor sees as "COM 1". Without a display it says so
# and runs the terminal demo instead (korvan-tool watching the simulated unit for 5 seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build -j "${JOBS:-2}" --target korvan-tool korvan-sim korvan-remote

work=$(mktemp -d)
simpid=
cleanup() {
  [[ -n $simpid ]] && kill "$simpid" 2>/dev/null && wait "$simpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  # The unit keeps its memories in a folder of its own; its panel moves output 1 after 20 s.
  mkdir -p "$work/unit"
  build/korvan-sim --unit "dev=1,name=KORVAN SIM,version=1.16" --state "$work/unit" \
    --panel 5:2=200@20000 >"$work/sim.out" &
  simpid=$!
  for _ in $(seq 50); do [[ -s $work/sim.out ]] && break; sleep 0.1; done
  port=$(sed -n 's/^port\t//p' "$work/sim.out")
  echo "korvan-sim serves \"KORVAN SIM\" on $port, which the editor sees as COM 1."
  echo "In the editor: Connect, choose COM 1, \"Search Korvan's\", then close the dialog linked."
  KORVAN_COM1="$port" build/src/ui/korvan-remote
  exit 0
fi

echo "No display (DISPLAY is not set): the window cannot open here. Running the terminal demo."
# On the unit's panel, output 1's gain goes to +12.0 dB (step 270) 3 seconds after start.
build/korvan-sim --panel 5:2=270@3000 >"$work/sim.out" &
simpid=$!
for _ in $(seq 50); do [[ -s $work/sim.out ]] && break; sleep 0.1; done
port=$(sed -n 's/^port\t//p' "$work/sim.out")
echo "korvan-sim serves a unit on $port; watching it for 5 seconds:"
echo "(status: meters A B C 1..6, limiter flags, free EQ %, lock, error type, operation)"
(cd "$work" && "$OLDPWD/build/korvan-tool" watch --port "$port" --seconds 5)
