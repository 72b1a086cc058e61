# ser2net in front of korvan-sim's pseudo-terminal, for the checks and benchmarks of network lines
# (sourced, not run). After sim_harness.bash's launch_sim: start_gateway serves $port on two free
# loopback ports, $rfcport as an RFC 2217 gateway and $rawport as a raw TCP one.

read -r rfcport rawport < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
s2npid=

stop_gateway() {
  if [[ -n $s2npid ]]; then
    kill "$s2npid" 2>/dev/null || true
    wait "$s2npid" 2>/dev/null || true
  fi
  s2npid=
}

listening() { ss -ltnH "sport = :$1" | grep -q LISTEN; }

# Starts ser2net in the foreground (stopping one already running), output in ser2net.out. It is
# given a standard input: without one (as under ctest) it drops its first clients.
start_gateway() {
  stop_gateway
  cat >ser2net.yaml <<EOF
connection: &rfc
  accepter: telnet(rfc2217),tcp,127.0.0.1,$rfcport
  connector: serialdev,$port,38400n81,local
connection: &raw
  accepter: tcp,127.0.0.1,$rawport
  connector: serialdev,$port,38400n81,local
EOF
  ser2net -n -u -c ser2net.yaml </dev/null >ser2net.out 2>&1 &
  s2npid=$!
  for _ in $(seq 50); do listening "$rfcport" && listening "$rawport" && return; sleep 0.1; done
  echo "ser2net did not listen: $(cat ser2net.out)" >&2
  exit 1
}
