#!/usr/bin/env bash
# Transfer speed against korvan-sim paced at 38400 baud: pulling the internal bank and the
# current set, and a 100 000-byte firmware update. For each, the transfer's time divided by the
# line time of the bytes it moved (10 bits a byte at 38400; the --stats line): 1.00 is a line
# that never idles. With ser2net installed, the internal bank and the update again through it
# over the loopback, as an RFC 2217 and as a raw TCP gateway in front of the same
# pseudo-terminal. Usage: bench/transfer_bench.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-3}
tool=$build/korvan-tool
sim=$build/korvan-sim
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../tests/tool/sim_harness.bash"
enter_workdir
launch_sim --baud 38400
head -c 100000 /dev/urandom >fw.bin

ratio() {  # reads "transfer SENT RECEIVED SECONDS" lines, prints the mean ratio and the last line
  awk -F'\t' '$1 == "transfer" { line = ($2 + $3) * 10 / 38400; r += $4 / line; n++; last = $0 }
              END { printf "%.4f\t%s\n", r / n, last }'
}

# cases PORT LABEL CASE...: each case RUNS times on PORT.
cases() {
  local line=$1 label=$2
  shift 2
  for c in "$@"; do
    for _ in $(seq "$runs"); do
      case $c in
        firmware) "$tool" update --port "$line" --device 1 fw.bin --yes --no-backup --stats ;;
        *) "$tool" pull --port "$line" --device 1 --set "$c" -o "out.$([[ $c == current ]] && echo xpc || echo kvn)" --stats ;;
      esac 2>&1 >/dev/null | grep '^transfer'
    done | ratio | sed "s/^/$c$label\t/"
  done
}

printf 'case\tratio\tlast stats line\n'
cases "$port" "" internal current firmware

command -v ser2net >/dev/null || exit 0
source "$here/../tests/tool/gateway_harness.bash"
trap 'stop_gateway; stop_sim; rm -rf "$work"' EXIT
start_gateway
cases "rfc2217://127.0.0.1:$rfcport" " (rfc2217)" internal firmware
cases "tcp://127.0.0.1:$rawport" " (tcp)" internal firmware
