#!/bin/bash
# The whole suite: native logic under sanitizers, both Windows flavours built
# (the shipped 32-bit programs and the 64-bit build of the same sources), and
# the Windows tests under Wine for the flavour this machine can execute, on
# two benches side by side (each a prefix and an Xvfb display of its own).
# Everything the run starts (Xvfb, wineservers with Wine's own services, the
# desktop keepers, cupsd) is stopped when it ends, also when it fails or is
# interrupted. notes/test-bench.md explains the order and its figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
. tools/env/wine-env.sh

if bench_can_run_32bit; then
    run_dir=build/win; run_arch=i686; other_dir=build/win64; other_arch=x86_64
else
    run_dir=build/win64; run_arch=x86_64; other_dir=build/win; other_arch=i686
fi

# The jobs that run beside the Windows tests, each a run of this script.
case "${1:-}" in
    --native)
        # Pure logic, the fuzz targets' stored inputs and the builder's own
        # contract, under AddressSanitizer and UBSan.
        # Line tables only (-g1): the sanitizers' reports still name file and
        # line, and the build, which runs beside the Windows tests, does a
        # fifth less work.
        cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
            -DCMAKE_C_FLAGS_DEBUG=-g1 >/dev/null
        cmake --build build/native -j2
        exec ctest --test-dir build/native --output-on-failure -j2
        ;;
    --other-flavour)
        # Every target of the flavour this machine does not execute, so that
        # code only one flavour compiles (a lambda where a stdcall callback
        # is asked for, say) fails the run wherever it runs. Nothing of it
        # runs here; its libraries get the optimiser's lightest level all the
        # same: unoptimised, they are five times larger, and linking each
        # test program against them cost six times as much as the
        # optimisation does.
        cmake -S . -B "$other_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DQX_MINGW_ARCH=$other_arch \
            -DCMAKE_BUILD_TYPE=BuildOnly -DCMAKE_CXX_FLAGS_BUILDONLY=-O1 -DCMAKE_C_FLAGS_BUILDONLY=-O1 >/dev/null
        exec cmake --build "$other_dir" -j2
        ;;
    --side)
        # Both of the above, each with its log; fails when either failed.
        side=0
        bash "$0" --native >"$2" 2>&1 || side=1
        bash "$0" --other-flavour >"$3" 2>&1 || side=1
        exit $side
        ;;
    --prepare-bench)
        # A bench's display, prefix and persistent server.
        export QX_BENCH_SLOT="$2"
        bench_start_display
        bench_use_flavour "$3"
        bench_init_prefix
        exit 0
        ;;
    "") ;;
    *) echo "usage: tools/test.sh" >&2; exit 2 ;;
esac

tools/env/ensure-deps.sh
bench_track_started
started_at=$SECONDS
phase() { echo "== $* (at $(( SECONDS - started_at )) s)"; }
logs="$root/build/logs"
mkdir -p "$logs"
# How many benches the Wine tier runs on; two keep both cores busy.
slots="${QX_BENCH_SLOTS:-2}"
[ "$run_arch" = i686 ] || echo "== this machine cannot execute 32-bit code: Windows tests run on the 64-bit build of the same sources"

# The benches are made while the tested flavour builds: a new prefix takes
# Wine a while to set up.
if [ "$run_arch" = x86_64 ]; then flavour=64; else flavour=32; fi
bench_pids=()
for slot in $(seq 0 $(( slots - 1 ))); do
    bench_spawn bash "$0" --prepare-bench "$slot" "$flavour" >"$logs/bench-$slot.log" 2>&1
    bench_pids+=("$BENCH_SPAWNED")
done

phase "Windows build: $run_arch (tested here)"
cmake -S . -B "$run_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DQX_MINGW_ARCH=$run_arch \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
bench_run cmake --build "$run_dir" -j2
status=0
for pid in "${bench_pids[@]}"; do bench_join "$pid" || { echo "a Wine bench could not be made:" >&2; cat "$logs"/bench-*.log >&2; exit 1; }; done
if [ -x tools/env/cups-start.sh ]; then tools/env/cups-start.sh; fi
# One program holds each Wine desktop open for the whole run, so it is never
# closed under a test that starts just as the one before it has ended.
for slot in $(seq 0 $(( slots - 1 ))); do
    QX_BENCH_SLOT=$slot bench_hold_desktop "$run_dir/tests/desktop_keeper.exe"
