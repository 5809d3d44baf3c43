#!/bin/bash
# Builds setup, trombela and the demo package, then opens setup on the demo
# under Wine. Without a display it runs under Xvfb, walks the wizard by
# itself and saves a screenshot of every page it passes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/env/ensure-deps.sh
. tools/env/wine-env.sh
# Whatever the demo starts (Xvfb, the wineserver and Wine's services) is
# stopped when it ends.
bench_track_started
if bench_can_run_32bit; then
    out=build/win; arch=i686
else
    echo "this machine cannot execute 32-bit code: the demo runs the 64-bit build of the same sources" >&2
    out=build/win64; arch=x86_64
fi
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DQX_MINGW_ARCH=$arch -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j2
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/native -j2 --target qxpack

demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo/plain/payload" "$demo/screens"
cp -r demo/package/. "$demo/plain/"
# The payload: the product goes into file1.cab as data.inf's entry; the
# billboard pictures (demo/package/payload/) and the licence and read-me texts
# that the script names travel in it too. The splash files stay beside setup.
if [ -f "$out/trombela/trombela.exe" ]; then cp "$out/trombela/trombela.exe" "$demo/plain/payload/trombela.exe"; fi
build/native/tools/qxpack/qxpack --maintenance-program "$out/qxexec/qxexec.exe" "$demo/plain" "$demo/package"
cp "$out/setup/setup.exe" "$demo/package/"
echo "demo package: $demo/package"

interactive=1
if [ -z "${DISPLAY:-}" ] || [ "${QX_DEMO_WALK:-}" = 1 ]; then interactive=0; fi
bench_select_flavour "$out/setup/setup.exe"
bench_use_flavour "$BENCH_FLAVOUR"
bench_start_display
if [ "$interactive" = 1 ]; then
    # No persistent server here: it ends by itself once the last window
    # (setup's, then the product it starts after Finish) is closed.
    QX_BENCH_TRANSIENT_SERVER=1 bench_init_prefix
    (cd "$demo/package" && "$BENCH_WINE" setup.exe) || echo "setup ended with $?"
    "$BENCH_WINESERVER" -w
    exit 0
fi
bench_init_prefix
# Wine shows the Unix root as drive Z:.
winpath() { local p="${1//\//\\}"; echo "Z:$p"; }
# Through the bench runner, so Wine's service processes do not hold on to
# this script's output.
tools/env/wine-run.sh "$out/tools/demo_walker/demo_walker.exe" "$(winpath "$demo/package")" "$(winpath "$demo/screens")"
. tools/env/imagemagick.sh
convert_screenshots "$demo/screens"
echo "screenshots of the pages passed: $demo/screens/"
ls "$demo/screens"
echo "installed in the Wine prefix: $WINEPREFIX/drive_c/Program Files/Morvaine/Trombela/"
ls "$WINEPREFIX/drive_c/Program Files/Morvaine/Trombela/" 2>/dev/null || echo "(nothing installed)"
# The demo's entry in the list of installed programs, as Wine's uninstaller
# lists it, and its shortcuts. (Written to a file first: Wine's service
# processes would otherwise hold on to this script's output.)
listing="$(mktemp)"
"$BENCH_WINE" uninstaller --list >"$listing" 2>&1 </dev/null || true
echo "wine uninstaller --list:"
cat "$listing"
rm -f "$listing"
echo "shortcuts:"
ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Morvaine/" \
   "$WINEPREFIX/drive_c/users/Public/Desktop/" 2>/dev/null || echo "(no shortcuts)"
