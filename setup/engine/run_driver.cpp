// The run: the entry on the user-interface thread, the worker thread and its
// phases in their fixed order, and the removal of the work folder.
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/controller/work_folder.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/program_digest.h"
#include "setup/engine/qx_engine.h"
#include "setup/payload/compress.h"
#include "setup/payload/wait_pumping.h"
#include "setup/probes/os_version.h"

#include <objbase.h>
#include <process.h>

namespace qx {

int CQXEngine::Run() {
    m_SourceFolder = Value(kValueTempFolder) + g_WorkFolderName + "\\";
    if (g_DiskImageMode == kFlagOn) m_SourceFolder = Value(kValuePackageFolder) + "DiskImage1\\";
    if (g_SplitFilesMode == kFlagOn) m_SourceFolder = Value(kValuePackageFolder);
    m_InstallerFolder = ExpandPath("<WindowsFolder>\\Installer\\<ProductCode>\\");
    // Every run writes a fresh log of its own; the earlier one stays until
    // this run has ended well.
    PrepareLog();
    Trace("ATL BACK 1");
    m_Worker.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, StartCopyNowTH, nullptr, 0, nullptr)));
    Trace("ATL BACK 2");
    if (m_Worker) {
        WaitPumpingMessages(m_Worker.get());
    } else {
        // Without its thread nothing was installed, which must not read as
        // a finished run.
        Trace("the installation thread could not be started");
        CutRunShort(kExitFailed);
    }
    FinishRun();
    return 1;
}

void CQXEngine::FinishRun() {
    if (m_Finished) return;
    m_Finished = true;
    Trace("ATL BACK 3");
    SetProgressPosition(m_FileCount);
    Trace("ATL BACK 5");
    // A cancel confirmed while the run was still going counts even when the
    // run got to its end before it saw it.
    if (g_CancelRequested != 0 && g_RunFinished != kFlagOn) CutRunShort(kExitCancelled);
    if (g_RunFinished == kFlagOn) {
        // Whatever the run changed goes back to how it was.
        RecordRollback(RollBack() ? kRollbackWhole : kRollbackPartly);
    } else {
        CommitLog();
    }
    RemoveBackups();
    Trace("m1");
    if (g_PreviewMode != kFlagOn) RemoveTemporaryFiles();
    Trace("m2");
}

unsigned __stdcall StartCopyNowTH(void*) {
    Trace("StartCopyNowTH 1");
    if (CQXEngine* engine = g_pEngine) engine->Iniciar();
    Trace("StartCopyNowTH 11");
    Trace("StartCopyNowTH 2");
    return 0;
}

// Every way this returns early also marks the run as cut short, so the
// Complete page never reports an installation that did not happen.
int CQXEngine::Iniciar() {
    // For the uninstall entry at the end, worked out meanwhile.
    if (g_PreviewMode != kFlagOn) StartDigestOfThisProgram();
    if (FAILED(CoInitialize(nullptr))) {
        ShowError(0,
                  "Iniciar() - Quendrix Can't CO-INITIALIZE; Please restart your computer; If not work, you must "
                  "update your Windows!");
        CutRunShort(kExitFailed);
        return 0;
    }
    m_OsName = ShortSystemName(RunningOsVersion());
    SetStatus(kStatusLoading);
    if (!LoadFileData()) {
        ShowError(1, m_FileListProblem.empty() ? std::string("LoadFileData() - Error")
                                               : "LoadFileData() - Error\r\nThe file list cannot be used: " +
                                                     m_FileListProblem + ".");
        CutRunShort(kExitFailed);
        return 0;
    }
    WriteUninstallProgramEntries();
    SetProgressRange(m_FileCount);
    SetStatus(kStatusCopying);
    const bool preview = g_PreviewMode == kFlagOn;
    if (g_SplitFilesMode == kFlagOn) {
        // The extraction writes the payload in place; it does not look at
        // the preview flag.
        CCompress extractor;
        if (!extractor.UnCompress(m_pProgressPage, this)) {
            CutRunShort(g_CancelRequested != 0 ? kExitCancelled : kExitFailed);
            return 1;
        }
    } else if (!preview) {
        if (!InstallFiles()) {
            // The file walk stops on the copy box's Cancel (which has cut the
            // run short already) or on the page's confirmed cancel.
            CutRunShort(kExitCancelled);
            return 0;
        }
    }
    SetStatus(kStatusShortcuts);
    if (!preview) CreateShortcuts();
    SetStatus(kStatusSystem);
    if (!preview) {
        WriteIniFiles();
        CreateRegistryKeys();
        WriteRegistryValues();
        RegisterFileAssociations();
        SetEnvironmentVariables();
    }
    // Cancel in the service question ends the run like Cancel in the copy box.
    if (!InstallServices()) return 0;
    SetStatus(kStatusFinishing);
    if (!preview) RegisterUninstall();
    return 0;
}

void CQXEngine::RemoveTemporaryFiles() {
    if (g_FileActionsPending == kFlagOn) return;
    SetStatus(kStatusCleaning);
    if (g_MergeModulesPending == kFlagOn) return;
    Trace("1");
    const std::string work = ExpandPath("<TempFolder>\\" + g_WorkFolderName);
    Trace(work);
    // A process standing in the work folder moves to the folder that holds it.
    RemoveFolderTree(work, work.substr(0, work.find_last_of('\\')));
    Trace("DEL TREE OK!");
}

void CQXEngine::CutRunShort(SetupExitCode reason) {
    RecordExitReason(reason);
    g_RunFinished = kFlagOn;
}

}  // namespace qx
