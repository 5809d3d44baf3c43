/*
 * Reads back registry values, shell links, Internet shortcuts and services through Win32 and COM,
 * and removes keys, values and services after a test. The readers return an empty or marked result
 * rather than throwing, so a test can assert on what is missing. Registry and COM objects are held
 * by unique_hkey and unique_com where these are used, and a Com guard keeps COM initialised for
 * the whole of each link or URL read.
 */
#include "support/system_readback.h"

#include "setup/base/unique_handle.h"

#include <objbase.h>
#include <shlobj.h>
#include <intshcut.h>

#include <cstring>
#include <vector>

namespace qx::e2e {

namespace {

// Converts with the ANSI code page. The buffer has one wide character per byte plus the
// terminator. n counts the terminator, so n-1 characters are kept, and a failed conversion (0)
// gives an empty string.
std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    return wide;
}

// COM is uninitialised only if initialising succeeded; S_FALSE, meaning the thread already had
// COM, counts as success and is balanced too.
struct Com {
    Com() : ok(SUCCEEDED(CoInitialize(nullptr))) {}
    ~Com() {
        if (ok) CoUninitialize();
    }
    bool ok;
};

// Both kinds of shell object load their file through IPersistFile, which is released when persist
// goes out of scope.
template <class I>
bool LoadInto(I* object, const std::string& file) {
    IPersistFile* raw = nullptr;
    if (FAILED(object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&raw)))) return false;
    unique_com<IPersistFile> persist(raw);
    return SUCCEEDED(persist.get()->Load(Wide(file).c_str(), STGM_READ));
}

}  // namespace

// Only a value of exactly four bytes is copied; any other size, empty bytes included, reads as 0.
DWORD RegistryRead::Number() const {
    DWORD v = 0;
    if (bytes.size() == sizeof v) std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}

// Two queries: the first asks only for the type and size, and the second fills a buffer of that
// size. A value of size zero skips the second call and returns empty bytes. Resizing to the size
// the second call reports keeps the bytes exact.
std::optional<RegistryRead> ReadRegistryValue(HKEY root, const std::string& key, const std::string& name) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return std::nullopt;
    unique_hkey k(raw);
    RegistryRead read;
    DWORD size = 0;
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &read.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    read.bytes.assign(size, '\0');
    if (size && RegQueryValueExA(k.get(), name.c_str(), nullptr, &read.type, reinterpret_cast<BYTE*>(&read.bytes[0]),
                                 &size) != ERROR_SUCCESS)
        return std::nullopt;
    read.bytes.resize(size);
    return read;
}

bool RegistryKeyPresent(HKEY root, const std::string& key) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
    RegCloseKey(raw);
    return true;
}

void DeleteRegistryKeyTree(HKEY root, const std::string& key) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &raw) != ERROR_SUCCESS) return;
    // Index 0 is always enumerated, because each deletion moves the remaining subkeys down. The
    // loop ends when enumeration fails, for example when no subkey is left, and subkey names are
    // read into 256 bytes.
    for (;;) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(raw, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        DeleteRegistryKeyTree(root, key + "\\" + name);
    }
    RegCloseKey(raw);
    // The key is deleted through its root only after its own handle is closed and its subkeys are
    // gone.
    RegDeleteKeyA(root, key.c_str());
}

void DeleteRegistryValue(HKEY root, const std::string& key, const std::string& name) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &raw) != ERROR_SUCCESS) return;
    RegDeleteValueA(raw, name.c_str());
    RegCloseKey(raw);
}

// Each field is filled only when its getter succeeds. loaded tells a missing or unreadable file
// apart from a link whose fields are empty. SLGP_RAWPATH returns the target without expanding
// environment strings.
ShellLinkRead ReadLink(const std::string& file) {
    ShellLinkRead read;
    Com com;
    IShellLinkA* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&raw))))
        return read;
    unique_com<IShellLinkA> link(raw);
    if (!LoadInto(link.get(), file)) return read;
    read.loaded = true;
    char text[1024];
    if (SUCCEEDED(link.get()->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH))) read.target = text;
    if (SUCCEEDED(link.get()->GetArguments(text, sizeof text))) read.arguments = text;
    if (SUCCEEDED(link.get()->GetWorkingDirectory(text, sizeof text))) read.workingFolder = text;
    if (SUCCEEDED(link.get()->GetDescription(text, sizeof text))) read.description = text;
    if (SUCCEEDED(link.get()->GetIconLocation(text, sizeof text, &read.iconIndex))) read.iconFile = text;
    return read;
}

// Failures return markers in angle brackets, so comparing with an expected address fails and shows
// the reason. The object allocates the address, and it is freed with CoTaskMemFree.
std::string ReadUrl(const std::string& file) {
    Com com;
    IUniformResourceLocatorA* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                reinterpret_cast<void**>(&raw))))
        return "<no object>";
    unique_com<IUniformResourceLocatorA> shortcut(raw);
    if (!LoadInto(shortcut.get(), file)) return "<not loaded>";
    char* url = nullptr;
    if (FAILED(shortcut.get()->GetURL(&url)) || !url) return "<no address>";
    std::string address = url;
    CoTaskMemFree(url);
    return address;
}

// exists is set as soon as the service opens, even when its status or configuration cannot be
// read; state and startType then stay 0. The first configuration query only learns the size
// needed, and 16 spare bytes are added to the buffer.
ServiceRead ReadService(const std::string& name) {
    ServiceRead read;
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return read;
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG);
    if (service) {
        read.exists = true;
        SERVICE_STATUS status = {};
        if (QueryServiceStatus(service, &status)) read.state = status.dwCurrentState;
        DWORD needed = 0;
        QueryServiceConfigA(service, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed + 16);
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
        if (QueryServiceConfigA(service, config, static_cast<DWORD>(buffer.size()), &needed)) {
            read.startType = config->dwStartType;
            read.program = config->lpBinaryPathName ? config->lpBinaryPathName : "";
        }
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return read;
}

void RemoveService(const std::string& name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return;
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
    if (service) {
        SERVICE_STATUS status = {};
        // DeleteService only marks a running service for deletion, so the service is stopped
        // first. Status is then polled up to 150 times 100 ms, 15 seconds in all, until
        // SERVICE_STOPPED.
        if (ControlService(service, SERVICE_CONTROL_STOP, &status)) {
            for (int i = 0; i < 150 && QueryServiceStatus(service, &status) && status.dwCurrentState != SERVICE_STOPPED;
                 ++i)
                Sleep(100);
        }
        DeleteService(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
}

// Unknown folders give an empty string; FALSE means the folder is not created.
std::string ShellFolderPath(int csidl) {
    char path[MAX_PATH] = "";
    return SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) ? path : "";
}

}  // namespace qx::e2e
