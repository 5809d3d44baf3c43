// What a run keeps so that it can be undone, and the undo itself. The run
// notes the state before each change it makes of its own accord (a copy of a
// file it writes over, a registry value it overwrites, the folders and keys
// that were there); a run that fails or is cancelled hands its own log lines
// with those notes to the maintenance program's planner and runner. A run
// that ends well puts its log in place of the earlier one.
#include "setup/base/folders_made_early.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/registry_rules.h"

#include "qxexec/log_paths.h"
#include "qxexec/machine_win.h"
#include "qxexec/product_win.h"

namespace qx {

namespace {

bool RootOf(HKEY key, RegRoot* root) {
    if (key == HKEY_CLASSES_ROOT) *root = RegRoot::ClassesRoot;
    else if (key == HKEY_CURRENT_USER) *root = RegRoot::CurrentUser;
    else if (key == HKEY_LOCAL_MACHINE) *root = RegRoot::LocalMachine;
    else if (key == HKEY_USERS) *root = RegRoot::Users;
    else if (key == HKEY_CURRENT_CONFIG) *root = RegRoot::CurrentConfig;
    else return false;
    return true;
}

bool KeyExists(HKEY root, const std::string& key) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
    RegCloseKey(raw);
    return true;
}

bool FolderThere(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Backups go into folders of this many: under Wine every new name costs a
// read of its whole folder (names are matched without regard to case), so
// an upgrade of 2,000 files into one folder read it two million times over.
constexpr int kBackupsPerGroup = 100;

// A path as the run's sets compare it.
std::string Folded(const std::string& path) { return FoldCase(PlainFolder(path)); }

// A copy does not carry every attribute everywhere (Wine keeps hidden and
// system apart from the bytes), so the earlier ones are set again.
void CopyAttributes(const std::string& from, const std::string& to) {
    const DWORD a = GetFileAttributesA(from.c_str());
    if (a != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(to.c_str(), a);
}

// Puts earlier states back on this machine.
class MachineRestorer : public RollbackRestorer {
public:
    ActResult RestoreFile(const std::string& target, const std::string& backup) override {
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (CopyFileA(backup.c_str(), target.c_str(), FALSE)) {
            CopyAttributes(backup, target);
            return ActResult::Done;
        }
        return GetLastError() == ERROR_SHARING_VIOLATION ? ActResult::InUse : ActResult::Failed;
    }
    ActResult RestoreValue(const SavedValue& v) override {
        HKEY raw = nullptr;
        if (RegCreateKeyExA(RootKey(v.root), v.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                            nullptr, &raw, nullptr) != ERROR_SUCCESS)
            return ActResult::Failed;
        const LONG r = RegSetValueExA(raw, v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                                      static_cast<DWORD>(v.data.size()));
        RegCloseKey(raw);
        return r == ERROR_SUCCESS ? ActResult::Done : ActResult::Failed;
    }
};

}  // namespace

void CQXEngine::PrepareLog() {
    m_FinalLogPath = ExpandPath("<WindowsFolder>\\Installer\\<ProductCode>\\uninstall.log");
    // This run's log lies beside the earlier one until the run has ended well:
    // a run that does not leaves the earlier installation removable as it was.
    m_LogPath = ExpandPath("<WindowsFolder>\\Installer\\<ProductCode>\\uninstall.new");
    m_InstallerFolderIsNew = !FolderThere(WithoutTrailingBackslash(m_InstallerFolder));
    // One left by a run that never came to its end is no record of anything.
    CloseRunLog();
    SetFileAttributesA(m_LogPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(m_LogPath.c_str());
    m_LogText.clear();
    // What an earlier installation of the product logged as its own stays
    // its own when this run keeps the existing file.
    m_PreviousFiles.clear();
    const ProductInfo product = FindProduct(ExpandPath("<ProductCode>"));
    if (product.logExists) {
        const UninstallLog earlier = ReadUninstallLog(product);
        for (const LogLine& line : earlier.lines)
            if (line.key == LogKey::File) m_PreviousFiles.insert(Folded(line.value));
    }
    // Folders the picker made for this product before the run are the run's.
    for (const std::string& folder : FoldersMadeEarly()) m_MadeFolders.insert(Folded(folder));
    m_Registry.Watch(this);
}

bool CQXEngine::OwnedBefore(const std::string& path) const { return m_PreviousFiles.count(Folded(path)) > 0; }

void CQXEngine::NoteForRollback(const std::string& key, const std::string& value) {
    // As the log writer forms its lines: the texts end at a NUL.
    m_LogText += std::string(key.c_str()) + "=" + value.c_str() + "\r\n";
}

bool CQXEngine::BackUpBeforeReplace(const std::string& path) { return KeepAside(path, false, nullptr); }

bool CQXEngine::MoveAsideBeforeReplace(const std::string& path, bool* movedAway) {
    return KeepAside(path, true, movedAway);
}

bool CQXEngine::KeepAside(const std::string& path, bool mayMove, bool* movedAway) {
    if (movedAway) *movedAway = false;
    // The first touch tells: a file this run wrote itself has nothing to give back.
    if (!m_TouchedFiles.insert(Folded(path)).second) return true;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (m_BackupFolder.empty()) {
        // A folder of setup's own, made new: one that is there already could
        // be anybody's (or a link to somewhere else).
        // Beside the work folder, not in it: a run that fails removes its
        // work folder before it is undone.
        const std::string base = Value(kValueTempFolder) + g_WorkFolderName + "-backup";
        for (int i = 0; i < 100 && m_BackupFolder.empty(); ++i) {
            const std::string candidate = i == 0 ? base : base + std::to_string(i);
            if (CreateDirectoryA(candidate.c_str(), nullptr)) m_BackupFolder = candidate;
        }
        if (m_BackupFolder.empty()) {
            Trace("no backup folder: " + base);
            m_TouchedFiles.erase(Folded(path));
            return false;
        }
    }
    const int n = m_BackupCount + 1;
    // A group's folder is made with its first backup, new as the folder above.
    if ((n - 1) % kBackupsPerGroup == 0 && !CreateDirectoryA(BackupGroup(n).c_str(), nullptr)) {
        Trace("no backup folder: " + BackupGroup(n));
        m_TouchedFiles.erase(Folded(path));
        return false;
    }
    m_BackupCount = n;  // a number a failed backup took is not used again
    const std::string backup = BackupPath(n);
    // A file about to be replaced whole moves into the backup folder on the
    // same volume, which writes none of its bytes again (an upgrade replaces
    // every file); a link moves as the link. A file in use, or on another
    // volume, is copied as any other.
    if (mayMove && MoveFileExA(path.c_str(), backup.c_str(), 0)) {
        if (movedAway) *movedAway = true;
    } else if (CopyFileA(path.c_str(), backup.c_str(), TRUE)) {
        CopyAttributes(path, backup);
    } else {
        Trace("no backup of " + path);
        m_TouchedFiles.erase(Folded(path));
        return false;
    }
    m_Rollback.AddBackup(path, backup);
    return true;
}

std::string CQXEngine::BackupGroup(int n) const {
    return m_BackupFolder + "\\" + std::to_string((n - 1) / kBackupsPerGroup);
}

std::string CQXEngine::BackupPath(int n) const { return BackupGroup(n) + "\\" + std::to_string(n); }

bool CQXEngine::Untouched(const std::string& path) const { return m_TouchedFiles.count(Folded(path)) == 0; }

void CQXEngine::NoteMadeNew(const std::string& path) { m_TouchedFiles.insert(Folded(path)); }

bool CQXEngine::ClearForReplace(const std::string& path, bool* movedAway) {
    if (!MoveAsideBeforeReplace(path, movedAway)) return false;
    // A file moved away leaves nothing at the path to look at.
    if (*movedAway) return true;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
}

bool CQXEngine::PutBackMovedAside(const std::string& path) {
    const std::string* backup = m_Rollback.BackupOf(path);
    if (!backup) return false;
    // A copy, not the move back: the backup stays this run's record of the
    // file, as it is for a file that was copied aside, so a later line of
    // the run that names the file (a file of the earlier installation is
    // logged again) gives it back rather than removing it. What lies at the
    // path now is at most what the failed copy left.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (CopyFileA(backup->c_str(), path.c_str(), FALSE)) {
        CopyAttributes(*backup, path);
        return true;
    }
    // Nothing stored is lost: the backups' removal leaves this one alone.
    Trace("the file kept aside could not go back: " + path + " (it stays as " + *backup + ")");
    m_StrandedBackups.insert(*backup);
    return false;
}

void CQXEngine::NoteExistingFolders(const std::string& path) {
    const std::string plain = WithoutTrailingBackslash(path);
    for (std::size_t at = plain.find('\\', 3);; at = plain.find('\\', at + 1)) {
        const std::string level = at == std::string::npos ? plain : plain.substr(0, at);
        // Each level is looked at once a run: the folders of a list share
        // their upper levels, and each look is a trip to the file system.
        if (level.size() > 3 && m_LookedAtFolders.insert(Folded(level)).second && !m_MadeFolders.count(Folded(level)) &&
            FolderThere(level))
            m_Rollback.AddExistingFolder(level);
        if (at == std::string::npos) break;
    }
}

void CQXEngine::BeforeValueChange(HKEY rootKey, const std::string& key, const std::string& name) {
    RegRoot root;
    if (!RootOf(rootKey, &root) || m_Rollback.HasValue(root, key, name)) return;
    SavedValue v;
    v.root = root;
    v.key = key;
    v.name = name;
    DWORD type = 0;
    v.existed = m_Registry.ReadValue(rootKey, key, name, &type, &v.data);
    v.type = type;
    m_Rollback.AddValue(v);
}

void CQXEngine::BeforeKeyCreate(HKEY rootKey, const std::string& key) {
    RegRoot root;
    if (!RootOf(rootKey, &root)) return;
    for (const std::string& level : RegistryKeyLevels(key))
        if (KeyExists(rootKey, level)) m_Rollback.AddExistingKey(root, level);
}

bool CQXEngine::RollBack() {
    SetStatus(kStatusUndoing);
    m_Registry.Watch(nullptr);
    // The run's log is no record of anything once the run is undone; it goes
    // first, so the installer folder this run made can go with the rest.
    CloseRunLog();
    SetFileAttributesA(m_LogPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(m_LogPath.c_str());
    const UninstallLog log = ReadRunLines(m_LogText);
    ProductInfo product = FindProduct(ExpandPath("<ProductCode>"));
    PlanPlaces places = MachinePlaces(product);
    // Only this run's lines count, not what the entry of an earlier one says.
    places.knownInstallFolder = WithoutTrailingBackslash(Value(kValueInstallDir));
    places.productUninstallerCopy.clear();
    WinUndoMachine machine;
    MachineRestorer restorer;
    const UndoOutcome outcome = RunRollback(log, places, m_InstallerFolderIsNew, m_Rollback, machine, restorer);
    bool whole = true;
    for (const ItemResult& item : outcome.items) {
        if (item.outcome == Outcome::Left || item.outcome == Outcome::AtRestart) {
            whole = false;
            Trace("not undone: " + item.what);
        }
    }
    return whole;
}

void CQXEngine::CommitLog() {
    m_Registry.Watch(nullptr);
    CloseRunLog();
    if (!FileExists(m_LogPath)) return;
    SetFileAttributesA(m_FinalLogPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExA(m_LogPath.c_str(), m_FinalLogPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Trace("the run's log could not take the earlier one's place");
}

void CQXEngine::RemoveBackups() {
    if (m_BackupFolder.empty()) return;
    for (int i = 1; i <= m_BackupCount; ++i) {
        const std::string backup = BackupPath(i);
        // Nothing stored is lost: a file that could not go back stays.
        if (!m_StrandedBackups.count(backup) && !DeleteFileA(backup.c_str())) {
            SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(backup.c_str());
        }
        if (i % kBackupsPerGroup == 0 || i == m_BackupCount) RemoveDirectoryA(BackupGroup(i).c_str());
    }
    RemoveDirectoryA(m_BackupFolder.c_str());
    m_BackupFolder.clear();
}

}  // namespace qx
