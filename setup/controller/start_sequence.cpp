// The wizard start sequence; each step announces itself to the trace monitor.
#include "setup/base/run_log.h"
#include "setup/controller/folder_rules.h"
#include "setup/controller/globals.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/trace.h"

namespace qx {

// A start check turned the machine or user away; its message has been shown
// (in a silent run, written to the run log).
void CMainFrame::Refuse() {
    // The quit code ends the message loop in Run, which returns it as the exit code.
    RunLog("decision: this machine or user is refused");
    RecordExitReason(kExitRefused);
    PostQuitMessage(kExitRefused);
}

// The three checks come before anything is read or extracted; a refusal returns at once, so
// nothing after it runs.
void CMainFrame::RunStartSequence() {
    Trace("1");
    if (OpenSplash()) m_bSplashShown = kFlagOn;
    Trace("2");
    if (!CheckRequirements()) {
        Refuse();
        return;
    }
    Trace("3");
    if (!CheckRights()) {
        Refuse();
        return;
    }
    Trace("4");
    ReadConditions();
    Trace("5");
    if (!CheckInstallMode()) {
        Refuse();
        return;
    }
    if (!m_CommandLine.installDir.empty()) {
        // As if chosen on the destination page, which comes after the
        // installation mode's folder.
        m_InstallDir = WithTrailingBackslash(m_CommandLine.installDir);
        g_InstallDir = m_InstallDir;
        // This runs after CheckInstallMode, so the command-line folder replaces any folder the
        // installation mode set.
        RunLog("decision: installation folder from the command line: " + m_InstallDir);
    }
    RunLog("installation folder: " + m_InstallDir);
    Trace("6");
    ReadPageList();
    m_PageIndex = -1;
    Trace("a7");
    ReadFileActions();
    Trace("a8");
    ReadFeatures();
    ReadSetupTypeKeys();
    Trace("a9");
    ExtractPayload();
    Trace("a10");
    SetUpBackground();
    // Must follow SetUpBackground: showing the background frame can cover the splash on screen.
    RaiseSplash();
    Trace("a11");
    ReadBillboards();
    Trace("a12");
    // Variables are read after the installation folder is settled, so any of their paths that
    // names <InstallDir> expands to the final folder.
    ReadVariables();
    Trace("13");
    DecideMergeModules();
    Trace("14");
    RunLog(std::string("decision: ") + (SilentRun() ? "silent run, no page is shown" : "the pages are shown"));
    // With a splash up, the first page is not shown here; it waits until the splash has finished.
    if (!m_bSplashShown) ShowNextPage();
    Trace("15");
    if (m_bSplashShown && g_DiskImageMode == kFlagOn) {
        Trace("16");
        // Only in disk image mode does a timer check every second whether the splash has finished.
        SetTimer(Hwnd(), kTimerSplashWait, 1000, nullptr);
        Trace("17");
    }
}

// A zero-delay timer makes the close run from the message loop once the current handler has
// returned.
void CMainFrame::EndSilentRun() {
    m_bClosing = kFlagOn;
    SetTimer(Hwnd(), kTimerClose, 0, nullptr);
}

void CMainFrame::LogStartFacts() {
    // Without a run log, none of these texts is even built.
    if (!RunLogOpen()) return;
    RunLog("package: " + g_PackageFolder);
    RunLog("product: " + m_ProductName + ", version " + m_ProductVersion + ", publisher " + m_Publisher +
           ", code " + g_ProductCode);
    RunLog("machine: system " + m_OsName + ", Windows folder " + m_Folders.windows + ", system folder " +
           m_Folders.system + ", Program Files " + m_Folders.programFiles + ", temporary folder " + g_TempPath +
           ", user " + m_UserName);
    RunLog(std::string("decision: ") + (m_bAllUsers == kFlagOn ? "for all users" : "for this user only") +
           (g_PreviewMode == kFlagOn ? ", preview (nothing is installed)" : ""));
    // Tells a silent run asked for with /S apart from a package built silent.
    if (m_CommandLine.silent) RunLog("decision: silent run (/S)");
    else if (SilentRun()) RunLog("decision: silent run (the package is built silent)");
    RunLog("installation folder the package names: " + m_InstallDir);
}

}  // namespace qx
