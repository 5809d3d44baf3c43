// The engine object: its snapshot and the operations every section shares.
#include "setup/engine/qx_engine.h"

#include "qxexec/log_paths.h"
#include "setup/base/run_log.h"

#include "setup/base/table_limits.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/feature_table.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/folder_creation.h"
#include "setup/pages/page_window.h"

namespace qx {

// Points at the engine constructed most recently.
std::atomic<CQXEngine*> g_pEngine{nullptr};

CQXEngine::CQXEngine() { g_pEngine = this; }

CQXEngine::~CQXEngine() {
    // Copies kept for an undo never outlive the run, however it ended.
    RemoveBackups();
    CQXEngine* self = this;
    // The pointer is cleared only if it still names this object, so an engine constructed later
    // stays registered.
    g_pEngine.compare_exchange_strong(self, nullptr);
}

void CQXEngine::SetValue(int index, const std::string& value) {
    // An index out of range is ignored without any report.
    if (index >= 0 && index < kEngineValueCount) m_Values[static_cast<std::size_t>(index)] = value;
}

const std::string& CQXEngine::Value(int index) const {
    // The static empty string keeps the returned reference valid when the index is out of range.
    static const std::string none;
    return index >= 0 && index < kEngineValueCount ? m_Values[static_cast<std::size_t>(index)] : none;
}

bool CQXEngine::AddVariable(const std::string& name, const std::string& second, const std::string& value) {
    // At kMaxVariables the variable is dropped and false is returned, so callers can report it.
    if (static_cast<int>(m_Variables.size()) >= kMaxVariables) return false;
    m_Variables.push_back(EngineVariable{name, second, value});
    return true;
}

bool CQXEngine::AddCondition(const ConditionRecord& record) { return m_Conditions.Add(record); }

LiveInstallValues CQXEngine::LiveValues() const {
    // The product code and both installation folders are the controller's;
    // nobody changes them while a run is under way.
    return LiveInstallValues{g_ProductCode, g_InstallDir, g_DefaultInstallDir};
}

std::string CQXEngine::ExpandPath(const std::string& text) const {
    // Expansion draws on the engine's values and variables and on the controller's live values,
    // all in one call.
    return qx::ExpandPath(text, m_Values, m_Variables, LiveValues());
}

void CQXEngine::SetStatus(const ProgressText& text) {
    // Also to the monitor, so a run's phases can be followed from outside.
    Trace(text.english);
    // Without a progress page, the status only reaches the trace.
    if (m_pProgressPage) m_pProgressPage->SetProgressLanguageText("SetupProgress", text.key, text.english, 0);
}

void CQXEngine::SetProgressRange(int count) {
    if (m_pProgressPage) m_pProgressPage->SetProgressRange(count);
}

void CQXEngine::SetProgressPosition(int index) {
    if (m_pProgressPage) m_pProgressPage->SetProgressPosition(index);
}

bool CQXEngine::AddDirectory(const std::string& path) { return m_Directories.Add(path); }

bool CQXEngine::CreateFolderPath(const std::string& path, std::vector<std::string>* made) {
    // This runs before any folder is made, so it sees the path as it stood before this call.
    NoteExistingFolders(path);
    // This callback runs once for each folder. A folder made here is stored case-folded in
    // m_MadeFolders and appended to made when made is given. An existing folder maps to
    // kAlreadyExists rather than to a failure.
    return CreateFolderPathWith(path, [this, made](const std::string& folder) {
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            m_MadeFolders.insert(FoldCase(PlainFolder(folder)));
            if (made) made->push_back(folder);
            return FolderCreateResult::kCreated;
        }
        switch (GetLastError()) {
        case ERROR_ALREADY_EXISTS: return FolderCreateResult::kAlreadyExists;
        case ERROR_PATH_NOT_FOUND: return FolderCreateResult::kPathNotFound;
        default: return FolderCreateResult::kFailed;
        }
    });
}

void CQXEngine::ShowError(int number, const std::string& text) {
    // For example, number 2 gives "Error Number: 2", a line break, then "Message: " and the text.
    const std::string message = "Error Number: " + std::to_string(number) + "\r\nMessage: " + text;
    RunLog("failure: error " + std::to_string(number) + ": " + text);
    // A silent run only logs the failure and shows no box.
    if (SilentRun()) return;
    MessageBoxA(nullptr, message.c_str(), "", MB_OK);
}

void TraceChange(const std::string& text) {
    Trace(text);
    // The same text goes to the monitor trace and to the run log, prefixed "not done: ".
    RunLog("not done: " + text);
}

bool CQXEngine::EvaluateCondition(const std::string& name) const {
    return m_Conditions.CheckByName(name, [this](const std::string& text) { return ExpandPath(text); });
}

bool CQXEngine::FeaturePasses(const std::string& feature) const {
    return qx::FeaturePasses(feature, [](const std::string& name) {
        const FeatureEntry* f = FindFeature(name);
        // A feature that is not found is reported with state -1.
        return f ? f->state : -1;
    });
}

bool CQXEngine::FileExists(const std::string& path) {
    // FindFirstFileA also matches folders and wildcard patterns, so any match counts as existing.
    WIN32_FIND_DATAA found;
    unique_find_handle find(FindFirstFileA(path.c_str(), &found));
    return static_cast<bool>(find);
}

}  // namespace qx
