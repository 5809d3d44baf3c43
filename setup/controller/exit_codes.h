// The exit codes of setup, one per way it ends. A deployment tool that runs a
// silent package waits for the process and reads these; the README lists them.
#pragma once

namespace qx {

enum SetupExitCode : int {
    // The wizard came to its end: the run completed (or the package had
    // nothing to run) and the finish actions ran.
    kExitFinished = 0,
    // The user confirmed the cancel question, or the package itself stopped
    // the installation (a condition's CancelInstall(), a start-up library
    // action that asked to stop).
    kExitCancelled = 1,
    // A start check turned this machine or user away: system requirements,
    // administrator rights, installation mode or upgrade detection.
    kExitRefused = 2,
    // Setup could not do its work: package files missing or damaged, no
    // work folder, the payload could not be unpacked, the installation run
    // failed, or a page could not be shown.
    kExitFailed = 3,
    // The installation is complete, but the package asks for a restart that
    // a silent run never does itself: the deployment tool decides when.
    kExitRestartNeeded = 3010,
};

// The reason recorded for the way this process will end: the first reason
// other than kExitFinished wins. A run cut short without a recorded reason
// ends as kExitFailed.
void RecordExitReason(SetupExitCode code);
// A silent run that would have asked for a restart: it ends with
// kExitRestartNeeded unless another reason was recorded.
void RecordRestartNeeded();
int ExitCodeAtFinish();
// The reason recorded so far; kExitFinished when none is.
SetupExitCode RecordedExitReason();

// What became of a run cut short: its changes undone whole, or some left.
enum RollbackResult : int {
    kNoRollback = 0,
    kRollbackWhole = 1,
    kRollbackPartly = 2,
};
void RecordRollback(RollbackResult result);
RollbackResult RecordedRollback();

}  // namespace qx
