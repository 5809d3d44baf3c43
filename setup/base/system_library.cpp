/*
 * Loads named libraries only from the system folder. Where kernel32 has AddDllDirectory it uses
 * the system-folder search flag, and elsewhere it uses a full system path. Each module that loads
 * is cached by name for the life of the process.
 */
#include "setup/base/system_library.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace qx {

namespace {

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

// Systems before Windows 7 with KB2533623 have neither the function nor the
// flag; there the full system path is the only safe way to name a library.
bool SystemHasSearchFlags() {
    // AddDllDirectory being present is taken as the sign that the search flag is accepted; the
    // check runs once.
    static const bool has = GetProcAddress(GetModuleHandleA("kernel32.dll"), "AddDllDirectory") != nullptr;
    return has;
}

HMODULE LoadFromSystemFolder(const char* name) {
    if (SystemHasSearchFlags()) return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    char folder[MAX_PATH];
    UINT n = GetSystemDirectoryA(folder, MAX_PATH);
    // A count of 0 means the call failed, and MAX_PATH or more means the folder did not fit, so no
    // library is loaded.
    if (n == 0 || n >= MAX_PATH) return nullptr;
    std::string path(folder, n);
    if (path.back() != '\\') path += '\\';
    path += name;
    // With a full path, this flag makes the library's own dependencies resolve from the system
    // folder as well.
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void RestrictLibrarySearchToSystem() {
    auto set = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    // Without the function the call is skipped, and the process's search order stays as it was.
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const char* name) {
    static std::mutex lock;
    static std::unordered_map<std::string, HMODULE> loaded;
    std::lock_guard<std::mutex> guard(lock);
    // The lock covers lookup, load and insert, so two threads asking at once load the library only
    // once; a failed load is not cached and is tried again on the next call.
    auto found = loaded.find(name);
    if (found != loaded.end()) return found->second;
    HMODULE module = LoadFromSystemFolder(name);
    if (module) loaded.emplace(name, module);
    return module;
}

}  // namespace qx
