#!/bin/bash
# Whole-process install figures on a seeded payload (half compressible text,
# half random bytes, in a tree of folders), kept in build/install-bench/:
#  1. one run of setup under the trace monitor (--times) and /usr/bin/time -v:
#     the phases of the run, once with the uninstall log's per-file lines and
#     once without them, and setup's peak memory at two payload sizes;
#  2. rows timed by hyperfine, each run from a clean target unless it says
#     "over":
#     setup       our setup.exe installing the cabinet package silently under Wine
#     setup-over  the same over the installation the last run left (an upgrade
#                 that rewrites every file)
#     native      cabextract of the same file1.cab into a scratch folder, cp -r
#                 of the tree, removal of the scratch folder: what the disk allows
#     nsis        an NSIS installer of the same tree (zlib) run with /S under
#                 Wine (its 64-bit stub where 32-bit code cannot run; skipped
#                 when this NSIS has none); nsis-over as setup-over
#     setup-2, nsis-2  a package of 2 files / 1 MiB: what a run costs before
#                 its files
#     The summary gives each row's ratio to its NSIS row of the same run.
# A benchmark, not a test: it prints figures, and fails only when a run did not
# install every file byte-identical (each run is checked before the next).
#
#   tools/bench/install-bench.sh [--files N] [--mib N] [--runs N] [--setup EXE]
#
#   --files N    payload files (default 2000)
#   --mib N      payload size in MiB (default 200); the memory figure also
#                runs a quarter of it with the same number of files
#   --runs N     timed runs per row (default 5)
#   --setup EXE  time this setup.exe instead of the one built here (an older
#                build, for before/after figures)
# A quick check: --files 200 --mib 20 --runs 2 (well under a minute).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
files=2000 mib=200 runs=5 setup_exe=""
while [ $# -gt 0 ]; do
    case "$1" in
        --files) files="$2"; shift 2 ;;
        --mib) mib="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --setup) setup_exe="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
        *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
    esac
done
small_mib=$(( mib / 4 > 0 ? mib / 4 : 1 ))
work="$root/build/install-bench"
jobs="${BENCH_JOBS:-2}"
product_code='{5B0E7C1D-9A24-4F3B-8D6E-2C71A0F4B9E8}'

say() { printf '\n== %s\n' "$*"; }

