#!/usr/bin/env bash
# korvan-tool response output|sum: an output's complex response from a set, crossovers adding
# up, a polarity cancelling, measured and predicted columns, and refused arguments.
set -euo pipefail
tool=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

# Output 1 low-passed and output 2 high-passed at the same corner, LR 24 dB/Oct; output 3 as
# output 1 inverted; output 4 as output 1, 6 dB down. The baseline: output 1, 6 dB up.
"$tool" edit -o set.xpc 5:66=0 5:68=8 5:69=150 6:66=8 6:67=150 6:68=0 \
  7:66=0 7:68=8 7:69=150 7:73=1 8:66=0 8:68=8 8:69=150 8:2=90 >/dev/null
"$tool" edit -i set.xpc -o base.xpc 5:2=210 >/dev/null

out=$("$tool" response output set.xpc 1)
[ "$(wc -l <<<"$out")" = 390 ] || fail "output line count"
awk -F'\t' 'NF != 3 || $3 <= -180 || $3 > 180 { exit 1 }' <<<"$out" || fail "output fields"
out=$("$tool" response output set.xpc 1 --points 4)
[ "$(cut -f1 <<<"$out" | tr '\n' ' ')" = "20 200 2000 20000 " ] || fail "points: $out"

# The two halves of the crossover add up flat; an inverted copy cancels completely.
"$tool" response sum set.xpc 1,2 --points 50 | awk -F'\t' '$2 > 0.001 || $2 < -0.001 { exit 1 }' ||
  fail "LR sum not flat"
"$tool" response sum set.xpc 1,3 | awk -F'\t' '$2 != "-" || $3 != "-" { exit 1 }' ||
  fail "polarity does not cancel"
# -6 dB: the sum of outputs 1 and 4 is 1 + 10^-0.3 times output 1.
paste <("$tool" response output set.xpc 1) <("$tool" response sum set.xpc 1,4) |
  awk -F'\t' '{ d = $5 - $2 - 20 * log(1 + exp(-0.3 * log(10))) / log(10); if (d > 1e-4 || d < -1e-4) exit 1 }' ||
  fail "sum of unequal outputs"

# A measurement: REW's text export, from 100 Hz to 10 kHz.
cat >meas.txt <<'M'
* Measurement data measured by REW V5.20
* Freq(Hz) SPL(dB) Phase(degrees)
100.000 90.0 170.0
1000.000 92.0 -170.0
10000.000 80.0 -90.0
M
out=$("$tool" response output set.xpc 1 --points 4 --measured 1=meas.txt)
awk -F'\t' 'NF != 7 { exit 1 }' <<<"$out" || fail "measured fields"
line() { sed -n "$1p" <<<"$out"; }
[ "$(line 1 | cut -f4-7)" = $'-\t-\t-\t-' ] || fail "outside the range: $(line 1)"
[ "$(line 4 | cut -f4-7)" = $'-\t-\t-\t-' ] || fail "outside the range: $(line 4)"
# 200 Hz: 30.1 % of the way from 100 Hz to 1 kHz; the phase the short way round through 180.
[ "$(line 2 | cut -f4,5)" = $'90.602060\t176.0206' ] || fail "interpolated: $(line 2)"
# Without a baseline the set is its own: predicted equals measured.
[ "$(line 2 | cut -f4,5)" = "$(line 2 | cut -f6,7)" ] || fail "predicted != measured: $(line 2)"
# Measured 6 dB louder than the set is now: predicted 6 dB below the measurement, same phase.
out=$("$tool" response output set.xpc 1 --points 4 --measured 1=meas.txt,base.xpc)
line 3 | awk -F'\t' '{ d = $4 - $6 - 6; if (d > 1e-4 || d < -1e-4 || $5 != $7) exit 1 }' ||
  fail "predicted from a baseline: $(line 3)"
# A sum with a measured output has no value outside its range.
out=$("$tool" response sum set.xpc 1,2 --points 4 --measured 1=meas.txt)
[ "$(line 1 | cut -f2,3)" = $'-\t-' ] || fail "sum outside the range: $(line 1)"
[ "$(line 2 | cut -f2)" != - ] || fail "sum inside the range: $(line 2)"

# Refused: usage errors exit 2, files that cannot be read exit 1, each with a sentence.
refused() {
  local want=$1
  shift
  set +e
  "$tool" response "$@" >/dev/null 2>err.txt
  rc=$?
  set -e
  [ $rc = "$want" ] || fail "response $* gave $rc, not $want"
  [ -s err.txt ] || fail "response $* said nothing on stderr"
}
printf '100 90 0\n90 91 0\n' >falling.txt
printf 'hello\n' >text.txt
refused 2 output set.xpc 7
refused 2 output set.xpc 1,2
refused 2 sum set.xpc 1,x
refused 2 output set.xpc 1 --points 1
refused 2 output set.xpc 1 --measured meas.txt
refused 2 output set.xpc 1 --measured 9=meas.txt
refused 1 output missing.xpc 1
refused 1 output meas.txt 1
refused 1 output set.xpc 1 --measured 1=missing.txt
refused 1 output set.xpc 1 --measured 1=falling.txt
grep -q 'does not rise above' err.txt || fail "falling: $(cat err.txt)"
refused 1 output set.xpc 1 --measured 1=text.txt
grep -q 'is not a measurement' err.txt || fail "text: $(cat err.txt)"
refused 1 output set.xpc 1 --measured 1=meas.txt,missing.xpc
echo ok
