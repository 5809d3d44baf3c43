// The uninstall log writer. The maintenance program reads the file line by
// line, so every line is complete when the call returns.
#include "setup/base/log_line.h"
#include "setup/base/run_log.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/qx_engine.h"

namespace qx {

void CQXEngine::WriteLog(const std::string& key, const std::string& value) {
    // A value with a line break would add a line of its own choosing, which
    // the removal would follow (a web variable's reply once named a FILE to
    // delete that way): such a change is left out of the log, and so never
    // undone, rather than logged wrongly.
    const std::string line = UninstallLogLine(key, value);
    if (line.empty()) {
        Trace("not logged, the value holds a control character: " + key);
        return;
    }
    // The installed size in the list of programs counts what was logged.
    if (key == "FILE") m_LoggedFiles.push_back(value);
    // Every change the maintenance program will undo is one the run made.
    RunLog("recorded for removal: " + key + "=" + value);
    // The run's own copy, for its rollback: every change made is in it even
    // when the file could not take the line.
    m_LogText += line;
    // Opened and closed for every line, with no sharing: a run that stops at
    // any point leaves a log that holds every change made up to there.
    unique_file_handle file(CreateFileA(m_LogPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    if (SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return;
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace qx
