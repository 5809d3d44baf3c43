// Merge modules: programs and the merge-module package that run after the
// engine, while the 3rdparty page shows; and the silent-mode rerun of every
// file action at the finish.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/file_system.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/feature_table.h"
#include "setup/controller/file_action_records.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/controller/merge_module_rules.h"
#include "setup/controller/process_launch.h"
#include "setup/dialogs/trace.h"
#include "setup/pages/page_window.h"
#include "setup/payload/wait_pumping.h"

namespace qx {

namespace {

// False when the installer could not start or did not end with 0.
bool RunDetachedAndWait(const std::string& commandLine) {
    std::string line = commandLine;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr,
                        nullptr, &si, &pi)) {
        RunLog("failure: merge module installer not started: " + commandLine + ": " + SystemErrorText(GetLastError()));
        return false;
    }
    CloseHandle(pi.hThread);
    // The pages, timers and billboards stay alive while the installer runs.
    WaitPumpingMessages(pi.hProcess);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    RunLog("merge module installer " + commandLine + " ended with " + std::to_string(code));
    return code == 0;
}

// A module that failed does not stop the others; a silent run, where nobody
// saw it, ends failed.
void ModuleFailed() {
    if (SilentRun()) RecordExitReason(kExitFailed);
}

}  // namespace

void CMainFrame::DecideMergeModules() {
    if (m_ProductName == "Halvex") return;
    if (LeadingNumber(ReadScript("MERGEMODULES", "TOTAL")) != 0) g_MergeModulesPending = kFlagOn;
}

bool CMainFrame::MergeFeaturePasses(std::string feature) const {
    return ModuleFeaturePasses(std::move(feature), [](const std::string& name) -> const int* {
        const FeatureEntry* f = FindFeature(name);
        return f ? &f->state : nullptr;
    });
}

// The module page shows while timer 2 installs the modules; a silent run
// shows no page, this one included.
void CMainFrame::ShowMergeModulePage() {
    OpenPage("3rdparty.lcd", -1, 50, g_SilentMode == kSilentPageShown ? SW_HIDE : SW_SHOWNORMAL);
    SetTimer(Hwnd(), kTimerMergeModules, 1000, nullptr);
}

void CMainFrame::InstallMergeModules() {
    const ProfileReader script(g_ScriptPath);
    const int n = MergeModuleCount(script);
    for (int k = 0; k < n; ++k) {
        // A condition of an earlier module may have cancelled the install.
        if (g_RunFinished == kFlagOn) break;
        const MergeModuleKeys module = ReadMergeModule(script, k);
        const bool maskPasses = !OsMaskBlocks(module.osMask, m_OsName);
        const bool featurePasses = MergeFeaturePasses(module.feature);
        if (maskPasses && featurePasses && CheckCondition(module.condition)) {
            const std::string program = ModuleProgram(module.program, g_PackageFolder);
            if (!program.empty()) {
                if (StartProgramAndWait(program, module.parameters)) {
                    RunLog("merge module program run: " + program);
                } else {
                    RunLog("failure: merge module program not started: " + program);
                    ModuleFailed();
                }
            }
        }
        if (g_RunFinished == kFlagOn || !CheckCondition(module.condition)) continue;
        const std::string msi = MergeModulePackage(g_PackageFolder, [](const std::string& p) { return FileExists(p); });
        if (msi.empty()) continue;
        const std::string command = ExpandTokens(MergeModuleCommand(msi));
        if (!maskPasses || !featurePasses) continue;
        // Lets a monitor see each installer run and the package it was given.
        Trace("msiexec " + command);
        if (!RunDetachedAndWait(command)) ModuleFailed();
    }
    g_MergeModulesPending = 0;
    Trace("w1");
    RemoveWorkFolder();
    Trace("w2");
    // Only the module page: a condition that cancelled the install has put
    // the Complete page up instead, and that one must stay.
    if (m_pCurrentPage && m_pCurrentPage->LayoutName() == "3rdparty.lcd") ClosePage(m_pCurrentPage);
    Trace("w3");
    // A silent run ends after the modules as it does without them.
    if (g_SilentMode == kSilentPageShown) RunFinishActions();
    ShowNextPage();
}

void CMainFrame::RunEveryFileActionExcept(const std::string& pageName) {
    for (int k = 0; k < m_FileActionCount; ++k)
        if (m_FileActions[static_cast<std::size_t>(k)].page != pageName) RunFileAction(k);
}

}  // namespace qx
