// Files, folders and programs of the undo machine.
#include "qxexec/machine_win.h"

#include "qxexec/library_exports.h"
#include "qxexec/log_paths.h"
#include "setup/base/unique_handle.h"

namespace qx {

namespace {

constexpr DWORD kCleared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// Libraries larger than this are not looked into (no product library comes near).
constexpr DWORD kMaxLibraryBytes = 512u * 1024 * 1024;

bool IsInUseError(DWORD e) {
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_USER_MAPPED_FILE ||
           e == ERROR_BUSY;
}

// A running program's file refuses deletion with "access denied" although
// the user may delete it; opening it for deletion tells the two apart.
bool OpenableForDelete(const std::string& path) {
    unique_file_handle h(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return static_cast<bool>(h);
}

// Every folder from the drive down to the path, and the path itself, as they
// stand: true when one is a reparse point (a symbolic link or a junction;
// Wine shows a Unix symbolic link so). The installation makes none, and the
// installation folder may be one a user can write to.
bool LinkOnTheWay(const std::string& path) {
    for (std::size_t at = path.find('\\', 3);; at = path.find('\\', at + 1)) {
        const std::string part = at == std::string::npos ? path : path.substr(0, at);
        const DWORD a = GetFileAttributesA(part.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
        if (at == std::string::npos) return false;
    }
}

using GetFinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
using SetFileInformationFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);

template <class Function>
Function Kernel32Proc(const char* name) {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

// The path with every short (8.3) name in its long form, as the system
// reports a path a handle reached; the path itself when that fails.
std::string LongPath(const std::string& path) {
    char buffer[32768];
    const DWORD n = GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
    return n == 0 || n >= sizeof buffer ? path : std::string(buffer, n);
}

// The path the open handle reached, without the "\\?\" the system puts in
// front; empty where the system cannot say (before Vista).
std::string ReachedPath(HANDLE h) {
    static const GetFinalPathFn finalPath = Kernel32Proc<GetFinalPathFn>("GetFinalPathNameByHandleA");
    if (!finalPath) return std::string();
    char buffer[32768];
    const DWORD n = finalPath(h, buffer, sizeof buffer, 0);
    if (n == 0 || n >= sizeof buffer) return std::string();
    std::string reached(buffer, n);
    if (reached.compare(0, 4, "\\\\?\\") == 0) reached.erase(0, 4);
    if (reached.compare(0, 4, "UNC\\") == 0) reached = "\\" + reached.substr(3);
    return reached;
}

// Opens the path itself, never what a link at it leads to, for deletion.
// Linked when the object is a link or is not reached at the logged path.
ActResult OpenAsLogged(const std::string& path, unique_file_handle* out) {
    if (LinkOnTheWay(path)) return ActResult::Linked;
    unique_file_handle h(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return ActResult::Failed;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return ActResult::Linked;
    const std::string reached = ReachedPath(h.get());
    if (!reached.empty() && !SamePath(reached, path) && !SamePath(reached, LongPath(path))) return ActResult::Linked;
    *out = std::move(h);
    return ActResult::Done;
}

const SetFileInformationFn& SetInformation() {
    static const SetFileInformationFn f = Kernel32Proc<SetFileInformationFn>("SetFileInformationByHandle");
    return f;
}

}  // namespace

ActResult WinUndoMachine::Fail(DWORD error) {
    lastError_ = error;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ActResult::Missing;
    if (IsInUseError(error)) return ActResult::InUse;
    if (error == ERROR_ACCESS_DENIED) return ActResult::Denied;
    return ActResult::Failed;
}

PathKind WinUndoMachine::Kind(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if (LinkOnTheWay(path)) return PathKind::Link;
    return (a & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

ActResult WinUndoMachine::RemoveFile(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError());
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return ActResult::Linked;
    if (a & kCleared) SetFileAttributesA(path.c_str(), a & ~kCleared & ~FILE_ATTRIBUTE_DIRECTORY);
    const ActResult removed = RemoveAsLogged(path, false);
    if (removed == ActResult::Done) return removed;
    DWORD error = lastError_;
    if (removed == ActResult::Linked) {
        if (a & kCleared) SetFileAttributesA(path.c_str(), a);
        return removed;
    }
    // The file stays: as it was.
    if (a & kCleared) SetFileAttributesA(path.c_str(), a);
    if (error == ERROR_ACCESS_DENIED && OpenableForDelete(path)) error = ERROR_SHARING_VIOLATION;
    return Fail(error);
}

// The file or empty folder at the logged path, opened without following a
// link and deleted through that handle, so what goes is what was checked
// even if a link is put in place meanwhile. Where the system has no way to
// delete through a handle (before Vista) it goes by name, checked just
// before. Failed leaves the system's error in lastError_.
ActResult WinUndoMachine::RemoveAsLogged(const std::string& path, bool folder) {
    unique_file_handle h;
    const ActResult opened = OpenAsLogged(path, &h);
    if (opened != ActResult::Done) {
        lastError_ = GetLastError();
        return opened;
    }
    if (SetInformation()) {
        BOOLEAN remove = TRUE;
        constexpr int kFileDispositionInfo = 4;
        if (!SetInformation()(h.get(), kFileDispositionInfo, &remove, sizeof remove)) {
            lastError_ = GetLastError();
            return ActResult::Failed;
        }
        h.reset();
        return ActResult::Done;
    }
    h.reset();
    if (folder ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str())) return ActResult::Done;
    lastError_ = GetLastError();
    return ActResult::Failed;
}

bool WinUndoMachine::DeleteAtRestart(const std::string& path) {
    if (MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return true;
    lastError_ = GetLastError();
    return false;
}

std::vector<std::string> WinUndoMachine::FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    unique_find_handle find(FindFirstFileA((path + "\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find.get(), &data));
    return names;
}

ActResult WinUndoMachine::RemoveFolder(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError());
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return ActResult::Linked;
    if (a & kCleared) SetFileAttributesA(path.c_str(), a & ~kCleared);
    const ActResult removed = RemoveAsLogged(path, true);
    if (removed == ActResult::Done) return removed;
    const DWORD error = lastError_;
    if (removed == ActResult::Linked) {
        if (a & kCleared) SetFileAttributesA(path.c_str(), a);
        return removed;
    }
    if (a & kCleared) SetFileAttributesA(path.c_str(), a);
    return Fail(error);
}

// Only for the installer folder's copy of the theme. A linked folder inside
// is removed as a link, never followed.
ActResult WinUndoMachine::RemoveTree(const std::string& path) {
    ActResult result = ActResult::Done;
    WIN32_FIND_DATAA data;
    {
        unique_find_handle find(FindFirstFileA((path + "\\*").c_str(), &data));
        if (find) {
            do {
                const std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                const std::string child = path + "\\" + name;
                ActResult r;
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    r = RemoveTree(child);
                else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    r = RemoveFolder(child);
                else
                    r = RemoveFile(child);
                if (r != ActResult::Done && r != ActResult::Missing && result == ActResult::Done) result = r;
            } while (FindNextFileA(find.get(), &data));
        }
    }
    const ActResult own = RemoveFolder(path);
    return result == ActResult::Done ? own : result;
}

unsigned long WinUndoMachine::SharedCount(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    unique_hkey owned(key);
    DWORD type = 0, count = 0, size = sizeof count;
    if (RegQueryValueExA(key, path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof count)
        return 0;
    return count;
}

bool WinUndoMachine::ExportsUnregister(const std::string& path) {
    unique_file_handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file.get(), &high);
    if (size == INVALID_FILE_SIZE || high != 0 || size == 0 || size > kMaxLibraryBytes) return false;
    unique_kernel_handle mapping(CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return false;
    const void* view = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
    if (!view) return false;
    const bool exports = LibraryExports(static_cast<const unsigned char*>(view), size, "DllUnregisterServer");
    UnmapViewOfFile(view);
    return exports;
}

// As the installation registered the library, through regsvr32 in a process
// of its own, so a library that crashes takes only that process with it.
ProgramRun WinUndoMachine::Unregister(const std::string& path) {
    char system[MAX_PATH];
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return ProgramRun();
    const std::string program = std::string(system) + "\\regsvr32.exe";
    return Start(program, "\"" + program + "\" /u /s \"" + path + "\"", system, unregisterTimeout);
}

ProgramRun WinUndoMachine::RunProgram(const std::string& program, const std::string& arguments,
                                      const std::string& folder) {
    std::string line = "\"" + program + "\"";
    if (!arguments.empty()) line += " " + arguments;
    return Start(program, line, folder, uninstallerTimeout);
}

ProgramRun WinUndoMachine::Start(const std::string& program, const std::string& commandLine, const std::string& folder,
                                 DWORD timeout) {
    DWORD error = 0;
    const ProgramRun run = RunAndWait(program, commandLine, folder, timeout, &error);
    if (!run.started) lastError_ = error;
    return run;
}

ProgramRun RunAndWait(const std::string& program, const std::string& commandLine, const std::string& folder,
                      DWORD timeout, DWORD* error) {
    ProgramRun run;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string line = commandLine;
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        if (error) *error = GetLastError();
        return run;
    }
    unique_kernel_handle process(pi.hProcess);
    CloseHandle(pi.hThread);
    run.started = true;
    if (WaitForSingleObject(process.get(), timeout) != WAIT_OBJECT_0) return run;
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    run.finished = true;
    run.exitCode = code;
    return run;
}

}  // namespace qx
