// Libraries outside the system's known-DLL list are loaded only from the
// system folder. setup is often started from a downloads folder that anybody
// can write to, and Windows would otherwise look for such a library beside the
// program first, running a planted copy with the installer's rights.
#pragma once
#include <windows.h>

namespace qx {

// Restricts the process's library search to the system folder where the
// system offers that (SetDefaultDllDirectories); call first thing in WinMain.
void RestrictLibrarySearchToSystem();

// The named library (for example "cabinet.dll") loaded from the system folder,
// or null. A library is loaded once and kept for the life of the process.
HMODULE LoadSystemLibrary(const char* name);

// A function of a system library, or null when the library or the function
// is missing.
template <class Function>
Function SystemProc(const char* library, const char* name) {
    HMODULE module = LoadSystemLibrary(library);
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace qx
