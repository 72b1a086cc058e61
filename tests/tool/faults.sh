#!/usr/bin/env bash
# korvan-tool and korvan-sim under bad input and line faults: nothing of the user's is lost or
# replaced by the wrong data, nothing hangs, every failure is a sentence with exit 1 or 2.
set -euo pipefail
tool=$(realpath "$1")
sim=$(dirname "$tool")/korvan-sim
source "$(dirname "${BASH_SOURCE[0]}")/sim_harness.bash"
enter_workdir
mkdir state backups

fail() { echo "$*" >&2; exit 1; }
run() { "$tool" "$@" --port "$port" --device 1; }
# Runs the tool, expecting exit status $1 and the sentence matching $2 (a grep pattern) on stderr.
expect_fail() {
  local want=$1 pattern=$2
  shift 2
  local rc=0
  "$tool" "$@" >out 2>err </dev/null || rc=$?
  [[ $rc -eq $want ]] || fail "korvan-tool $*: exit $rc, not $want ($(cat err))"
  grep -q -- "$pattern" err || fail "korvan-tool $*: said '$(cat err)', not '$pattern'"
}

"$tool" edit -o mine.xpc 7:2=120 >/dev/null
"$tool" factory -o factory.kvn
"$tool" file export factory.kvn | sed 's/"3W 250  "/"MY SLOT "/' >mine.json
"$tool" file import mine.json -o mine.kvn
# The unit holds a card bank unlike its internal one.
cp mine.kvn state/unit1-card.kvn

# A directory where a file is expected: a sentence, never an abort.
mkdir adir.kvn adir.xpc adir.bin adir.json
expect_fail 1 'adir.kvn is a directory' file info adir.kvn
expect_fail 1 'adir.xpc is a directory' file show adir.xpc
expect_fail 1 'adir.kvn is a directory' frames adir.kvn
expect_fail 1 'adir.json is a directory' file import adir.json -o x.kvn
expect_fail 1 'adir.xpc is a directory' push --port /dev/null --set current adir.xpc
expect_fail 1 'adir.bin is a directory' update --port /dev/null adir.bin --yes

# Content must match the kind; an output name must match what is written.
cp mine.xpc set-as-bank.kvn
expect_fail 1 'holds a set, not a bank' frames set-as-bank.kvn
head -c 3000 /dev/urandom >noise.xpc
expect_fail 1 'File has Illegal data' frames noise.xpc
expect_fail 2 'not a set file name' edit -o x.kvn
expect_fail 2 'not a bank file name' factory -o x.xpc
expect_fail 2 'not a bank file name' file import mine.json -o x.xpc
[[ ! -e x.kvn && ! -e x.xpc ]] || fail "a file of the wrong kind was written"

# Names: one record per line whatever the file holds.
sed 's/"MY SLOT "/"A\\tB\\nC"/' mine.json >odd.json
"$tool" file import odd.json -o odd.kvn
"$tool" file info odd.kvn >info
grep -qF 'A\x09B\x0AC' info || fail "a name broke its line: $(cat info)"
[[ $(wc -l <info) -eq 62 ]] || fail "file info gave $(wc -l <info) lines"

# A slot name that fills its 10-byte field: read, exported and imported back byte for byte.
sed 's/"MY SLOT "/"TENLETTERS"/' mine.json >ten.json
"$tool" file import ten.json -o ten.kvn
"$tool" file info ten.kvn | grep -q $'\tTENLETTERS$' || fail "the ten-character name was not read"
"$tool" file export ten.kvn >ten-again.json
"$tool" file import ten-again.json -o ten-again.kvn
cmp ten.kvn ten-again.kvn || fail "the round trip of a ten-character name differs"

# Every port problem in its own words.
expect_fail 1 '/nonexistent/tty does not exist' scan --port /nonexistent/tty
expect_fail 1 'is a directory, not a serial port' scan --port "$PWD/adir.kvn"
expect_fail 1 'is a regular file, not a serial port' pull --port "$PWD/mine.xpc" --set current -o p.xpc
mkfifo fifo
expect_fail 1 'is not a serial port' scan --port "$PWD/fifo"

launch_sim --baud 0 --state state
# -o onto something that is not a regular file is refused and left as it was.
ln -s fifo fifo-link.xpc
ln -s /dev/null null-link.kvn
mkfifo fifo.kvn
expect_fail 1 'fifo-link.xpc is a FIFO, not a file' pull --port "$port" --set current -o fifo-link.xpc
expect_fail 1 'null-link.kvn is a device, not a file' pull --port "$port" --set internal -o null-link.kvn
expect_fail 1 'fifo.kvn is a FIFO' factory -o fifo.kvn
expect_fail 1 'fifo.kvn is a FIFO' file import mine.json -o fifo.kvn
[[ -p fifo && -L fifo-link.xpc && -L null-link.kvn && -p fifo.kvn ]] || fail "a special file was replaced"

# A bad block 0 of every data set: the pull still gets that data set, the card's from the card.
for set in current internal card; do
  ext=kvn; [[ $set == current ]] && ext=xpc
  run pull --set "$set" -o "ref-$set.$ext"
