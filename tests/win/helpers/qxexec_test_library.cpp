// A self-registering library for the maintenance tests: registering writes
// HKEY_CURRENT_USER\Software\QxexecTestLibrary, unregistering deletes it, so
// a test sees whether the removal asked the library to undo itself.
#include <windows.h>

namespace {
constexpr const char* kKey = "Software\\QxexecTestLibrary";
}

extern "C" HRESULT __stdcall DllRegisterServer() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    const char value[] = "yes";
    RegSetValueExA(key, "Registered", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
    return S_OK;
}

extern "C" HRESULT __stdcall DllUnregisterServer() {
    const LONG r = RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
