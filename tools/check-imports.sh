#!/bin/bash
# Checks that shipped programs import statically only libraries of the
# system's known-DLL list, which Windows always takes from the system folder.
# setup starts from folders anybody can write to (a downloads folder); any
# other library it imported would be looked for beside setup.exe first.
# comctl32 version 6 is bound through the programs' side-by-side manifests.
#
#   tools/check-imports.sh <objdump> <program.exe>...
set -euo pipefail
objdump="$1"
shift
known=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comdlg32.dll ws2_32.dll"
known+=" msvcrt.dll shlwapi.dll imm32.dll rpcrt4.dll sechost.dll setupapi.dll psapi.dll imagehlp.dll normaliz.dll"
known+=" nsi.dll wldap32.dll gdiplus.dll combase.dll comctl32.dll "
status=0
for program in "$@"; do
    [ -f "$program" ] || { echo "import check: $program is missing" >&2; status=1; continue; }
    imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | tr -d '\r')
    [ -n "$imports" ] || { echo "import check: no import table read from $program" >&2; status=1; continue; }
    for dll in $imports; do
        case "$known" in
            *" $dll "*) ;;
            *) echo "import check: $program imports $dll, which is not a known system DLL" >&2; status=1 ;;
        esac
    done
done
[ "$status" = 0 ] && echo "import check: $# program(s) import only known system DLLs"
exit $status
