/*
 * Defines the process-wide values and keeps the exit reason, restart flag and rollback result
 * private to this file, reachable only through the record and read functions.
 */
#include "setup/controller/globals.h"

#include "setup/controller/exit_codes.h"
#include "setup/controller/silent_answers.h"

namespace qx {

std::string g_ScriptPath;
std::string g_DataScriptPath;
std::string g_WorkFolderName;
std::string g_WorkFolder;
std::string g_PackageFolder;
std::string g_TempPath;
std::string g_LanguageFile;
std::string g_ProductCode;
std::string g_InstallDir;
std::string g_DefaultInstallDir;
std::string g_MinimalFeatureList;

std::atomic<int> g_FeatureCount{0};
std::atomic<int> g_SplashFinished{0};
std::atomic<int> g_PayloadReady{0};
std::atomic<int> g_DiskImageMode{0};
std::atomic<int> g_SplitFilesMode{0};
std::atomic<int> g_PayloadInPlace{0};
std::atomic<int> g_SilentMode{0};
std::atomic<int> g_PreviewMode{0};
// Starts at -1, neither 0 nor kFlagOn, so RunCutShort and ExitCodeAtFinish see no cut-short run
// until SetRunFinished.
std::atomic<int> g_RunFinished{-1};
std::atomic<int> g_CancelRequested{0};
std::atomic<int> g_MergeModulesPending{0};
std::atomic<int> g_FileActionsPending{0};
std::atomic<int> g_UseDefaultFolder{0};
std::atomic<int> g_MinimalSetup{0};

std::atomic<HWND> g_MainWindow{nullptr};

namespace {
std::atomic<int> g_ExitReason{kExitFinished};
std::atomic<int> g_RestartNeeded{0};
std::atomic<int> g_Rollback{kNoRollback};
}

bool SilentRun() { return g_SilentMode.load() != 0; }

void RecordRestartNeeded() { g_RestartNeeded = 1; }

SetupExitCode RecordedExitReason() { return static_cast<SetupExitCode>(g_ExitReason.load()); }

void RecordRollback(RollbackResult result) { g_Rollback = result; }

RollbackResult RecordedRollback() { return static_cast<RollbackResult>(g_Rollback.load()); }

// Only the first reason other than kExitFinished is kept: after a cancel is recorded, a later
// failure changes nothing.
void RecordExitReason(SetupExitCode code) {
    int expected = kExitFinished;
    g_ExitReason.compare_exchange_strong(expected, code);
}

// Precedence: a recorded reason first, then a cut-short run as kExitFailed, then a needed restart,
// else kExitFinished.
int ExitCodeAtFinish() {
    const int reason = g_ExitReason.load();
    if (reason != kExitFinished) return reason;
    if (g_RunFinished == kFlagOn) return kExitFailed;
    return g_RestartNeeded ? kExitRestartNeeded : kExitFinished;
}

}  // namespace qx
