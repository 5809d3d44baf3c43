// CQXEngine: one installation run. The controller fills its snapshot (thirty
// values, the script variables, the conditions and the Progress page) before
// the run starts; afterwards the snapshot is only read. The run entry starts
// the worker thread, which performs every phase through this object.
#pragma once
#include "setup/base/uninstall_log.h"
#include "setup/base/unique_handle.h"
#include "setup/controller/exit_codes.h"
#include "setup/engine/engine_values.h"
#include "setup/engine/expand_path.h"
#include "setup/engine/file_list.h"
#include "setup/probes/conditions.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

namespace qx {

namespace pages {
class CImageWindow;
}

class CQXEngine : public IUninstallLog {
public:
    // Registers itself as g_pEngine, through which the worker reaches it.
    CQXEngine();
    ~CQXEngine() override;
    CQXEngine(const CQXEngine&) = delete;
    CQXEngine& operator=(const CQXEngine&) = delete;

    // The snapshot, written by the controller before Run.
    void SetProgressPage(pages::CImageWindow* page) { m_pProgressPage = page; }
    void SetValue(int index, const std::string& value);
    // False when the table (kMaxVariables, kMaxConditions) is full.
    bool AddVariable(const std::string& name, const std::string& second, const std::string& value);
    bool AddCondition(const ConditionRecord& record);
    const std::string& Value(int index) const;

    // Run entry: prepares the paths, runs StartCopyNowTH and waits for it
    // while the user interface stays alive, then cleans up. Returns 1.
    int Run();
    // The worker's whole run, phase by phase. Returns 0 or 1 (unused).
    int Iniciar();

    // Shared operations of the sections ------------------------------------
    std::string ExpandPath(const std::string& text) const;
    // One "key=value" CR LF line appended to the uninstall log; errors ignored.
    void WriteLog(const std::string& key, const std::string& value) override;
    // The first progress text of the Progress page.
    void SetStatus(const std::string& text);
    void SetProgressRange(int count);
    void SetProgressPosition(int index);
    // False when the folder is new and the table is full.
    bool AddDirectory(const std::string& path);
    bool CreateFolderPath(const std::string& path);
    // "Error Number: %i\r\nMessage: %s" in a message box.
    void ShowError(int number, const std::string& text);
    // The condition of that name on the engine's copy of the table; no
    // actions run here.
    bool EvaluateCondition(const std::string& name) const;
    // The feature test of the file list, also used by other sections.
    bool FeaturePasses(const std::string& feature) const;
    static bool FileExists(const std::string& path);
    // Removes the work folder unless later steps need it.
    void RemoveTemporaryFiles();
    // Marks the run as cut short (g_RunFinished), so the Complete page says
    // the installation did not happen, with the reason setup ends with:
    // kExitFailed when something went wrong, kExitCancelled when the user
    // chose to stop.
    static void CutRunShort(SetupExitCode reason);

    // File installation ----------------------------------------------------
    int LoadFileData();
    int InstallFiles();
    int CopyOneFile(const std::string& source, const std::string& destination, bool critical);
    void RegisterServer(const std::string& path);
    void RegisterFont(const std::string& path);
    std::string ExpandFileContent(const std::string& path);
    // A file whose source line is a web address, into the entry's folder
    // (file_download.cpp); 0 when the user cancelled.
    int DownloadFile(const std::string& sourceLine, const std::string& destinationFolder);
    // Where DownloadFile puts that file: the entry's folder and the address's
    // last part, expanded, every "Destination Computer\" removed.
    std::string DownloadDestination(const std::string& sourceLine, const std::string& destinationFolder) const;

    // Phases whose work belongs to the system-changes sections. Each is one
    // function of system_changes_seams.cpp; see there.
    void WriteUninstallProgramEntries();
    void CreateShortcuts();
    void WriteIniFiles();
    void CreateRegistryKeys();
    void WriteRegistryValues();
    void RegisterFileAssociations();
    void SetEnvironmentVariables();
    void InstallServices();
    void RegisterUninstall();

    // The run's state, as the sections read it.
    std::string m_OsName;
    int m_FileCount = 0;
    std::string m_SourceFolder;
    std::string m_LogPath;
    std::string m_InstallerFolder;
    const std::vector<FileEntry>& Files() const { return m_Files; }
    const DirectoryTable& Directories() const { return m_Directories; }

    // Used by the cancel hook on the user-interface thread (cancel_stop.cpp).
    HANDLE WorkerHandle() const { return m_Worker.get(); }
    void FinishRun();

private:
    LiveInstallValues LiveValues() const;
    // Why the file list could not be read, for the error box; empty when it
    // is simply missing.
    std::string m_FileListProblem;

    pages::CImageWindow* m_pProgressPage = nullptr;
    EngineValues m_Values;
    std::vector<EngineVariable> m_Variables;
    ConditionTable m_Conditions;
    std::vector<FileEntry> m_Files;
    DirectoryTable m_Directories;
    unique_kernel_handle m_Worker;
    bool m_Finished = false;
};

extern std::atomic<CQXEngine*> g_pEngine;

// The worker thread; reaches the engine through g_pEngine. Returns 0.
unsigned __stdcall StartCopyNowTH(void*);

// The page's confirmed cancel during a run, on the user-interface thread:
// lets the worker stop at the next file (it polls g_CancelRequested), waits
// for it while serving only its synchronous messages, and cleans up the run,
// so the process can then end with no file half written and the work folder
// gone. Does nothing when no run is under way.
void StopInstallationForCancel();

}  // namespace qx