# --- tools --------------------------------------------------------------------
need=()
hyperfine --version 2>/dev/null | grep -q '^hyperfine ' || need+=(hyperfine)
cabextract --version 2>/dev/null | grep -q '^cabextract ' || need+=(cabextract)
command -v makensis >/dev/null || need+=(nsis)
if [ ${#need[@]} -gt 0 ]; then
    echo "installing: ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi
"$root/tools/env/ensure-deps.sh"

# --- builds: optimised, without sanitizers --------------------------------------
. "$root/tools/env/wine-env.sh"
# The display and the Wine server it starts stop with the bench.
bench_track_started
if bench_can_run_32bit; then
    win="$root/build/win"; arch=i686; nsis_target=x86-unicode; nsis_programs='$PROGRAMFILES'
else
    # Where 32-bit code cannot run at all, the same sources as a 64-bit program.
    win="$root/build/win64"; arch=x86_64; nsis_target=amd64-unicode; nsis_programs='$PROGRAMFILES64'
fi
say "building qxpack (native) and setup, trace_monitor ($arch Windows, Release)"
native="$root/build/bench-native"
cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_SANITIZE=OFF >/dev/null
cmake --build "$native" --target qxpack -j"$jobs" >/dev/null
cmake -S "$root" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw.cmake" -DQX_MINGW_ARCH=$arch \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win" --target setup trace_monitor -j"$jobs" >/dev/null
[ -n "$setup_exe" ] || setup_exe="$win/setup/setup.exe"
qxpack="$native/tools/qxpack/qxpack"
monitor_exe="$win/tools/trace_monitor/trace_monitor.exe"

bench_select_flavour "$setup_exe"
bench_use_flavour "$BENCH_FLAVOUR"
bench_start_display
bench_init_prefix
drive_c="$WINEPREFIX/drive_c"
setup_target="$drive_c/Program Files/QxInstallBench"
nsis_target_dir="$drive_c/Program Files/QxInstallBenchNsis"
installer_dir="$drive_c/windows/Installer/$product_code"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"

# --- payloads -------------------------------------------------------------------
# A plain package (theme and language file of the demo) and its cabinet form.
make_package() {  # make_package DIR FILES MIB
    python3 "$root/tools/bench/make_install_payload.py" "$1" "$2" "$3"
    cp -r "$root/demo/package/theme" "$root/demo/package/language.lan" "$1/plain/"
    "$qxpack" --form cabinet "$1/plain" "$1/package" >/dev/null
    cp "$setup_exe" "$1/package/setup.exe"
}
rm -rf "$work" && mkdir -p "$work"
say "making the payloads: $files files of $mib MiB and of $small_mib MiB"
make_package "$work/big" "$files" "$mib"
make_package "$work/small" "$files" "$small_mib"
make_package "$work/two" 2 1
# The same package with every entry marked as not logged: the difference in
# the copy phase is what the uninstall log's per-file lines cost.
cp -al "$work/big/plain" "$work/unlogged-plain"
rm "$work/unlogged-plain/data.inf"
sed 's/\*0\*0\*0|/*64*0*0|/' "$work/big/plain/data.inf" >"$work/unlogged-plain/data.inf"
"$qxpack" --form cabinet "$work/unlogged-plain" "$work/unlogged" >/dev/null
cp "$setup_exe" "$work/unlogged/setup.exe"
tree="$work/big/tree"
printf 'payload: %s files, %s bytes; file1.cab %s bytes\n' "$(find "$tree" -type f | wc -l)" \
    "$(find "$tree" -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')" "$(stat -c %s "$work/big/package/file1.cab")"

# --- between runs: check what the last run installed, then start clean -------
# Called by hyperfine's --prepare before every run (and once after the last):
#   between KIND TREE TARGET
# A run that did not install every file byte-identical is recorded in
# $work/failures and fails the benchmark at the end. A KIND ending in -over
# leaves the installation for the next run to install over.
cat >"$work/between.sh" <<EOF
#!/bin/bash
# Generated by install-bench.sh: checks the last run's installation, then
# removes it (and setup's uninstall log and entry) for the next run.
kind="\$1" tree="\$2" target="\$3" marker="$work/\$1.runs"
# The NSIS installer also writes its uninstaller into the folder.
skip=(); case "\$kind" in nsis*) skip=(-x uninstall.exe) ;; esac
if [ -f "\$marker" ]; then
    n=\$(cat "\$marker")
    if ! diff -rq "\${skip[@]}" "\$tree" "\$target" >"$work/\$kind.diff" 2>&1; then
        echo "\$kind run \$n: the installation differs from the payload (\$(head -1 "$work/\$kind.diff"))" >>"$work/failures"
    fi
else
    n=0
fi
case "\$kind" in
*-over) ;;
setup*)
    rm -rf "\$target" "$installer_dir"
    "$BENCH_WINE" reg delete '$uninstall_key' /f >/dev/null 2>&1 || true ;;
*) rm -rf "\$target" ;;
esac
echo \$((n + 1)) >"\$marker"
EOF
chmod +x "$work/between.sh"
: >"$work/failures"
check_final() {  # after the last run of a row
    "$work/between.sh" "$@"
    rm -f "$work/$1.runs"
}

# --- one traced run: phases, peak memory, correctness ---------------------------
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

