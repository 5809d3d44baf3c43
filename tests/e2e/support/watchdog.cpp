/*
 * Polls a setup run every 100 ms. It stops when the process exits, when an optional condition
 * holds, or when a bound passes. It fails a run that stays hidden and silent too long. Each pass
 * checks exit first, then the condition, then the signs of life: new trace records or a visible
 * window of the process. The silence limit counts from the last such sign, the bound from the
 * start.
 */
#include "watchdog.h"

#include <windows.h>

namespace qx::e2e {

WatchResult WatchRun(SetupRun& run, std::chrono::milliseconds bound, const std::function<bool()>& reached) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto lastSign = start;
    // Records already present are counted, so only records added during the watch restart the
    // silence clock.
    std::size_t lines = run.Monitor().Records().size();
    WatchResult result;
    for (;;) {
        if (auto code = run.Process().WaitForExit(std::chrono::milliseconds(0))) {
            result.exitCode = code;
            return result;
        }
        // Checked after exit, so an exited process reports its code even if the condition would
        // also hold. A result with neither code nor failure means the condition was reached.
        if (reached && reached()) return result;
        const auto now = clock::now();
        const std::size_t seen = run.Monitor().Records().size();
        if (seen != lines || !ui::TopLevelWindows(run.Process().Id(), true).empty()) {
            lines = seen;
            lastSign = now;
        }
        if (now - lastSign >= kSilentHiddenLimit) {
            result.failure = "setup runs with no visible window and has sent no trace line for 10 s";
            return result;
        }
        if (now - start >= bound) {
            result.failure = "setup neither ended nor reached the expected state within the bound";
            return result;
        }
        Sleep(100);
    }
}

WatchResult WatchUntilExit(SetupRun& run, std::chrono::milliseconds bound) { return WatchRun(run, bound); }

}  // namespace qx::e2e
