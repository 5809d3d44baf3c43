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
#include "setup/engine/file_rules.h"
#include "setup/engine/progress_texts.h"
#include "setup/engine/ini_rules.h"
#include "setup/engine/registro.h"
#include "setup/engine/shortcut_rules.h"
#include "setup/probes/conditions.h"
#include "qxexec/rollback.h"

#include <windows.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace qx {

namespace pages {
class CImageWindow;
}

// The whole file list, or false when it cannot be opened, read, or is larger
// than any file list may be (tooLarge then says so).
bool ReadFileListBytes(const std::string& path, std::string& bytes, bool& tooLarge);

class CQXEngine : public IUninstallLog, private IRegistryWatcher {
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
    void SetStatus(const ProgressText& text);
    void SetProgressRange(int count);
    void SetProgressPosition(int index);
    // False when the folder is new and the table is full.
    bool AddDirectory(const std::string& path);
    // Folders this call made itself are added to `made` (outermost first),
    // so the run can log the parents that exist only for the product.
    bool CreateFolderPath(const std::string& path, std::vector<std::string>* made = nullptr);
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
    // The file walk: in one pass from the cabinet when the start step found
    // its entries in list order (one_pass_walk.cpp), else over the payload
    // unpacked in the work folder. 0 when the run stops.
    int InstallFiles();
    int InstallFilesInOnePass();
    // One entry of the walk, decided before the machine is touched.
    struct EntryStep {
        int index = 0;
        bool web = false;
        std::string destination;  // expanded
        std::string what;         // the source as the run log names it
        EntryAction action = EntryAction::kNext;
        FileFlags flags;
    };
    // The decision for entry `index`; an entry not copied is logged as such.
    EntryStep PrepareEntry(int index);
    // A kCopy entry from the work folder (or its download), with the
    // Retry / Ignore / Cancel box: as CopyOneFile. *written: the file is
    // this run's now.
    int CopyEntry(const EntryStep& step, bool* written);
    // What every entry the walk keeps gets: its log line, registration and
    // attributes (unless the walk has given them already).
    void FinishEntry(const EntryStep& step, bool written, bool attributesSet = false);
    // The three above for one entry; 0 when the run stops.
    int InstallEntry(int index);
    // What decides whether an entry belongs to this installation.
    EntryFacts ChoiceFacts() const;
    // 1 copied, 2 not copied but the run goes on (Ignore), 0 the run stops.
    int CopyOneFile(const std::string& source, const std::string& destination, bool critical);
    // The answer to a file that could not be installed, from the Retry /
    // Ignore / Cancel box (only Cancel for a critical file) or, in a silent
    // run, the silent answer: kTryAgain, else as CopyOneFile. `what` names
    // the source in the run log.
    static constexpr int kTryAgain = -1;
    int AnswerFailedFile(const std::string& what, const std::string& destination, const std::string& why,
                         bool critical);
    void RegisterServer(const std::string& path);
    void RegisterFont(const std::string& path);
    std::string ExpandFileContent(const std::string& path);
    // A file whose source line is a web address, into the entry's folder
    // (file_download.cpp); 0 when the run stops (a cancel, or the answer to
    // a file the checks refused), else 1.
    int DownloadFile(const std::string& sourceLine, const std::string& destinationFolder, bool critical);
    // Where DownloadFile puts that file: the entry's folder and the address's
    // last part, expanded, every "Destination Computer\" removed.
    std::string DownloadDestination(const std::string& sourceLine, const std::string& destinationFolder) const;

