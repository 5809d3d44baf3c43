// The check every end-to-end run of setup can make: the process ends, or it
// shows a window. A process that is still running, shows no visible window
// and has sent no trace line for kSilentHiddenLimit has lost its way out.
#pragma once
#include "setup_run.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace qx::e2e {

constexpr std::chrono::milliseconds kSilentHiddenLimit{10000};

struct WatchResult {
    std::optional<DWORD> exitCode;  // set when the process ended
    std::string failure;            // empty unless the run lost its way out or ran past the bound
    bool Ok() const { return failure.empty(); }
};

// Watches the run until it ends, until `reached` holds (when given), or
// until `bound` has passed. Fails when the process is hidden and silent for
// kSilentHiddenLimit, and when the bound passes with neither outcome.
WatchResult WatchRun(SetupRun& run, std::chrono::milliseconds bound,
                     const std::function<bool()>& reached = nullptr);

// Watches until the process ends; its exit code, or a failure text.
WatchResult WatchUntilExit(SetupRun& run, std::chrono::milliseconds bound);

}  // namespace qx::e2e
