#include "support/system_bench.h"

#include "setup/base/unique_handle.h"
#include "setup/controller/globals.h"

#include <objbase.h>
#include <shlobj.h>
#include <intshcut.h>

namespace enginetest {

namespace {

// The first call learns the needed length, NUL included because -1 is passed; the second converts.
// The resize drops the trailing NUL so size matches the text. A failed length query still leaves
// room for one NUL, giving an empty result.
std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// The object library on the calling thread for the life of one reader.
struct ComScope {
    // SUCCEEDED also covers S_FALSE, where the thread already had COM, and that call must be
    // balanced too; a failed call is not.
    ComScope() : ok(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope() {
        if (ok) CoUninitialize();
    }
    bool ok;
};

}  // namespace

void WriteScript(EngineBench& bench, const std::string& text) {
    const std::string path = bench.work + "setup.inf";
    WriteBytes(path, text);
    // A global, so every later engine call in the test reads this script until another call
    // replaces it.
    qx::g_ScriptPath = path;
}

ShellFolderBench UseTestShellFolders(EngineBench& bench) {
    ShellFolderBench f;
    f.root = FreshFolder("shell");
    // CreateDirectoryA makes one level and its result is ignored, so each parent is made before
    // its children below and a folder that already exists is reused.
    auto make = [&](const std::string& name) {
        const std::string path = f.root + name;
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    };
    f.startMenu = make("Start Menu");
    f.programs = make("Start Menu\\Programs");
    f.startup = make("Start Menu\\Programs\\Startup");
    f.appData = make("AppData");
    f.desktop = make("Desktop");
    f.favorites = make("Favorites");
    // Pointing the engine's values here makes the shortcuts the phases create land in these
    // folders instead of the user's real shell folders.
    bench.engine.SetValue(qx::kValuePrograms, f.programs);
    bench.engine.SetValue(qx::kValueStartup, f.startup);
    bench.engine.SetValue(qx::kValueAppData, f.appData);
    bench.engine.SetValue(qx::kValueDesktop, f.desktop);
    bench.engine.SetValue(qx::kValueFavorites, f.favorites);
    bench.engine.SetValue(qx::kValueStartMenu, f.startMenu);
    return f;
}

std::optional<RegistryData> ReadRegistry(HKEY root, const std::string& key, const std::string& name) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return std::nullopt;
    unique_hkey k(raw);
    DWORD type = 0, size = 0;
    // The first query passes no buffer, to learn type and size; for an empty value (size 0) the
    // second read is skipped and the bytes stay empty.
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    RegistryData data;
    data.type = type;
    data.bytes.assign(size, '\0');
    if (size && RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data.bytes[0]),
                                 &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Keeps exactly the size the second query reported.
    data.bytes.resize(size);
    return data;
}

bool RegistryKeyExists(HKEY root, const std::string& key) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
    RegCloseKey(raw);
    return true;
}

void DeleteRegistryTree(HKEY root, const std::string& key) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &raw) != ERROR_SUCCESS) return;
    // Always index 0: each pass deletes that subkey, so the next one moves up to index 0. The loop
    // ends when enumeration fails, normally once no subkey is left.
    for (;;) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(raw, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Children go first because RegDeleteKeyA removes only a key without subkeys; each level
        // opens its own handle by full path from the root.
        DeleteRegistryTree(root, key + "\\" + name);
    }
    RegCloseKey(raw);
    RegDeleteKeyA(root, key.c_str());
}

// c_str stops at the first NUL: the REG_SZ bytes "abc\0" give "abc", and a REG_MULTI_SZ gives only
// its first string.
std::string StringOf(const RegistryData& data) { return std::string(data.bytes.c_str()); }

DWORD DwordOf(const RegistryData& data) {
    DWORD v = 0;
    // Only a value of exactly four bytes is read; any other size, an empty or eight-byte value
    // included, yields 0.
    if (data.bytes.size() == sizeof v) memcpy(&v, data.bytes.data(), sizeof v);
    return v;
}

LinkFacts ReadShellLink(const std::string& linkFile) {
    LinkFacts facts;
    ComScope com;
    IShellLinkA* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&rawLink))))
        return facts;
    unique_com<IShellLinkA> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) return facts;
    unique_com<IPersistFile> file(rawFile);
    if (FAILED(file.get()->Load(Wide(linkFile).c_str(), STGM_READ))) return facts;
    // Set only once the file has parsed; when loaded stays false, every other field keeps its
    // default.
    facts.loaded = true;
    char text[1024];
    // SLGP_RAWPATH returns the path as stored, with no environment expansion. One buffer serves
    // every getter, and a failing getter leaves its field empty.
    if (SUCCEEDED(link.get()->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH))) facts.target = text;
    if (SUCCEEDED(link.get()->GetArguments(text, sizeof text))) facts.arguments = text;
    if (SUCCEEDED(link.get()->GetWorkingDirectory(text, sizeof text))) facts.workingFolder = text;
    if (SUCCEEDED(link.get()->GetDescription(text, sizeof text))) facts.description = text;
    int index = 0;
    if (SUCCEEDED(link.get()->GetIconLocation(text, sizeof text, &index))) {
        facts.iconFile = text;
        facts.iconIndex = index;
    }
    // Wine's link object saves the show command but does not load it back
    // (it answers 1 for every file), so it is read where the file format
    // keeps it: the header's 32-bit field at offset 0x3C.
    const std::string bytes = ReadBytes(linkFile);
    // Bytes 0x3C to 0x3F must exist, hence the 0x40 minimum. They are joined little-endian, so 03
    // 00 00 00 gives 3; a shorter or unreadable file leaves showCommand at 0.
    if (bytes.size() >= 0x40) {
        facts.showCommand = static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8 |
                            static_cast<unsigned char>(bytes[0x3E]) << 16 | static_cast<unsigned char>(bytes[0x3F]) << 24;
    }
    return facts;
}

std::string ReadInternetShortcut(const std::string& file) {
    ComScope com;
    IUniformResourceLocatorA* raw = nullptr;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                reinterpret_cast<void**>(&raw))))
        return "<no object>";
    unique_com<IUniformResourceLocatorA> shortcut(raw);
    IPersistFile* rawFile = nullptr;
    if (FAILED(shortcut.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile))))
        return "<no file interface>";
    unique_com<IPersistFile> persist(rawFile);
    if (FAILED(persist.get()->Load(Wide(file).c_str(), STGM_READ))) return "<not loaded>";
    char* url = nullptr;
    if (FAILED(shortcut.get()->GetURL(&url)) || !url) return "<no address>";
    std::string address = url;
    // GetURL gives the caller the string's memory, which is freed here after it has been copied.
    CoTaskMemFree(url);
    return address;
}

std::string ArtifactPath(const std::string& sub, const std::string& name) {
    // The build folder is a Unix path: prefixing Z: and turning slashes into backslashes gives its
    // Windows form. For example, "/b" with sub "s" and name "n.bmp" gives
    // "Z:\b\artifacts\s\n.bmp".
    std::string folder = "Z:" + std::string(QX_BINARY_DIR) + "/artifacts";
    for (char& c : folder)
        if (c == '/') c = '\\';
    // Only these two levels are made, one at a time, so the build folder itself must exist; errors
    // for folders that already exist are ignored.
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += "\\" + sub;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.compare(0, key.size() + 1, key + "=") == 0) out.push_back(line);
    return out;
}

}  // namespace enginetest
