#!/bin/bash
# Writes tests/wine_test_costs.cmake from the timings ctest kept in a Windows
# build folder, so that a fresh checkout's parallel run starts the long tests
# first (a run in two benches ends when its longest chain ends).
# Usage: tools/env/wine-test-costs.sh [build/win]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
data="$root/${1:-build/win}/Testing/Temporary/CTestCostData.txt"
[ -f "$data" ] || { echo "no timings in $data: run the Windows tests there first" >&2; exit 1; }
{
    echo "# Seconds each Windows test took in a full run (tools/env/wine-test-costs.sh)."
    awk '$0 == "---" { exit } NF == 3 && $1 ~ /^(win|e2e)\./ {
        name = $1; sub(/\./, "_", name)
        printf "set(wine_test_cost_%s %d)\n", name, $3 + 0.5
    }' "$data" | sort
} >"$root/tests/wine_test_costs.cmake"
echo "wrote tests/wine_test_costs.cmake"
