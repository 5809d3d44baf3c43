// A self-registering library for the engine's registration step: its
// DllRegisterServer writes a marker file beside the library, which the test
// waits for, and DllUnregisterServer removes it.
#include <windows.h>

#include <string>

namespace {

HMODULE g_Module = nullptr;

std::string MarkerPath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(g_Module, path, MAX_PATH);
    return std::string(path) + ".registered";
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_Module = instance;
    return TRUE;
}

extern "C" HRESULT __stdcall DllRegisterServer() {
    HANDLE f = CreateFileA(MarkerPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return E_FAIL;
    const char text[] = "registered\r\n";
    DWORD written = 0;
    WriteFile(f, text, sizeof text - 1, &written, nullptr);
    CloseHandle(f);
    return S_OK;
}

extern "C" HRESULT __stdcall DllUnregisterServer() {
    DeleteFileA(MarkerPath().c_str());
    return S_OK;
}
