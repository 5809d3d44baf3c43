#!/bin/bash
# A longer fuzzing run of one target (or each in turn), with clang's libFuzzer
# under AddressSanitizer and UBSan:
#
#   bash tools/fuzz.sh [target] [seconds]     # e.g. bash tools/fuzz.sh layout_reader 600
#
# Targets are the tests/fuzz/*_fuzz.cpp files without "_fuzz". The stored
# inputs of tests/fuzz/corpus/<target>/ seed the run; the run's own corpus
# grows in build/fuzz/corpus/<target>/ and faults are written to
# build/fuzz/findings/<target>/. Copy a finding worth keeping into
# tests/fuzz/corpus/<target>/: the test command replays it from then on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
target="${1:-all}"
seconds="${2:-300}"
command -v clang++ >/dev/null || { echo "fuzzing needs clang (apt-get install clang)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX_FUZZ=ON >/dev/null
if [ "$target" = all ]; then
    targets=$(cd tests/fuzz && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
else
    targets="$target"
fi
for t in $targets; do
    cmake --build build/fuzz -j2 --target "${t}_fuzz"
    mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
    echo "== $t for $seconds s"
    "build/fuzz/tests/fuzz/${t}_fuzz" "build/fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
        -max_total_time="$seconds" -artifact_prefix="build/fuzz/findings/$t/" -print_final_stats=1
done