    // The system-changes phases, in the order Iniciar calls them. Each logs
    // a change only once it has been made.
    // RUN3RD, RUN3RDCMD and REMOVEALL (uninstall_program.cpp); also in preview.
    void WriteUninstallProgramEntries();
    // FOLDERQX and the default folder's window (shortcuts.cpp).
    void CreateShortcuts();
    // INIINFO, INIDATA (ini_files.cpp).
    void WriteIniFiles();
    // REGISTRYKEYS, REGISTRY (registry_sections.cpp).
    void CreateRegistryKeys();
    void WriteRegistryValues();
    // EXTQX (associations.cpp).
    void RegisterFileAssociations();
    // ENVIRQX (environment.cpp).
    void SetEnvironmentVariables();
    // NTSERVICE (services.cpp); also in preview. 0 when the user cancelled
    // the installation in the service question: the run stops there.
    int InstallServices();
    // The entry in the list of installed programs (uninstall_registration.cpp).
    void RegisterUninstall();
    void InstallCompanionTool(const std::string& tool, const std::string& folder);
    void PlaceMaintenanceProgram(const std::string& shipped, const std::string& destination);
    std::string InstallProductFile(const std::string& source);

    // Operations of those sections --------------------------------------------
    // One REGISTRY value into an existing key; true when written.
    bool WriteRegistryValue(const std::string& rootName, const std::string& keyPath, const std::string& valueName,
                            const std::string& data, const std::string& type);
    // Opens the key below HKEY_CLASSES_ROOT with full access and creates it
    // when that fails; true when it exists afterwards.
    bool CreateClassesRootKey(const std::string& key);
    // One FOLDERQX entry whose feature passed.
    void CreateOneShortcut(const ShortcutTexts& texts);
    // Shortcut folder names of item paths to real folders (shortcut_folders.cpp).
    std::string MapShortcutFolder(const std::string& text) const;
    // The folder that receives a shortcut, made level by level; the levels
    // below the shortcut folder are logged as DIR.
    std::string PrepareShortcutFolder(const std::string& itemPath);
    // Through the shell's link object, saved through its persistent-file
    // interface (shell_links.cpp); true when saved.
    bool CreateShellLink(const std::string& target, const std::string& linkFile, int showCommand,
                         const std::string& workingFolder, const std::string& iconFile, const std::string& arguments,
                         int iconIndex, const std::string& description);
    // Through the shell's Internet-shortcut object; true when saved.
    bool CreateInternetShortcut(const std::string& address, const std::string& file);
    // A product file named by a11 or a18: the expanded value when it holds a
    // path variable, otherwise the file of that name unpacked from the
    // payload. Empty when there is none.
    std::string ProductFileSource(const std::string& value) const;
    // A loose file of the payload by its name: in the work folder, else in
    // the source folder. Empty when neither holds it.
    std::string PayloadFileByName(const std::string& name) const;
    // The shell's copy of one file, creating missing folders; true when the
    // destination exists afterwards.
    static bool CopyFileThroughShell(const std::string& source, const std::string& destination);
    // Bytes of the files this run logged as FILE that exist now.
    unsigned long long LoggedFileBytes() const;
    const IniTable& IniFiles() const { return m_IniFiles; }
    // A path inside the installation folder in force.
    bool InInstallFolder(const std::string& path) const;

    // The run's state, as the sections read it.
    std::string m_OsName;
    int m_FileCount = 0;
    std::string m_SourceFolder;
    std::string m_LogPath;
    std::string m_InstallerFolder;
    const std::vector<FileEntry>& Files() const { return m_Files; }
    const DirectoryTable& Directories() const { return m_Directories; }

