// Reading the file list and walking it: which entries are copied, which are
// only recorded, and what every installed file gets afterwards.
#include <algorithm>
#include <vector>

#include "setup/base/file_system.h"
#include "setup/base/folders_made_early.h"
#include "setup/base/run_log.h"
#include "setup/base/table_limits.h"
#include "setup/base/text_replace.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/controller/feature_table.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/payload/progress_steps.h"

namespace qx {

namespace {

bool FolderThere(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Enough of a file to tell whether something wrote it.
struct FileStamp {
    bool exists = false;
    FILETIME written{};
    unsigned long long size = 0;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && size == o.size && CompareFileTime(&written, &o.written) == 0;
    }
};

FileStamp StampOf(const std::string& path) {
    FileStamp s;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return s;
    s.exists = true;
    s.written = data.ftLastWriteTime;
    s.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return s;
}

void ApplyAttributes(const std::string& path, const FileFlags& flags) {
    const DWORD current = GetFileAttributesA(path.c_str());
    if (current == INVALID_FILE_ATTRIBUTES) return;
    const DWORD wanted = WithFlagAttributes(current, flags);
    if (wanted != current) SetFileAttributesA(path.c_str(), wanted);
}

}  // namespace

bool ReadFileListBytes(const std::string& path, std::string& bytes, bool& tooLarge) {
    tooLarge = false;
    unique_file_handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return false;
    if (size.QuadPart > kMaxFileListBytes) {
        tooLarge = true;
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) ||
                           got != bytes.size()))
        return false;
    return true;
}

int CQXEngine::LoadFileData() {
    m_FileListProblem.clear();
    const std::string path = Value(kValueTempFolder) + Value(kValueWorkFolderName) + "\\data.inf";
    std::string bytes;
    bool tooLarge = false;
    if (!ReadFileListBytes(path, bytes, tooLarge)) {
        if (tooLarge) m_FileListProblem = "the file list is larger than the installer can read";
        return 0;
    }
    m_FileCount = 0;
    // The whole list is checked before any folder is made, so a list the
    // installer cannot hold installs nothing at all.
    FileList list = ParseFileList(bytes);
    m_Directories.Clear();
    if (list.status != FileListStatus::kOk ||
        !FillDirectoryTable(list.entries, m_Directories, &list.problem)) {
        m_FileListProblem = list.problem;
        m_Directories.Clear();
        Trace("file list refused: " + m_FileListProblem);
        return 0;
    }
    m_Files = std::move(list.entries);
    m_FileCount = static_cast<int>(m_Files.size());

    SetStatus(kStatusFolders);
    CreateFolderPath(m_InstallerFolder);
    // Parents made only for the product ("Maker" above "Maker\Product") are
    // logged too, after the folders of the list, so the removal can take them
    // once they are empty. The installation folder stays the first DIR line.
    // The folders the picker made for the product before the run count as
    // the run's own.
    std::vector<std::string> made;
    for (const std::string& early : FoldersMadeEarly())
        if (FolderThere(early)) made.push_back(early);
    CreateFolderPath(Value(kValueInstallDir), &made);
    WriteLog("TOTALFILE", std::to_string(m_FileCount));
    // A folder is logged only once it is there: a path that could not be
    // made (a name no folder can have, a drive that is not there) gives the
    // removal nothing to look for.
    if (FolderExists(Value(kValueInstallDir))) WriteLog("DIR", Value(kValueInstallDir));
    std::vector<std::string> logged{Value(kValueInstallDir)};
    // Only the folders of entries this installation takes: a feature not
    // chosen leaves no empty folder of its own behind.
    for (const std::string& folder : FoldersToMake(m_Files, ChoiceFacts())) {
        std::string expanded = folder;
        ReplaceAll(expanded, "Destination Computer\\", "");
        expanded = ExpandPath(expanded);
        CreateFolderPath(expanded, &made);
        if (!FolderExists(expanded)) {
            Trace("folder not made, not logged: " + expanded);
            continue;
        }
        WriteLog("DIR", expanded);
        logged.push_back(expanded);
    }
    for (const std::string& parent : made) {
        const auto same = [&parent](const std::string& f) {
            return SamePathText(WithoutTrailingBackslash(f), WithoutTrailingBackslash(parent));
        };
        if (std::none_of(logged.begin(), logged.end(), same)) {
            WriteLog("DIR", EndWithBackslash(parent));
            logged.push_back(parent);
        }
    }
    return 1;
}

std::string CQXEngine::DownloadDestination(const std::string& sourceLine, const std::string& folder) const {
    std::string destination = ExpandPath(folder + WebFileName(WebAddress(sourceLine)));
    ReplaceAll(destination, "Destination Computer\\", "");
    return destination;
}

