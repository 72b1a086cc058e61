#!/usr/bin/env bash
# Makes the sample measurements of a 3-way system: the set three-way.xpc (low 40 Hz-300 Hz, mid
# 300 Hz-3 kHz, high from 3 kHz, each LR 24 dB/Oct) and, for each way, a text export as a
# measurement program writes it: the set's response of that output times a driver's own
# roll-off, sensitivity and acoustic delay, with a little ripple.
# Usage: make_samples.sh KORVAN-TOOL [OUTDIR]
set -euo pipefail
tool=$1
out=${2:-$(dirname "$0")}

# Output 1..3 (modules 5..7) the three ways on input A; outputs 4..6 on input B.
"$tool" edit -o "$out/three-way.xpc" \
  5:66=8 5:67=32 5:68=8 5:69=125 \
  6:66=8 6:67=125 6:68=8 6:69=232 \
  7:66=8 7:67=232 7:68=0 \
  8:65=1 9:65=1 10:65=1 >/dev/null

# way  name  sensitivity  driver high-pass (2nd order)  driver low-pass  delay (ms)  ripple
ways=("1 low 93 45 1800 0.55 0.6" "2 mid 97 180 7000 0.20 0.4" "3 high 101 1100 28000 0.0 0.3")
for w in "${ways[@]}"; do
  read -r n name spl hp lp delay ripple <<<"$w"
  "$tool" response output "$out/three-way.xpc" "$n" --points 481 | awk -v spl="$spl" \
    -v hp="$hp" -v lp="$lp" -v delay="$delay" -v ripple="$ripple" -v name="$name" '
    function atan2d(y, x) { return atan2(y, x) * 180 / 3.14159265358979 }
    BEGIN {
      print "* Measurement data measured by REW V5.20"
      print "* Source: measurement microphone, " name " way at 1 m"
      print "* Format: 1/48 octave"
      print "* Smoothing: 1/24 octave"
      print "*"
      print "* Freq(Hz) SPL(dB) Phase(degrees)"
    }
    {
      f = $1; x = f / hp; y = f / lp
      # Driver: 2nd-order high-pass (Q 0.7) times 2nd-order low-pass (Q 0.6).
      re = 1 - x * x; im = 1.414 * x
      db = 20 * log(x * x / sqrt(re * re + im * im)) / log(10)
      ph = 180 - atan2d(im, re)
      re2 = 1 - y * y; im2 = 1.667 * y
      db += -10 * log(re2 * re2 + im2 * im2) / log(10)
      ph += -atan2d(im2, re2)
      ph += -360 * f * delay / 1000
      db += ripple * sin(log(f) * 7.3) + spl
      if ($2 != "-") { db += $2; ph += $3 } else { db = 0 }
      ph = ph - 360 * int((ph + (ph > 0 ? 180 : -180)) / 360)
      printf "%.3f %.3f %.2f\n", f, db, ph
    }' >"$out/$name.txt"
done
