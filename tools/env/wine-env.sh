# Sourced by the Wine bench scripts: a private Wine prefix, a display, a
# persistent wineserver. Safe to source from many processes at once.
#
# Some machines (virtual machines whose host runs 64-bit user code only)
# cannot execute any 32-bit code, so 32-bit Wine cannot start there. On such a
# machine the bench runs the 64-bit build of the same sources in a 64-bit
# prefix; bench_can_run_32bit tells which case this is.
#
# A test run may use several benches side by side ("slots"): each has a prefix
# and a display of its own, so tests that change the registry or own the
# desktop never meet. Slot 0 is the bench every script used before;
# tools/test.sh runs each slot's share of the tests with QX_BENCH_SLOT set.
#
# Whatever a script of the bench starts (Xvfb, a persistent wineserver, the
# desktop keeper, cupsd) is written to the file QX_BENCH_STARTED names, when
# that is set, so the command that set it can stop exactly those processes
# at its end (bench_stop_started).
_bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts, no desktop menu entries.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=d;winemenubuilder.exe=d}"

# The display of whoever started the first bench script, kept for the
# processes below it: the scripts set DISPLAY to a bench's own display.
export QX_BENCH_CALLER_DISPLAY="${QX_BENCH_CALLER_DISPLAY-${DISPLAY:-}}"

bench_can_run_32bit() {
    if [ -z "${_bench_32bit_checked:-}" ]; then
        _bench_32bit_checked=1
        _bench_32bit=1
        # The 32-bit loader itself is the simplest 32-bit program on the machine.
        if [ -e /lib/ld-linux.so.2 ]; then
            /lib/ld-linux.so.2 --version >/dev/null 2>&1 || _bench_32bit=0
        else
            _bench_32bit=0
        fi
    fi
    [ "$_bench_32bit" = 1 ]
}

# The slot of this process: QX_BENCH_SLOT, else 0.
bench_slot() {
    echo "${QX_BENCH_SLOT:-0}"
}

# Appends "kind pid [server prefix]" to the record of started processes.
bench_record() {
    [ -n "${QX_BENCH_STARTED:-}" ] || return 0
    (
        flock 8
        echo "$*" >>"$QX_BENCH_STARTED"
    ) 8>>"$QX_BENCH_STARTED.lock"
}

# Which Wine flavour runs the given program (PE32 or PE32+).
bench_select_flavour() {
    local exe="$1" magic=""
    if [ -f "$exe" ]; then
        magic="$(od -An -tx1 -j "$(( $(od -An -tu4 -j 60 -N 4 "$exe" | tr -d ' ') + 24 ))" -N 2 "$exe" | tr -d ' ')"
    fi
    case "$magic" in
        0b02) BENCH_FLAVOUR=64 ;;
        *) BENCH_FLAVOUR=32 ;;
    esac
}

bench_use_flavour() {
    local slot suffix=""
    slot="$(bench_slot)"
    [ "$slot" = 0 ] || suffix="-$slot"
    if [ "$1" = 64 ]; then
        export WINEARCH=win64
        export WINEPREFIX="${WINE_BENCH_PREFIX64:-$_bench_root/build/wineprefix64}$suffix"
        BENCH_WINE=/usr/lib/wine/wine64
        [ -x "$BENCH_WINE" ] || BENCH_WINE="$(command -v wine64 || echo wine64)"
        BENCH_WINESERVER=/usr/lib/wine/wineserver64
    else
        export WINEARCH=win32
        export WINEPREFIX="${WINE_BENCH_PREFIX32:-$_bench_root/build/wineprefix}$suffix"
        BENCH_WINE="$(command -v wine)"
        BENCH_WINESERVER=/usr/lib/wine/wineserver32
    fi
    [ -x "$BENCH_WINESERVER" ] || BENCH_WINESERVER="$(command -v wineserver || echo wineserver)"
    export WINESERVER="$BENCH_WINESERVER"
}