traced_run() {  # traced_run NAME PACKAGE-DIR: trace lines, peak memory, check
    local name="$1" package="$2" monitor
    rm -f "$work/setup.runs" "$work/$name.trace"
    "$work/between.sh" setup "$tree" "$setup_target"  # a clean start; check_final checks this run
    "$BENCH_WINE" "$monitor_exe" --times --out "$(windows_path "$work/$name.trace")" >/dev/null 2>&1 &
    monitor=$!
    sleep 3  # the monitor window must exist before setup looks for it
    (cd "$package" && /usr/bin/time -v -o "$work/$name.time" "$BENCH_WINE" setup.exe >"$work/$name.out" 2>&1)
    sleep 0.5
    kill "$monitor" 2>/dev/null || true
    wait "$monitor" 2>/dev/null || true
    [ -s "$work/$name.trace" ] || echo "no trace lines arrived for $name: the phases below are empty"
}

peak_kib() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$1.time"; }
wall_of() { sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$1.time"; }

# Seconds between the first trace line matching A and the first later one
# matching B (whole lines after the stamp).
phase() {  # phase NAME A B
    awk -v a="$2" -v b="$3" '
        { line = $0; sub(/^[0-9.]+ \([0-9:]+\) -/, "", line); sub(/\*$/, "", line) }
        !ta && line == a { ta = $1; next }
        ta && line == b { printf "%.2f", $1 - ta; exit }' "$work/$1.trace"
}
first_to_last() { awk 'NR == 1 { t = $1 } { e = $1 } END { printf "%.2f", e - t }' "$work/$1.trace"; }

say "one traced run of setup (trace monitor --times, /usr/bin/time -v)"
traced_run traced "$work/big/package"
check_final setup "$tree" "$setup_target"
traced_run traced-unlogged "$work/unlogged"
check_final setup "$tree" "$setup_target"
traced_run small "$work/small/package"
check_final setup "$work/small/tree" "$setup_target"
if [ -s "$work/failures" ]; then cat "$work/failures"; echo "a traced run did not install the payload" >&2; exit 1; fi

printf '%-44s %8s %8s\n' "phase (seconds, from the trace lines)" logged unlogged
row() { printf '%-44s %8s %8s\n' "$1" "$(phase traced "$2" "$3")" "$(phase traced-unlogged "$2" "$3")"; }
row "start-up to the payload step" "a8" "START INSTALL NOW"
# The cabinet's listing and the loose files, or the whole cabinet when its
# entries are not in list order.
row "payload step (before the pages)" "START INSTALL NOW" "DESCOMPACTOU"
row "file list and folders" "Loading data information..." "Please Wait, Copying Files..."
row "file walk (one pass, with its log lines)" "Please Wait, Copying Files..." "Please Wait, Creating Shortcuts..."
row "later phases" "Please Wait, Creating Shortcuts..." "StartCopyNowTH 11"
row "removing the work folder" "Removing temporary files..." "DEL TREE OK!"
row "finish actions to the end" "m2" "SAI"
printf '%-44s %8s %8s\n' "first to last trace line" "$(first_to_last traced)" "$(first_to_last traced-unlogged)"
printf '%-44s %8s %8s\n' "whole process (/usr/bin/time)" "$(wall_of traced)" "$(wall_of traced-unlogged)"

say "peak memory of setup.exe (max RSS, /usr/bin/time -v)"
printf '%4s MiB payload, %s files: %s KiB\n' "$small_mib" "$files" "$(peak_kib small)"
printf '%4s MiB payload, %s files: %s KiB\n' "$mib" "$files" "$(peak_kib traced)"

# --- the timed rows -------------------------------------------------------------
time_row() {  # time_row NAME TREE TARGET COMMAND
    local name="$1" tree_dir="$2" target="$3" command="$4"
    rm -f "$work/$name.runs"
    hyperfine --runs "$runs" --style basic --export-json "$work/$name.json" -n "$name" \
        --prepare "$work/between.sh $name '$tree_dir' '$target'" "$command"
    check_final "$name" "$tree_dir" "$target"
}
# A row over an existing installation: one untimed run installs first.
time_row_over() {  # time_row_over NAME TREE TARGET COMMAND
    "$work/between.sh" "${1%-over}" "$2" "$3" && rm -f "$work/${1%-over}.runs"
    bash -c "$4"
    time_row "$@"
}
say "setup.exe, silent install of file1.cab under Wine ($runs runs)"
setup_command="cd '$work/big/package' && '$BENCH_WINE' setup.exe >/dev/null 2>&1"
time_row setup "$tree" "$setup_target" "$setup_command"
say "setup.exe over the installation it made ($runs runs)"
time_row_over setup-over "$tree" "$setup_target" "$setup_command"
"$work/between.sh" setup "$tree" "$setup_target" && rm -f "$work/setup.runs"
say "setup.exe, a package of 2 files / 1 MiB ($runs runs)"
time_row setup-2 "$work/two/tree" "$setup_target" "cd '$work/two/package' && '$BENCH_WINE' setup.exe >/dev/null 2>&1"

say "cabextract + cp -r, native ($runs runs)"
mkdir -p "$work/native"
time_row native "$tree" "$work/native/target" \
    "cabextract -q -d '$work/native/scratch' '$work/big/package/file1.cab' && cp -r '$tree' '$work/native/target' && rm -rf '$work/native/scratch'"

nsis_ran=0
if [ "$BENCH_FLAVOUR" = 64 ] && [ ! -f /usr/share/nsis/Stubs/zlib-amd64-unicode ]; then
    say "NSIS: skipped; this machine cannot execute 32-bit code and this NSIS has no 64-bit stub"
elif [ "$BENCH_FLAVOUR" = 32 ] && ! bench_can_run_32bit; then
    say "NSIS: skipped; this machine cannot execute 32-bit code"
else
    say "NSIS installer ($nsis_target, zlib), /S under Wine ($runs runs)"
    for payload in big two; do
        (cd "$work/$payload" && makensis -V1 -DBENCH_TARGET=$nsis_target "-DBENCH_PROGRAMFILES=$nsis_programs" nsis.nsi)
    done
    nsis_command="'$BENCH_WINE' '$work/big/nsis-bench.exe' /S >/dev/null 2>&1"
    time_row nsis "$tree" "$nsis_target_dir" "$nsis_command"
    say "NSIS over the installation it made ($runs runs)"
    time_row_over nsis-over "$tree" "$nsis_target_dir" "$nsis_command"
    "$work/between.sh" nsis "$tree" "$nsis_target_dir" && rm -f "$work/nsis.runs"
    say "NSIS, a package of 2 files / 1 MiB ($runs runs)"
    time_row nsis-2 "$work/two/tree" "$nsis_target_dir" "'$BENCH_WINE' '$work/two/nsis-bench.exe' /S >/dev/null 2>&1"
    nsis_ran=1
fi

# --- summary --------------------------------------------------------------------
say "medians (seconds, $runs runs each, whole process; ratio to the NSIS row of this run)"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def result(name):
    path = os.path.join(work, name + ".json")
    return json.load(open(path))["results"][0] if os.path.exists(path) else None
peer = {"setup": "nsis", "setup-over": "nsis-over", "setup-2": "nsis-2", "native": "nsis"}
for name in ["setup", "setup-over", "setup-2", "native", "nsis", "nsis-over", "nsis-2"]:
    r = result(name)
    if not r:
        continue
    line = "%-11s median %7.2f   min %7.2f   max %7.2f" % (name, r["median"], r["min"], r["max"])
    p = result(peer.get(name, ""))
    if p:
        line += "   %.2fx %s" % (r["median"] / p["median"], peer[name])
    print(line)
PY
[ "$nsis_ran" = 1 ] || echo "nsis     not run on this machine"
if [ -s "$work/failures" ]; then
    cat "$work/failures"
    echo "some runs did not install the payload: their times mean nothing" >&2
    exit 1
fi
echo "every run installed every file byte-identical"
