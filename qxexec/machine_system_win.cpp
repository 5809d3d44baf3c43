// What the undo machine asks of Windows about its own files and fonts, and
// the notices to running programs at the end.
#include "qxexec/machine_win.h"

#include <shlobj.h>

#include <cstring>

#include "qxexec/log_paths.h"
#include "setup/base/system_library.h"
#include "setup/base/unique_handle.h"

namespace qx {

namespace {

// The installation registers fonts under the key of the NT family; Windows
// 9x keeps its list under CurrentVersion of Windows.
constexpr const char* kFontKeys[] = {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts"};

using SfcIsFileProtectedFn = BOOL(WINAPI*)(HANDLE, LPCWSTR);
using GetFileVersionInfoSizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using GetFileVersionInfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using VerQueryValueFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

bool ProtectedBySystem(const std::string& path) {
    auto isProtected = SystemProc<SfcIsFileProtectedFn>("sfc.dll", "SfcIsFileProtected");
    if (!isProtected) return false;
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], n);
    return isProtected(nullptr, wide.c_str()) != FALSE;
}

// The company a program file names in its version resource.
std::string CompanyOf(const std::string& path) {
    auto size = SystemProc<GetFileVersionInfoSizeFn>("version.dll", "GetFileVersionInfoSizeA");
    auto info = SystemProc<GetFileVersionInfoFn>("version.dll", "GetFileVersionInfoA");
    auto query = SystemProc<VerQueryValueFn>("version.dll", "VerQueryValueA");
    if (!size || !info || !query) return std::string();
    DWORD handle = 0;
    const DWORD bytes = size(path.c_str(), &handle);
    if (bytes == 0 || bytes > 1024 * 1024) return std::string();
    std::string block(bytes, '\0');
    if (!info(path.c_str(), 0, bytes, &block[0])) return std::string();
    WORD* translation = nullptr;
    UINT length = 0;
    if (!query(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length) ||
        length < 4)
        return std::string();
    char name[64];
    wsprintfA(name, "\\StringFileInfo\\%04x%04x\\CompanyName", translation[0], translation[1]);
    char* company = nullptr;
    if (!query(block.data(), name, reinterpret_cast<LPVOID*>(&company), &length) || !company) return std::string();
    return std::string(company, strnlen(company, length));
}

}  // namespace

// Files the system protects, and program files that name Microsoft as
// their maker, are Windows' whatever the log says: an installation that
// kept an existing system file (or shipped a runtime of Windows) logs it.
bool WinUndoMachine::BelongsToWindows(const std::string& path) {
    if (ProtectedBySystem(path)) return true;
    return FoldCase(CompanyOf(path)).find("microsoft") != std::string::npos;
}

std::vector<FontEntry> WinUndoMachine::FontEntriesFor(const std::string& fileName) {
    std::vector<FontEntry> found;
    for (const char* keyPath : kFontKeys) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) continue;
        unique_hkey owned(key);
        for (DWORD i = 0;; ++i) {
            char name[16384];
            BYTE data[2048];
            DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
            const LONG r = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize);
            if (r == ERROR_NO_MORE_ITEMS) break;
            if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
            data[dataSize] = 0;
            const std::string text(reinterpret_cast<char*>(data));
            if (SameText(FileNameOf(text), fileName)) found.push_back({name, text});
        }
        break;  // the first key that exists is the system's list
    }
    return found;
}

bool WinUndoMachine::DeleteFontEntry(const std::string& valueName) {
    for (const char* keyPath : kFontKeys) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) continue;
        unique_hkey owned(key);
        return RegDeleteValueA(key, valueName.c_str()) == ERROR_SUCCESS;
    }
    return false;
}

// The installation may have loaded the font more than once (each load
// counts); a few removals take it out of the font table.
void WinUndoMachine::UnloadFont(const std::string& path) {
    for (int i = 0; i < 8 && RemoveFontResourceA(path.c_str()); ++i) {
    }
}

void WinUndoMachine::FontsChanged() {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

void WinUndoMachine::EnvironmentChanged() {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

void WinUndoMachine::AssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace qx