# The prefix's temporary folder, as Wine makes it for the Unix user.
bench_temp_folder() {
    echo "$WINEPREFIX/drive_c/users/$(id -un)/Temp"
}

# The display number of a slot. Each checkout gets numbers of its own: two
# prefixes drawing their Wine desktops on one display would paint over each
# other.
bench_display_number() {
    local base="${WINE_BENCH_DISPLAY:-$(( 70 + $(printf '%s' "$_bench_root" | cksum | cut -d' ' -f1) % 400 ))}"
    echo $(( base + 400 * $1 ))
}

bench_start_display() {
    local slot
    slot="$(bench_slot)"
    # A display the caller has (a desktop session) serves the first bench;
    # every further bench gets an Xvfb of its own.
    if [ "$slot" = 0 ] && [ -n "$QX_BENCH_CALLER_DISPLAY" ]; then
        export DISPLAY="$QX_BENCH_CALLER_DISPLAY"
        return 0
    fi
    local num
    num="$(bench_display_number "$slot")"
    export DISPLAY=":$num"
    (
        flock 7
        if [ -e "/tmp/.X${num}-lock" ] && kill -0 "$(tr -d ' ' < "/tmp/.X${num}-lock")" 2>/dev/null; then
            exit 0
        fi
        rm -f "/tmp/.X${num}-lock" "/tmp/.X11-unix/X${num}"
        # The server must not hold this lock for as long as it lives.
        setsid Xvfb ":$num" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 7>&- &
        bench_record xvfb $!
        for _ in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X${num}" ] && exit 0
            sleep 0.1
        done
        echo "wine bench: Xvfb on :$num did not start" >&2
        exit 1
    ) 7>"/tmp/.qx-bench-display-$num.lock"
}