EntryFacts CQXEngine::ChoiceFacts() const {
    EntryFacts facts;
    facts.osName = m_OsName;
    facts.minimal = g_MinimalSetup == kFlagOn;
    facts.minimalFeatureList = g_MinimalFeatureList;
    facts.featureState = [](const std::string& name) {
        const FeatureEntry* f = FindFeature(name);
        return f ? f->state : -1;
    };
    return facts;
}

CQXEngine::EntryStep CQXEngine::PrepareEntry(int index) {
    EntryStep step;
    step.index = index;
    const FileEntry& entry = m_Files[static_cast<std::size_t>(index)];
    step.web = IsWebSource(entry.sourceLine);
    // A web file lands where the download puts it, so that is the path
    // recorded and given its attributes; the list's file-name part of an
    // address would be no path at all.
    step.destination =
        step.web ? DownloadDestination(entry.sourceLine, entry.folder) : ExpandPath(DestinationText(entry));
    const std::string& destination = step.destination;

    EntryFacts facts;
    facts.destination = destination;
    facts.osName = m_OsName;
    facts.cancelled = g_CancelRequested != 0;
    facts.minimal = g_MinimalSetup == kFlagOn;
    facts.minimalFeatureList = g_MinimalFeatureList;
    facts.destinationExists = [&destination] { return FileExists(destination); };
    facts.featureState = [](const std::string& name) {
        const FeatureEntry* f = FindFeature(name);
        return f ? f->state : -1;
    };

    const EntryDecision decision = DecideEntryWithReason(entry, facts);
    step.action = decision.action;
    step.what = step.web ? WebAddress(entry.sourceLine) : entry.fileName;
    step.flags = DecodeFileFlags(entry.flags);
    if (step.action != EntryAction::kCopy)
        RunLog("file " + step.what + " -> " + destination + ": not copied, " +
               EntrySkipText(decision.why, entry, m_OsName));
    return step;
}

int CQXEngine::CopyEntry(const EntryStep& step, bool* written) {
    *written = false;
    const FileEntry& entry = m_Files[static_cast<std::size_t>(step.index)];
    const std::string& destination = step.destination;
    if (step.web) {
        // A file there that cannot be kept aside first is not
        // downloaded over; the run goes on without it.
        const bool keptAside = BackUpBeforeReplace(destination);
        const FileStamp before = StampOf(destination);
        const int result = keptAside ? DownloadFile(entry.sourceLine, entry.folder, step.flags.critical) : 1;
        // A download that did not come leaves a file there as it was.
        const FileStamp after = StampOf(destination);
        *written = keptAside && result == 1 && after.exists && !(after == before);
        RunLog("file " + step.what + " -> " + destination +
               (!keptAside ? ": not downloaded, the file there could not be kept aside first"
                : *written ? ": downloaded"
                : result   ? ": not downloaded, the file there stays"
                           : ": download cancelled"));
        return result;
    }
    std::string source = PayloadPath(m_SourceFolder, step.index, entry.fileName);
    if (step.flags.expandContent) source = ExpandFileContent(source);
    const int result = CopyOneFile(source, destination, step.flags.critical);
    *written = result == 1;
    return result;
}

void CQXEngine::FinishEntry(const EntryStep& step, bool written, bool attributesSet) {
    const std::string& destination = step.destination;
    // A file this run did not write is named apart, so neither the
    // removal nor a rollback ever takes it.
    switch (LogLineFor(step.flags, written, OwnedBefore(destination))) {
    case LoggedAs::kFile: WriteLog("FILE", destination); break;
    case LoggedAs::kKept: WriteLog("FILEKEPT", destination); break;
    case LoggedAs::kNothing:
        // Not the removal's to take, but this run put it there: a rollback takes it.
        if (written) NoteForRollback("FILE", destination);
        break;
    }
    if (step.flags.registerServer) RegisterServer(destination);
    if (!attributesSet) ApplyAttributes(destination, step.flags);
}

int CQXEngine::InstallEntry(int index) {
    const EntryStep step = PrepareEntry(index);
    if (step.action == EntryAction::kNext) return 1;
    if (step.action == EntryAction::kStop) return 0;
    bool written = false;
    if (step.action == EntryAction::kCopy && CopyEntry(step, &written) == 0) return 0;
    FinishEntry(step, written);
    return 1;
}

int CQXEngine::InstallFiles() {
    // The payload is still in its cabinet: the walk takes it from there.
    if (g_PayloadInPlace == kFlagOn) return InstallFilesInOnePass();
    // The bar's end is set by the run's end (FinishRun).
    ProgressSteps progress(static_cast<int>(m_Files.size()));
    for (int i = 0; i < static_cast<int>(m_Files.size()); ++i) {
        if (progress.Take(i)) SetProgressPosition(i);
        if (!InstallEntry(i)) return 0;
    }
    return 1;
}

}  // namespace qx
