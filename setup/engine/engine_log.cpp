// The uninstall log writer. The maintenance program reads the file line by
// line, so every line is complete in the file when the call returns.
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
    // One handle for the run and one write per line, with nothing held
    // back on our side: a run that stops at any point leaves a log that holds
    // every change made up to there, and a reader that shares writing sees
    // every line written so far.
    if (m_LogFile && m_LogFilePath != m_LogPath) CloseRunLog();
    if (!m_LogFile) OpenRunLog();
    if (!m_LogFile) return;
    DWORD written = 0;
    WriteFile(m_LogFile.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void CQXEngine::OpenRunLog() {
    // Made new: the run deleted any earlier one when it began, so a file
    // found here now is not this run's. It goes (a link as a link) and the
    // log is made once more; a second failure leaves the line for the next
    // try. The installer folder may also not be there yet.
    for (int attempt = 0; attempt < 2 && !m_LogFile; ++attempt) {
        m_LogFile.reset(CreateFileA(m_LogPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (m_LogFile) {
            m_LogFilePath = m_LogPath;
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return;
        Trace("the run's log was there before its first line: " + m_LogPath);
        SetFileAttributesA(m_LogPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(m_LogPath.c_str());
    }
}

void CQXEngine::CloseRunLog() { m_LogFile.reset(); }

}  // namespace qx