    // Rollback (run_rollback.cpp) ------------------------------------------
    // Before the run writes a file: when it is there already and this run did
    // not write it, a copy goes into setup's own backup folder. False when
    // that copy could not be made: the file must then not be replaced.
    bool BackUpBeforeReplace(const std::string& path) override;
    // The same for a file the caller replaces whole: it may move into the
    // backup folder instead of being copied (*movedAway then says so, and
    // the path is empty until the caller writes it).
    bool MoveAsideBeforeReplace(const std::string& path, bool* movedAway);
    // Puts back a copy of the file MoveAsideBeforeReplace just moved away,
    // when the new one could not be written; the backup stays for the
    // rollback. False when it could not go back (the backup is then kept
    // after the run, named in the trace).
    bool PutBackMovedAside(const std::string& path);
    // Before a file is written whole over `path`: the file there is kept
    // aside (MoveAsideBeforeReplace) and, when it stays in place, made
    // writable. False when it could not be kept aside: it must not be
    // written over.
    bool ClearForReplace(const std::string& path, bool* movedAway);
    // A path the run has neither written nor kept aside yet. A file made new
    // there (it was not there: nothing to keep aside) is noted with
    // NoteMadeNew, as the first keep-aside of a missing file would.
    bool Untouched(const std::string& path) const;
    void NoteMadeNew(const std::string& path);
    // The levels of a folder path that are there before the run makes it.
    void NoteExistingFolders(const std::string& path);
    // A run that failed or was cancelled: every change it made is undone by
    // the maintenance program's planner and runner on the run's own log
    // lines, replaced files and overwritten values coming back; the run's
    // log goes. True when everything was put back.
    bool RollBack();
    // A run that ended well: its log takes the place of the earlier one.
    void CommitLog();
    // Closes this run's log file (the next line opens it again).
    void CloseRunLog();
    void RemoveBackups();
    // A file an earlier installation of the product logged as its own.
    bool OwnedBefore(const std::string& path) const;
    // A change the removal is not to undo (flag 64) but a rollback is: a line
    // of the run's own copy only, not of the log file.
    void NoteForRollback(const std::string& key, const std::string& value);

    // Used by the cancel hook on the user-interface thread (cancel_stop.cpp).
    HANDLE WorkerHandle() const { return m_Worker.get(); }
    void FinishRun();

private:
    void BeforeValueChange(HKEY root, const std::string& key, const std::string& name) override;
    void BeforeKeyCreate(HKEY root, const std::string& key) override;
    // Reads the earlier installation's log (when there is one) and sets the
    // paths of this run's log.
    void PrepareLog();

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
    CRegistro m_Registry;
    IniTable m_IniFiles;
    // Every FILE path logged, in order, for the installed size.
    std::vector<std::string> m_LoggedFiles;
    // Shortcut folders logged as DIR so far (lower case).
    std::set<std::string> m_ShortcutFolders;

    // The log in place once the run ends well; m_LogPath is this run's own
    // beside it until then.
    std::string m_FinalLogPath;
    // This run's log, open from its first line until the run ends, and the
    // path it was opened by.
    unique_file_handle m_LogFile;
    std::string m_LogFilePath;
    void OpenRunLog();
    // Every line this run logged, as written, for its rollback.
    std::string m_LogText;
    // FILE paths of the earlier installation's log (folded).
    std::set<std::string> m_PreviousFiles;
    bool m_InstallerFolderIsNew = false;
    RollbackRecord m_Rollback;
    std::string m_BackupFolder;
    int m_BackupCount = 0;
    // Backups of files that could not go back to their place: never deleted.
    std::set<std::string> m_StrandedBackups;
    bool KeepAside(const std::string& path, bool mayMove, bool* movedAway);
    // Where backup n (from 1) lies, and the folder of its group.
    std::string BackupPath(int n) const;
    std::string BackupGroup(int n) const;
    // Files and folders this run wrote or made (folded): the first touch counts.
    std::set<std::string> m_TouchedFiles;
    std::set<std::string> m_MadeFolders;
    // Folders NoteExistingFolders has looked at (folded).
    std::set<std::string> m_LookedAtFolders;
};

extern std::atomic<CQXEngine*> g_pEngine;

// A change a section left out or could not make: to the monitor as a trace
// line, and to the run log, where a package author looks for why.
void TraceChange(const std::string& text);

// The worker thread; reaches the engine through g_pEngine. Returns 0.
unsigned __stdcall StartCopyNowTH(void*);

// The page's confirmed cancel during a run, on the user-interface thread:
// lets the worker stop at the next file (it polls g_CancelRequested), waits
// for it while serving only its synchronous messages, and cleans up the run,
// so the process can then end with no file half written and the work folder
// gone; the run's changes are undone by then. Does nothing when no run is
// under way; true when it stopped one.
bool StopInstallationForCancel();

}  // namespace qx