done
# Each bench runs its share of the Windows tests one after another: the
# tests change the registry, services and shell folders, own the desktop and
# compare the machine before and after, so they never share a bench. The
# shares are dealt longest test first to the bench with the least work so far
# (tests/wine_test_costs.cmake); the two tests that listen on port 80, which
# the benches share, go to the first one.
mapfile -t shares < <(
    ctest --test-dir "$run_dir" -N | sed -n 's/^ *Test *#[0-9]*: *//p' |
        awk -v slots="$slots" -v costs="$root/tests/wine_test_costs.cmake" '
            BEGIN {
                while ((getline line < costs) > 0)
                    if (match(line, /^set\(wine_test_cost_(win|e2e)_[a-z0-9_]+ [0-9]+\)$/)) {
                        split(substr(line, 5, length(line) - 5), f, " ")
                        name = f[1]; sub(/^wine_test_cost_/, "", name); sub(/_/, ".", name)
                        cost[name] = f[2]
                    }
            }
            { n++; test[n] = $1; c[n] = ($1 in cost) ? cost[$1] : 10 }
            END {
                for (i = 1; i <= n; i++)
                    if (test[i] ~ /\.(variables_web_test|machine_checks_test)$/) { pick[i] = 0; load[0] += c[i] }
                for (;;) {
                    best = 0
                    for (i = 1; i <= n; i++) if (!(i in pick) && (!best || c[i] > c[best])) best = i
                    if (!best) break
                    s = 0
                    for (k = 1; k < slots; k++) if (load[k] < load[s]) s = k
                    pick[best] = s; load[s] += c[best]
                }
                for (k = 0; k < slots; k++) {
                    r = ""
                    for (i = 1; i <= n; i++) if (pick[i] == k) { t = test[i]; gsub(/\./, "\\.", t); r = r (r ? "|" : "") t }
                    print "^(" r ")$"
                }
            }')

# The Windows tests spend most of their time waiting for windows and timers,
# so the native tests and the other flavour's build run beside them, at the
# lowest priority so that they never slow a test down.
phase "Windows tests under Wine ($run_dir, $slots benches), native tests and the $other_arch build beside them"
wine_pids=()
for slot in $(seq 0 $(( slots - 1 ))); do
    QX_BENCH_SLOT=$slot bench_spawn ctest --test-dir "$run_dir" --output-on-failure --timeout 600 \
        -R "${shares[$slot]}" >"$logs/wine-tests-$slot.log" 2>&1
    wine_pids+=("$BENCH_SPAWNED")
done
bench_spawn nice -n 19 bash "$0" --side "$logs/native.log" "$logs/other-flavour.log"
side=$BENCH_SPAWNED
side_status=0
bench_join "$side" || side_status=$?
phase "native tests and the $other_arch build done"
echo "== native logic tests (AddressSanitizer + UBSan)"
cat "$logs/native.log"
echo "== Windows build: $other_arch (built, not run on this machine)"
cat "$logs/other-flavour.log"
[ "$side_status" = 0 ] || { echo "the native tests or the $other_arch build failed" >&2; status=1; }

wine_status=0
for pid in "${wine_pids[@]}"; do bench_join "$pid" || wine_status=1; done
phase "Windows tests done"
for slot in $(seq 0 $(( slots - 1 ))); do
    echo "== Windows tests on bench $slot"
    cat "$logs/wine-tests-$slot.log"
done
[ "$wine_status" = 0 ] || status=1

for exe in setup/setup.exe trombela/trombela.exe qxexec/qxexec.exe; do
    file "build/win/$exe" | grep -q 'PE32 executable.*Intel 80386' ||
        { echo "build/win/$exe is not a 32-bit Windows program" >&2; status=1; }
    file "build/win64/$exe" | grep -q 'PE32+ executable.*x86-64' ||
        { echo "build/win64/$exe is not a 64-bit Windows program" >&2; status=1; }
done
phase "import tables of the shipped programs and their 64-bit builds"
tools/check-imports.sh i686-w64-mingw32-objdump build/win/setup/setup.exe build/win/trombela/trombela.exe \
    build/win/qxexec/qxexec.exe || { echo "a shipped program imports a library outside the known-DLL list" >&2; status=1; }
tools/check-imports.sh x86_64-w64-mingw32-objdump build/win64/setup/setup.exe build/win64/trombela/trombela.exe \
    build/win64/qxexec/qxexec.exe || { echo "a 64-bit build imports a library outside the known-DLL list" >&2; status=1; }
# Screenshots the Windows tests saved, as PNG for a person to look at.
. tools/env/imagemagick.sh
convert_screenshots "$run_dir/artifacts"
[ -d "$run_dir/artifacts" ] && echo "screenshots: $run_dir/artifacts/"
phase "done"
exit $status