done
cmp ref-card.kvn mine.kvn
for set in current internal card; do
  ext=kvn; [[ $set == current ]] && ext=xpc
  launch_sim --baud 0 --state state --bad-checksum 0
  run pull --set "$set" -o "got-$set.$ext"
  cmp "got-$set.$ext" "ref-$set.$ext" || fail "$set: a bad block 0 gave other data"
done

# pull -o replaces its file only whole: a write cut short leaves the old file.
cp mine.kvn keep.kvn
if (trap '' XFSZ; ulimit -f 4; run pull --set internal -o keep.kvn 2>err); then
  fail "a pull that could not be written succeeded"
fi
cmp mine.kvn keep.kvn || fail "a failed pull cost the old file"
[[ $(ls -A | grep -c '^\.korvan-save') -eq 0 ]] || fail "a temporary file was left"

# A backup that cannot be kept: nothing is sent, and the user is told why.
touch not-a-folder
expect_fail 1 'not a folder; nothing sent' push --port "$port" --set current mine.xpc --backup-dir not-a-folder
mkdir locked && chmod a-w locked
if [[ ! -w locked ]]; then  # (root writes anywhere)
  expect_fail 1 'write protected; nothing sent' push --port "$port" --set current mine.xpc --backup-dir locked
fi
# (The unit writes a current set to its state folder only once it has received one.)
[[ ! -e state/unit1-current.xpc ]] || fail "a set was sent without its backup"

# push returns once the set has reached the unit, and its stats count the line time.
run push --set current mine.xpc --no-backup --stats 2>push.err
cmp mine.xpc state/unit1-current.xpc || fail "push returned before the unit had the set"
awk -F'\t' '$1 == "transfer" { if ($4 < ($2 + $3) * 10 / 38400) exit 1; found = 1 }
            END { exit !found }' push.err || fail "push stats below line time: $(cat push.err)"

# The newest 50 copies of a kind are kept by the time they were written, never the new one.
for i in $(seq -w 1 55); do
  touch -d "2001-01-01 00:00:$i" "backups/unit1-current-29991231-2359$i-000.xpc"
done
run push --set current mine.xpc --backup-dir backups 2>push.err
kept=$(sed -n 's/^korvan-tool push: backup kept in //p' push.err)
[[ -f $kept ]] || fail "the backup just kept was removed"
[[ $(ls backups | wc -l) -eq 50 ]] || fail "$(ls backups | wc -l) backups kept, not 50"
[[ ! -e backups/unit1-current-29991231-235906-000.xpc &&
  -e backups/unit1-current-29991231-235907-000.xpc ]] || fail "pruned other than the oldest"

# update: an image the protocol cannot carry is refused before anything is kept or sent.
: >empty.bin
truncate -s 15000000 huge.bin
count=$(ls backups | wc -l)
expect_fail 1 'empty.bin is empty; nothing sent' update --port "$port" empty.bin --yes --backup-dir backups
expect_fail 1 'too large for the block protocol' update --port "$port" huge.bin --yes --backup-dir backups
[[ $(ls backups | wc -l) -eq $count ]] || fail "a refused update kept backups"

# update on a unit without a card says so, and goes on.
launch_sim --baud 0 --state state --no-card
head -c 2000 /dev/urandom >fw.bin
run update fw.bin --yes --backup-dir backups 2>update.err
grep -q 'the unit sent no card presets (no card); there is no card backup' update.err ||
  fail "no word of the missing card backup: $(cat update.err)"
[[ $(grep -c 'backup kept in' update.err) -eq 2 ]] || fail "not two backups without a card"

# A port another program holds.
flock "$port" sleep 30 &
holder=$!
sleep 0.2
expect_fail 1 "$port is in use by another program" scan --port "$port"
kill $holder
wait $holder 2>/dev/null || true

# A unit that answers the card's announcement with the whole request, name and all, as the one
# the backup sent just before: that is the unit asking, and the card goes. (An empty card: its
# backup is one request and one block.)
mkdir state-full
launch_sim --baud 0 --state state-full --full-file-request
run push --set card mine.kvn --yes --backup-dir backups 2>push.err ||
  fail "push of the card failed: $(cat push.err)"
cmp mine.kvn state-full/unit1-card.kvn || fail "push said done, the unit kept its old card"

# An echoing line: the editor's box, exit 1, for a search and for a transfer.
launch_sim --baud 0 --state state --echo
expect_fail 1 '^korvan-tool scan: COM port in loop mode ?!?!$' scan --port "$port"
expect_fail 1 'COM port in loop mode ?!?!' pull --port "$port" --set card -o echo.kvn
expect_fail 1 'COM port in loop mode ?!?!' update --port "$port" fw.bin --yes --no-backup
[[ ! -e echo.kvn ]] || fail "a pull on an echoing line wrote a file"

# A silent line.
stop_sim
python3 -c 'import os, pty, time; m, s = pty.openpty(); print(os.ttyname(s), flush=True); time.sleep(30)' >pty.out &
silent=$!
for _ in $(seq 50); do [[ -s pty.out ]] && break; sleep 0.1; done
expect_fail 1 'Could not connect to Korvan. Check connection.' scan --port "$(cat pty.out)"
kill $silent
echo ok
