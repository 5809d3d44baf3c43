#include "setup/base/run_log.h"

#include "setup/base/run_log_text.h"

#include <windows.h>

#include <atomic>

namespace qx {

namespace {

// Lines come from the user-interface thread and the engine's worker; the
// lock keeps each line whole. The handle is written once, before either
// thread logs, and stays open until the process ends: a log line must not
// be lost because the process ended in TerminateProcess.
CRITICAL_SECTION* LogLock() {
    static CRITICAL_SECTION lock;
    static const bool ready = (InitializeCriticalSection(&lock), true);
    (void)ready;
    return &lock;
}

std::atomic<HANDLE> g_Log{INVALID_HANDLE_VALUE};

std::string ToUtf8(const std::string& text) {
    if (text.empty()) return text;
    const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wide <= 0) return text;
    std::wstring w(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &w[0], wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return text;
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::string SystemErrorText(unsigned long error) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = text ? text : "System error.";
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == '\r' || result.back() == '\n' || result.back() == ' '))
        result.pop_back();
    return CleanLogValue(result) + " (" + std::to_string(error) + ")";
}

bool OpenRunLog(const std::string& path, std::string* reason) {
    // A file or a link of that name goes first, so the log is made anew and
    // never written through a link someone left there; a folder stays.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (reason) *reason = SystemErrorText(GetLastError());
        return false;
    }
    g_Log = file;
    return true;
}

bool RunLogOpen() { return g_Log.load() != INVALID_HANDLE_VALUE; }

void RunLog(const std::string& text) {
    if (g_Log.load() == INVALID_HANDLE_VALUE) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const LogTime t{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
    const std::string line = ToUtf8(FormatLogLine(t, text)) + "\r\n";
    EnterCriticalSection(LogLock());
    const HANDLE file = g_Log.load();
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE)
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    LeaveCriticalSection(LogLock());
}

// Nothing of the run comes after its end: the file is closed, whole, so a
// deployment tool can read or move it as soon as the exit line is there.
void RunLogExit(int exitCode) {
    RunLog("exit code " + std::to_string(exitCode));
    EnterCriticalSection(LogLock());
    const HANDLE file = g_Log.exchange(INVALID_HANDLE_VALUE);
    LeaveCriticalSection(LogLock());
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace qx