# The process id of the wineserver serving this prefix, if one runs: a
# server works in a folder named after the prefix's device and inode.
bench_server_pid() {
    local want pid cwd
    want="server-$(stat -c '%D' "$WINEPREFIX" 2>/dev/null)-$(printf '%x' "$(stat -c '%i' "$WINEPREFIX" 2>/dev/null || echo 0)")"
    for pid in $(pgrep wineserver); do
        cwd="$(readlink "/proc/$pid/cwd" 2>/dev/null)" || continue
        if [ "${cwd##*/}" = "$want" ]; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

bench_init_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.bench-ready" ]; then
            echo "wine bench: creating prefix $WINEPREFIX" >&2
            "$BENCH_WINE" wineboot -i >/dev/null 2>&1 9>&- || true
            # A Wine-drawn desktop gives windows their title bars and frames
            # without a window manager, so screenshots look as on Windows.
            "$BENCH_WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 9>&- || true
            "$BENCH_WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1 9>&- || true
            "$BENCH_WINESERVER" -w
            touch "$WINEPREFIX/.bench-ready"
        fi
        # Wine links the user's desktop and document folders to the Unix
        # home; the tests' shortcuts and files stay inside the prefix.
        local link
        for link in "$WINEPREFIX/drive_c/users/$(id -un)"/*; do
            if [ -L "$link" ]; then
                rm -f "$link"
                mkdir -p "$link"
            fi
        done
        # A persistent server makes each later wine start fast. It is started
        # in the foreground of a process of its own so that its id is known
        # and it can be stopped at the end of the run.
        if [ -z "${QX_BENCH_TRANSIENT_SERVER:-}" ] && ! bench_server_pid >/dev/null; then
            setsid "$BENCH_WINESERVER" -f -p </dev/null >/dev/null 2>&1 9>&- &
            local pid=$!
            for _ in $(seq 1 50); do
                [ "$(bench_server_pid)" = "$pid" ] && break
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            if [ "$(bench_server_pid)" = "$pid" ]; then
                bench_record wineserver "$pid" "$BENCH_WINESERVER" "$WINEPREFIX"
            fi
        fi
    ) 9>"$WINEPREFIX.lock"
}

# Starts the desktop keeper (a program with one hidden window) unless one
# already runs in this prefix; bench_release_desktop ends it.
bench_hold_desktop() {
    local keeper="$1"
    [ -f "$keeper" ] || return 0
    bench_select_flavour "$keeper"
    bench_use_flavour "$BENCH_FLAVOUR"
    bench_start_display
    bench_init_prefix
    local pidfile="$WINEPREFIX.keeper"
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then return 0; fi
    setsid "$BENCH_WINE" "$keeper" </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
    bench_record keeper $!
    sleep 1
}

bench_release_desktop() {
    local pidfile="$WINEPREFIX.keeper"
    [ -f "$pidfile" ] || return 0
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
}

# Waits until the process has ended, at most about the given seconds.
_bench_wait_gone() {
    local pid="$1" tenths=$(( $2 * 10 ))
    while [ "$tenths" -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
        tenths=$(( tenths - 1 ))
    done
    ! kill -0 "$pid" 2>/dev/null
}

# Stops what was recorded in QX_BENCH_STARTED, newest first, and only that:
# the keepers, then each recorded wineserver with every Windows process it
# serves (Wine's own services included), then the displays and cupsd.
bench_stop_started() {
    local record="${QX_BENCH_STARTED:-}"
    [ -n "$record" ] && [ -f "$record" ] || return 0
    local kind pid server prefix
    # The prefix comes last: it is the rest of the line, blanks included.
    tac "$record" | while read -r kind pid server prefix; do
        [ -n "$pid" ] || continue
        case "$kind" in
            keeper)
                kill "$pid" 2>/dev/null || true
                ;;
            wineserver)
                if kill -0 "$pid" 2>/dev/null; then
                    # The server ends every process it serves, then itself.
                    WINEPREFIX="$prefix" "$server" -k >/dev/null 2>&1 || true
                    _bench_wait_gone "$pid" 10 || kill -9 "$pid" 2>/dev/null || true
                fi
                rm -f "$prefix.keeper"
                ;;
            xvfb | cupsd)
                kill "$pid" 2>/dev/null || true
                _bench_wait_gone "$pid" 5 || kill -9 "$pid" 2>/dev/null || true
                ;;
        esac
    done
    rm -f "$record" "$record.lock"
}

# Makes this shell record what the bench starts and stop it when the shell
# ends, however it ends (a failure, Ctrl-C, a TERM from CI). Long commands
# run through bench_run or bench_spawn, so that a signal reaches the shell at
# once and the commands are stopped with it.
bench_track_started() {
    mkdir -p "$_bench_root/build"
    export QX_BENCH_STARTED="$_bench_root/build/.bench-started.$$"
    : >"$QX_BENCH_STARTED"
    _bench_children=()
    trap '_bench_on_exit' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

_bench_on_exit() {
    local status=$? pid
    for pid in "${_bench_children[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            # Each command runs in a process group of its own: the whole
            # group goes (ctest with its tests, ninja with its compilers).
            kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
            _bench_wait_gone "$pid" 10 || kill -9 -- "-$pid" 2>/dev/null || true
        fi
    done
    bench_stop_started
    exit "$status"
}

# Starts a command in a process group of its own and prints its process id;
# bench_join waits for it. Use as: pid=$(bench_spawn cmd...) is not possible
# (a subshell), so the id is left in BENCH_SPAWNED.
bench_spawn() {
    setsid -w "$@" &
    BENCH_SPAWNED=$!
    _bench_children+=("$BENCH_SPAWNED")
}

bench_join() {
    local status=0
    wait "$1" || status=$?
    return "$status"
}

# Runs a command in the foreground, stoppable with the shell.
bench_run() {
    bench_spawn "$@"
    bench_join "$BENCH_SPAWNED"
}
