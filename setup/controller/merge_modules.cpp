// Merge modules: programs and the merge-module package that run after the
// engine, while the 3rdparty page shows; and the silent-mode rerun of every
// file action at the finish.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/file_system.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/command_line_rules.h"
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

// The installer of the system folder by its full path, with a quoted
// command line; the pages, timers and billboards stay alive while it runs.
// False when it could not start or did not end with 0.
bool RunInstallerAndWait(const std::string& program, const std::string& parameters) {
    if (!MayStartProgram(program, parameters)) {
        Trace("not started, no full path or a control character: " + program);
        RunLog("failure: merge module installer not started (no full path or a control character): " + program);
        return false;
    }
    std::string line = CommandLineFor(program, parameters);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, DETACHED_PROCESS | NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &si, &pi)) {
        RunLog("failure: merge module installer not started: " + line + ": " + SystemErrorText(GetLastError()));
        return false;
    }
    CloseHandle(pi.hThread);
    WaitPumpingMessages(pi.hProcess);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    RunLog("merge module installer " + line + " ended with " + std::to_string(code));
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
        const std::string installer = SystemProgram("msiexec.exe");
        const std::string parameters = MergeModuleParameters(msi);
        if (!maskPasses || !featurePasses) continue;
        // Lets a monitor see each installer run and the package it was given.
        Trace("msiexec " + installer + " " + parameters);
        if (!RunInstallerAndWait(installer, parameters)) ModuleFailed();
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
