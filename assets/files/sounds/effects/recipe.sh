#!/usr/bin/env bash
# Makes the six sound effects from nothing but tones: sox synthesises each one as a short
# mono WAV, lame encodes it as MP3. Run it here to remake the files (needs sox and lame).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# note <file> <seconds> <frequency> [wave]: one tone with a quick attack and a soft tail.
note() { sox -q -n -r 44100 -c 1 "$tmp/$1" synth "$2" "${4:-sine}" "$3" fade q 0.005 "$2" "$(echo "$2 * 0.6" | bc -l)" gain -3; }
join() { local out=$1; shift; sox -q "$@" "$tmp/$out"; }
mp3() { lame --quiet -m m -b 96 --resample 44.1 "$tmp/$1" "$2"; }

# A wrong answer: two low, buzzy steps down.
note e1.wav 0.14 311 square; note e2.wav 0.22 233 square
join error.wav "$tmp/e1.wav" "$tmp/e2.wav"; sox -q "$tmp/error.wav" "$tmp/error_soft.wav" lowpass 1800 gain -8
mp3 error_soft.wav error.mp3

# A right answer: a bright fourth up.
note s1.wav 0.10 659; note s2.wav 0.28 880
join success.wav "$tmp/s1.wav" "$tmp/s2.wav"; mp3 success.wav success.mp3

# XP: a quick sparkling arpeggio.
note x1.wav 0.06 1047; note x2.wav 0.06 1319; note x3.wav 0.06 1568; note x4.wav 0.30 2093
join xp.wav "$tmp/x1.wav" "$tmp/x2.wav" "$tmp/x3.wav" "$tmp/x4.wav"; mp3 xp.wav xp-winner.mp3

# The countdown: one short tick.
note c1.wav 0.09 988 triangle; mp3 c1.wav countdown.mp3

# Achievements: a small fanfare ending on a held major chord.
note t1.wav 0.12 523 triangle; note t2.wav 0.12 659 triangle; note t3.wav 0.12 784 triangle
sox -q -n -r 44100 -c 1 "$tmp/t4.wav" synth 0.8 triangle 523 triangle 659 triangle 784 fade q 0.01 0.8 0.5 gain -6
join triumph.wav "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/t3.wav" "$tmp/t4.wav"; mp3 triumph.wav triumph.mp3

# A level up: a rising sweep into a bright chord.
sox -q -n -r 44100 -c 1 "$tmp/l1.wav" synth 0.35 sine 300-1200 fade q 0.01 0.35 0.05 gain -6
sox -q -n -r 44100 -c 1 "$tmp/l2.wav" synth 0.7 sine 1047 sine 1319 sine 1568 fade q 0.01 0.7 0.45 gain -6
join level.wav "$tmp/l1.wav" "$tmp/l2.wav"; mp3 level.wav level_up.mp3
