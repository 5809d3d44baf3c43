/*
 * Runs a shell command on the Unix host from a Windows program under Wine. RunUnixCommand makes a
 * fresh temporary folder and writes the command into it as a script through the folder's host path
 * on the Z: drive. It then starts /bin/sh directly and polls for a status file that the shell
 * writes when the script ends. The output and exit code are read back through Z:, and the folder's
 * files are removed. UnixPathOf relies on an export that only Wine's kernel32 has, so outside Wine
 * it returns empty and RunUnixCommand returns -1.
 */
#include "support/unix_command.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace qx::testing {

namespace {

std::string ReadAll(const std::wstring& path) {
    std::string bytes;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return bytes;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

std::wstring HostPathAsWindows(const std::string& unixPath) {
    std::wstring out = L"Z:";
    // For example, "/tmp/x" becomes "Z:\tmp\x"; each byte is widened on its own.
    for (char c : unixPath) out += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return out;
}

}  // namespace

std::string UnixPathOf(const std::wstring& windowsPath) {
    using Fn = char*(CDECL*)(const wchar_t*);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return {};
    char* unixName = fn(windowsPath.c_str());
    if (!unixName) return {};
    std::string out = unixName;
    // The name is released with HeapFree on the process heap.
    HeapFree(GetProcessHeap(), 0, unixName);
    return out;
}

int RunUnixCommand(const std::string& command, std::string* output, unsigned long timeoutMs) {
    // Wine starts Unix programs without a process handle to wait on, so the
    // command reports its end through a status file.
    static std::atomic<int> counter{0};
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    std::wstring folder;
    // The process id plus a counter makes the name. If the folder already exists the next number
    // is tried, and any other error gives up with -1.
    for (;;) {
        folder = std::wstring(base) + L"qxunix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter);
        if (CreateDirectoryW(folder.c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return -1;
    }
    const std::string unixFolder = UnixPathOf(folder);
    if (unixFolder.empty()) return -1;
    const std::string status = unixFolder + "/status", script = unixFolder + "/run.sh";
    FILE* f = _wfopen(HostPathAsWindows(script).c_str(), L"wb");
    if (!f) return -1;
    std::fputs((command + "\n").c_str(), f);
    std::fclose(f);
    // The shell writes the status to a .tmp file and renames it, so the poll below never reads a
    // half-written exit code.
    std::string line = "/bin/sh -c \"/bin/sh '" + script + "' > '" + unixFolder + "/output' 2>&1; echo $? > '" +
                       status + ".tmp'; mv '" + status + ".tmp' '" + status + "'\"";
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    // For a Unix program Wine gives no process handle and leaves a stale
    // value in the thread handle: closing that would close whatever handle
    // of this process has the number then (a program the test started).
    if (pi.hProcess) {
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    int code = -1;
    const DWORD start = GetTickCount();
    // The unsigned subtraction keeps the timeout correct even when GetTickCount wraps around. An
    // empty or missing status file means the command is still running, so the loop checks again
    // every 100 ms.
    while (GetTickCount() - start < timeoutMs) {
        const std::string text = ReadAll(HostPathAsWindows(status));
        if (!text.empty()) {
            if (output) *output = ReadAll(HostPathAsWindows(unixFolder + "/output"));
            code = std::atoi(text.c_str());
            break;
        }
        Sleep(100);
    }
    // Cleanup runs on timeout as well, and code then stays -1.
    for (const wchar_t* name : {L"\\status", L"\\run.sh", L"\\output"}) DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());
    return code;
}

}  // namespace qx::testing
