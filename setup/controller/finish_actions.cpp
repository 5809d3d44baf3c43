// What happens after Finish: finish-time actions, the launch options, the
// restart question, removal of the work folder and the orderly close.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/file_system.h"
#include "setup/controller/folder_rules.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/controller/process_launch.h"
#include "setup/controller/system_folders.h"
#include "setup/controller/work_folder.h"
#include "setup/controller/restart.h"
#include "setup/dialogs/trace.h"

#include <shellapi.h>

namespace qx {

namespace {

const char* kAfterFinish = "After Click Finish Button";

}  // namespace

void CMainFrame::RunFinishActions() {
    // Finish, Enter on the finishing page, the silent end of the run and Next
    // past the end of the list may all arrive here; the first one runs them
    // and starts the close, the others find them done.
    if (m_bFinishActionsRun) return;
    m_bFinishActionsRun = kFlagOn;
    if (m_ProductName == "Halvex") {
        std::string marker = WithTrailingBackslash(TempPathText()) + "firstrun.ini";
        if (FileExists(marker)) ShellOpen(g_InstallDir + "Zantoria.exe", std::string(), SW_SHOWNORMAL);
    }
    RunFileActionsFor(kAfterFinish);
    // The silent run starts every action, but those of the finish have just
    // run: each action runs at most once here.
    if (g_SilentMode == kSilentPageShown) RunEveryFileActionExcept(kAfterFinish);
    RunConditionsFor(kAfterFinish);

    m_CT10 = ExpandTokens(m_CT10);
    m_CT11 = ExpandTokens(m_CT11);
    if (m_bLaunchFile == kFlagOn && FileExists(m_CT10)) {
        // The product starts in its own folder, as from its shortcut.
        std::string folder = m_CT10.substr(0, m_CT10.rfind('\\') + 1);
        SetCurrentDirectoryA(folder.c_str());
        ShellOpen(m_CT10, m_CT11, SW_SHOWNORMAL);
    }
    if (m_bLaunchReadme == kFlagOn && FileExists(m_CT13)) ShellOpen(m_CT13, std::string(), SW_SHOWNORMAL);
    if (g_RunFinished != kFlagOn && m_bAskRestart == kFlagOn && SilentRun()) {
        // A silent run never restarts the computer: the deployment tool
        // learns from the exit code that a restart is needed.
        RunLog("decision: the package asks for a restart; it is left to the caller");
        RecordRestartNeeded();
    } else if (g_RunFinished != kFlagOn && m_bAskRestart == kFlagOn) {
        AskToRestart(Hwnd(),
                     ExpandTokens("You must restart your system for the configuration changes made to <ProductName> "
                                  "to take effect. Click Yes to restart now or No if you plan to restart later."),
                     SystemRestart());
    }
    Trace("z1");
    if (g_FileActionsPending == kFlagOn) {
        g_FileActionsPending = 0;
        RemoveWorkFolder();
    }
    Trace("z2");
    // The Complete page's last paint and the programs just started get a
    // moment before the frame goes; a silent run has neither to wait for.
    SetTimer(Hwnd(), kTimerClose, SilentRun() ? 1 : 400, nullptr);
}

void CMainFrame::RemoveWorkFolder() {
    if (g_FileActionsPending == kFlagOn || g_MergeModulesPending == kFlagOn) return;
    RemoveWorkFolderNow();
}

}  // namespace qx
