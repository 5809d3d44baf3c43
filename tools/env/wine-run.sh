#!/bin/bash
# Runs a Windows program in the project's Wine bench; exit status is the program's.
. "$(dirname "$0")/wine-env.sh" || exit 125
bench_select_flavour "$1"
if [ "$BENCH_FLAVOUR" = 32 ] && ! bench_can_run_32bit; then
    echo "wine bench: this machine cannot execute 32-bit code, so 32-bit Wine cannot run '$1'." >&2
    echo "wine bench: run the tests from the 64-bit bench build instead:" >&2
    echo "wine bench:   cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DQX_MINGW_ARCH=x86_64" >&2
    exit 125
fi
bench_use_flavour "$BENCH_FLAVOUR"
bench_start_display || exit 125
bench_init_prefix
# What the program leaves in the prefix's temporary folder (package folders,
# test files, a work folder of a run cut short) goes when it ends, however it
# ends: a bench runs one program at a time, so whatever is new there is its.
temp="$(bench_temp_folder)"
before="$(mktemp)"
ls -A "$temp" 2>/dev/null | sort >"$before"
# Wine's own service processes, started on demand by the first program,
# would inherit our standard output and keep the caller (ctest) waiting for
# its end long after the program has ended; so the program writes to a file
# that is copied out once it has ended.
out="$(mktemp)"
sweep() {
    cat "$out"
    rm -f "$out"
    local left
    left="$(ls -A "$temp" 2>/dev/null | sort | comm -13 "$before" -)"
    if [ -n "$left" ]; then
        echo "wine bench: removed what $(basename "$1") left in the temporary folder: $(echo "$left" | head -5 | tr '\n' ' ')$( [ "$(echo "$left" | wc -l)" -le 5 ] || echo "...")"
        # Removal never leaves the folder: rm does not follow a link it
        # removes.
        while IFS= read -r name; do
            rm -rf --one-file-system -- "${temp:?}/$name"
        done <<<"$left"
    fi
    rm -f "$before"
}
# Stopped from outside (a ctest time-out, an interrupted run): the program
# goes first, then what it left.
trap 'kill -9 "$child" 2>/dev/null; wait "$child" 2>/dev/null; sweep "$1"; exit 143' TERM
trap 'kill -9 "$child" 2>/dev/null; wait "$child" 2>/dev/null; sweep "$1"; exit 130' INT
child=""
"$BENCH_WINE" "$@" >"$out" 2>&1 </dev/null &
child=$!
status=0
wait "$child" || status=$?
sweep "$1"
exit $status
