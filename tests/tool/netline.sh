#!/usr/bin/env bash
# korvan-tool through an Ethernet-serial gateway: ser2net in front of korvan-sim on 127.0.0.1,
# as an RFC 2217 gateway and as a raw TCP one. Scan, pull, push, update and live edits byte for
# byte against the simulator's state; an echoing line; the gateway dropping mid-transfer; and
# the faults of the network itself, each with its own sentence (a name that does not resolve, a
# refused connection, a gateway that never answers the connection, one that refuses the line
# settings, URLs that are no network line).
set -euo pipefail
tool=$(realpath "$1")
sim=$(dirname "$tool")/korvan-sim
source "$(dirname "${BASH_SOURCE[0]}")/sim_harness.bash"
source "$(dirname "${BASH_SOURCE[0]}")/gateway_harness.bash"
enter_workdir
fakepid=
trap 'stop_gateway; [[ -n $fakepid ]] && kill $fakepid 2>/dev/null; stop_sim; rm -rf "$work"' EXIT
mkdir state backups
fail() { echo "$*" >&2; exit 1; }

rfc=rfc2217://127.0.0.1:$rfcport
raw=tcp://127.0.0.1:$rawport

stored() {
  for _ in $(seq 50); do cmp -s "$1" "$2" && return 0; sleep 0.1; done
  return 1
}
# Runs the tool expecting exit status $1; stderr in err.
expect() {
  local want=$1; shift
  set +e; "$tool" "$@" >out 2>err; local rc=$?; set -e
  [[ $rc -eq $want ]] || fail "$* gave $rc, not $want: $(cat err)"
}

launch_sim --baud 0 --state state --trace
start_gateway

# The search through either kind of gateway, and through a COM number naming one.
for url in "$rfc" "$raw"; do
  "$tool" scan --port "$url" --device 1 >out
  grep -qP '^device\t1\tKORVAN SIM +\tV 1\.16\tDEV0074M00C01$' out || fail "scan $url: $(cat out)"
done
KORVAN_COM5=$rfc "$tool" scan --port COM5 --device 1 | grep -q 'KORVAN SIM' || fail "COM5 as a network line"

# Pull, push and pull back each data set over RFC 2217, byte for byte with the unit's memory.
"$tool" edit -o mine.xpc 7:2=120 8:4=1 >/dev/null
"$tool" factory -o factory.kvn
"$tool" file export factory.kvn | sed 's/"3W 250  "/"MY SLOT "/' >mine.json
"$tool" file import mine.json -o mine.kvn
for set in current internal; do
  ext=kvn; [[ $set == current ]] && ext=xpc
  "$tool" push --port "$rfc" --device 1 --set "$set" "mine.$ext" --yes --backup-dir backups 2>/dev/null
  stored "mine.$ext" "state/unit1-$set.$ext" || fail "$set: the unit holds other bytes"
  "$tool" pull --port "$rfc" --device 1 --set "$set" -o "back-$set.$ext"
  cmp "mine.$ext" "back-$set.$ext" || fail "$set: pulled back other bytes"
done
# The raw gateway carries the same bytes.
"$tool" pull --port "$raw" --device 1 --set internal -o raw.kvn
cmp mine.kvn raw.kvn || fail "raw pull differs"

# A firmware update with every byte value in it (0xFF escaped on the way).
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 40)' >fw.bin
"$tool" update --port "$rfc" --device 1 fw.bin --yes --no-backup 2>update.err
stored fw.bin state/unit1-firmware.bin || fail "firmware differs"
grep -qx 'Please Restart the Korvan' update.err

# Live edits reach the unit.
"$tool" send --port "$rfc" 7:2=160 8:2=20
grep -qx 'change	7	2	160' sim.err || fail "edit not received"

# The gateway goes away in the middle of a pull: the editor's message, no file.
launch_sim --baud 38400 --state state
start_gateway
"$tool" pull --port "$rfc" --device 1 --set internal -o cut.kvn 2>cut.err &
pullpid=$!
sleep 1
stop_gateway
set +e; wait $pullpid; rc=$?; set -e
[[ $rc -eq 1 ]] || fail "a pull cut by the gateway gave $rc"
grep -q 'No response from KORVAN SIM' cut.err || fail "cut pull: $(cat cut.err)"
[[ ! -e cut.kvn ]] || fail "a cut pull wrote a file"

# A line that echoes behind the gateway.
launch_sim --baud 0 --echo
start_gateway
expect 1 scan --port "$rfc"
grep -qx 'korvan-tool scan: COM port in loop mode ?!?!' err || fail "echo: $(cat err)"
stop_gateway

# Faults of the network, each with its sentence.
expect 1 scan --port rfc2217://nonexistent.invalid:2217
grep -qx 'korvan-tool scan: The name nonexistent.invalid does not resolve.' err || fail "$(cat err)"
expect 1 scan --port "$rfc"
grep -qx "korvan-tool scan: 127.0.0.1:$rfcport refused the connection." err || fail "$(cat err)"

# Fake gateways: one whose queue is full (the connection is never answered), one that answers
# the line settings with 9600 baud.
python3 - "$rfcport" "$rawport" >fake.out <<'EOF' &
import socket, sys, threading, time
silent = socket.socket()
silent.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
silent.bind(("127.0.0.1", int(sys.argv[1])))
silent.listen(0)
fillers = []
for _ in range(2):
    c = socket.socket(); c.setblocking(False)
    try: c.connect(("127.0.0.1", int(sys.argv[1])))
    except BlockingIOError: pass
    fillers.append(c)
def refuse(conn):
    data = b""
    while True:
        d = conn.recv(256)
        if not d: return
        data += d
        if b"\xff\xfb\x2c" in data:  # WILL COM-PORT-OPTION
            conn.sendall(b"\xff\xfd\x2c")
            data = data.replace(b"\xff\xfb\x2c", b"")
        if b"\xff\xfa\x2c\x01" in data:  # SET-BAUDRATE: answered with 9600
            conn.sendall(b"\xff\xfa\x2c\x65\x00\x00\x25\x80\xff\xf0")
            data = b""
picky = socket.socket()
picky.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
picky.bind(("127.0.0.1", int(sys.argv[2])))
picky.listen(4)
print("ready", flush=True)
while True:
    conn, _ = picky.accept()
    threading.Thread(target=refuse, args=(conn,), daemon=True).start()
EOF
fakepid=$!
for _ in $(seq 50); do [[ -s fake.out ]] && break; sleep 0.1; done
expect 1 scan --port "$rfc"
grep -qx "korvan-tool scan: Nothing answered at 127.0.0.1:$rfcport within 3 s." err || fail "$(cat err)"
expect 1 scan --port "rfc2217://127.0.0.1:$rawport"
grep -q "korvan-tool scan: The gateway at 127.0.0.1:$rawport refused the line settings" err ||
  fail "$(cat err)"

# What is no network line is a usage error.
for url in rfc2217:// tcp://127.0.0.1:70000 tcp://127.0.0.1:0 rfc2217://::1:2217 \
  'rfc2217://[::1]' tcp://127.0.0.1; do
  expect 2 scan --port "$url"
  grep -q 'is not a network line: write rfc2217://HOST:PORT or tcp://HOST:PORT' err ||
    fail "$url: $(cat err)"
done
expect 2 pull --port rfc2217:// --set current -o x.xpc
echo ok
