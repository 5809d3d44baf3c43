/*
 * Helpers for tests of qxexec under Wine. They convert build paths, work with files and the
 * registry, run programs with a timeout, and read and write the pending-rename value. Install
 * builds an installation by hand: each Add step creates a real artefact and records an entry
 * through Log, and WriteLog later stores the collected entries as uninstall.log in
 * InstallerFolder. Begin must come before AddFile, since it creates the app and data folders.
 * AddOwnUninstaller must come before Register, which copies undo.exe only when it already exists.
 * Failed steps throw std::runtime_error through Require.
 */
#include "support/qxexec_bench.h"

#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

#include "setup/base/unique_handle.h"

namespace qxbench {

namespace {

std::string Plain(std::string s) { return qx::machine::WithoutTrailingBackslashes(std::move(s)); }
std::string Lower(std::string s) { return qx::machine::LowerCase(std::move(s)); }

void Require(bool ok, const std::string& what) {
    // Prefixes "bench: " so that a failing setup step stands apart from a failing assertion.
    if (!ok) throw std::runtime_error("bench: " + what);
}

void CopyOver(const std::string& from, const std::string& to) {
    // Clears the attributes first so that a read-only copy from an earlier run can be overwritten;
    // CopyFileA with FALSE replaces an existing target.
    SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    Require(CopyFileA(from.c_str(), to.c_str(), FALSE) != 0, "cannot copy " + from + " to " + to);
}

}  // namespace

std::string WinePath(const std::string& unixPath) {
    // Unix paths reach Windows programs through drive Z:, so /tmp/b becomes Z:\tmp\b.
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string BuildFile(const std::string& relative) {
    std::string r = relative;
    for (char& c : r)
        if (c == '/') c = '\\';
    return WinePath(QX_BINARY_DIR) + "\\" + r;
}

std::string ArtifactFolder(const std::string& sub) {
    const std::string folder = WinePath(QX_BINARY_DIR) + "\\artifacts\\" + sub;
    MakeFolders(folder);
    return folder + "\\";
}

std::string WindowsFolder() {
    char b[MAX_PATH];
    GetWindowsDirectoryA(b, MAX_PATH);
    return Plain(b);
}

std::string TempFolder() {
    char b[MAX_PATH];
    GetTempPathA(MAX_PATH, b);
    std::string t = b;
    if (t.back() != '\\') t += '\\';
    return t;
}

void WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // Throws when the file cannot be opened, while ReadText returns an empty string for a missing
    // file, the same as for an empty one.
    Require(f != nullptr, "cannot write " + path);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string ReadText(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char b[4096];
    std::size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) text.append(b, n);
    std::fclose(f);
    return text;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void MakeFolders(const std::string& path) {
    // Expects a drive path such as Z:\a\b. The loop creates each ancestor from the root down, then
    // the full path, and ignores results, so folders that already exist are fine.
    for (std::size_t p = 3; p != std::string::npos; p = path.find('\\', p + 1))
        CreateDirectoryA(path.substr(0, p).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

void RemoveTree(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return;
    // Normal attributes first, so read-only files and folders can be deleted.
    SetFileAttributesA(path.c_str(), a & FILE_ATTRIBUTE_DIRECTORY ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    // Children are collected and the find handle closed before recursing, so no enumeration stays
    // open while entries are deleted.
    std::vector<std::string> children;
    WIN32_FIND_DATAA d;
    {
        unique_find_handle find(FindFirstFileA((path + "\\*").c_str(), &d));
        if (find) do {
                const std::string name = d.cFileName;
                if (name != "." && name != "..") children.push_back(path + "\\" + name);
            } while (FindNextFileA(find.get(), &d));
    }
    for (const auto& c : children) RemoveTree(c);
    RemoveDirectoryA(path.c_str());
}

void SetString(HKEY root, const std::string& key, const std::string& name, const std::string& data, DWORD type) {
    HKEY h = nullptr;
    Require(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) == ERROR_SUCCESS,
            "cannot create key " + key);
    // The size counts the terminating NUL, which string value types store.
    RegSetValueExA(h, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
    RegCloseKey(h);
}

bool ReadString(HKEY root, const std::string& key, const std::string& name, std::string* data) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return false;
    unique_hkey owned(h);
    char b[8192];
    // One byte is held back so that b[size] can always terminate the text, even when the stored
    // data has no NUL. A null data pointer makes the call a plain existence check.
    DWORD size = sizeof b - 1, type = 0;
    if (RegQueryValueExA(h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(b), &size) != ERROR_SUCCESS)
        return false;
    b[size] = 0;
    if (data) *data = b;
    return true;
}

bool KeyExists(HKEY root, const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

void DeleteTree(HKEY root, const std::string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    // Subkey names are gathered before any deletion, so the enumeration indices do not shift. The
    // children go first because RegDeleteKeyA cannot delete a key that still has subkeys.
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.push_back(name);
    }
    RegCloseKey(h);
    for (const auto& s : subkeys) DeleteTree(root, key + "\\" + s);
    RegDeleteKeyA(root, key.c_str());
}

void DeleteValue(HKEY root, const std::string& key, const std::string& name) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS) return;
    RegDeleteValueA(h, name.c_str());
    RegCloseKey(h);
}

long RunAndWait(const std::string& program, const std::string& arguments, DWORD timeoutMs) {
    // The program is quoted as the first token so that paths with spaces parse.
    std::string line = "\"" + program + "\"";
    if (!arguments.empty()) line += " " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    CloseHandle(pi.hThread);
    unique_kernel_handle process(pi.hProcess);
    // On timeout the process is terminated and the call returns -1, the same value as a failed
    // start; otherwise the call returns the process's exit code.
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 99);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<long>(code);
}

std::vector<std::string> PendingDeletesRaw() {
    std::vector<std::string> list;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                      &h) != ERROR_SUCCESS)
        return list;
    unique_hkey owned(h);
    DWORD size = 0, type = 0;
    // The first query only learns the size; the second fills the buffer.
    if (RegQueryValueExA(h, "PendingFileRenameOperations", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return list;
    std::string data(size, '\0');
    if (RegQueryValueExA(h, "PendingFileRenameOperations", nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size) !=
        ERROR_SUCCESS)
        return list;
    data.resize(size);
    // Pairs of strings (from, to; an empty "to" deletes); an empty "from" ends the list.
    std::size_t start = 0;
    auto next = [&](std::string* out) {
        const std::size_t end = data.find('\0', start);
        if (end == std::string::npos) return false;
        *out = data.substr(start, end - start);
        start = end + 1;
        return true;
    };
    std::string from, to;
    // Example: "A\0\0\0" yields from "A" and to "", then the empty third string ends the list,
    // giving {"A", ""}.
    while (next(&from) && !from.empty() && next(&to)) {
        list.push_back(from);
        list.push_back(to);
    }
    return list;
}

std::vector<std::string> PendingDeletes() {
    std::vector<std::string> deletes;
    const auto raw = PendingDeletesRaw();
    // Keeps the sources whose target is empty, so {"A", "", "B", "C"} gives {"A"}.
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
        if (raw[i + 1].empty()) deletes.push_back(raw[i]);
    return deletes;
}

void SetPendingDeletes(const std::vector<std::string>& raw) {
    const std::string key = "System\\CurrentControlSet\\Control\\Session Manager";
    // An empty list removes the value instead of writing an empty one.
    if (raw.empty()) {
        DeleteValue(HKEY_LOCAL_MACHINE, key, "PendingFileRenameOperations");
        return;
    }
    std::string data;
    // Each string gets its NUL, plus one final NUL, so {"A", ""} becomes "A\0\0\0", which
    // PendingDeletesRaw reads back unchanged.
    for (const auto& s : raw) data += s + '\0';
    data += '\0';
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS) return;
    RegSetValueExA(h, "PendingFileRenameOperations", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                   static_cast<DWORD>(data.size()));
    RegCloseKey(h);
}

std::string InstalledQxexec() {
    const std::string target = WindowsFolder() + "\\qxexec.exe";
    // Copies the freshly built program over any earlier copy on each call.
    CopyOver(BuildFile("qxexec/qxexec.exe"), target);
    return target;
}

// The hand-made installation ------------------------------------------------

Install::Install(const std::string& code, const std::string& name)
    : code_(code), name_(name), app_(ShellFolder(CSIDL_PROGRAM_FILES) + "\\" + name) {}

// The hand-made entries follow one layout: the log, undo.exe, the theme and the language file all
// live here, keyed by the product code.
std::string Install::InstallerFolder() const { return WindowsFolder() + "\\Installer\\" + code_; }
std::string Install::LogPath() const { return InstallerFolder() + "\\uninstall.log"; }
std::string Install::MenuFolder() const { return ShellFolder(CSIDL_COMMON_PROGRAMS) + "\\" + name_; }

void Install::WriteLog() const { WriteRawLog(log_); }

void Install::WriteRawLog(const std::string& bytes) const {
    MakeFolders(InstallerFolder());
    WriteText(LogPath(), bytes);
}

void Install::Register(const std::string& languageFile) const {
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code_;
    // These values go into the uninstall entry. The modify and remove commands name qxexec with
    // the product code.
    SetString(HKEY_LOCAL_MACHINE, key, "DisplayName", name_);
    SetString(HKEY_LOCAL_MACHINE, key, "DisplayVersion", "1.0");
    SetString(HKEY_LOCAL_MACHINE, key, "Publisher", "Qxexec Bench");
    SetString(HKEY_LOCAL_MACHINE, key, "LastInstallationPath", app_ + "\\");
    SetString(HKEY_LOCAL_MACHINE, key, "ModifyPath", "qxexec.exe /M " + code_);
    SetString(HKEY_LOCAL_MACHINE, key, "UninstallString", "qxexec.exe /R " + code_);
    // With a10 the registration also copies the own uninstall program into
    // the installation folder, unlogged, and names it in the entry.
    if (Exists(InstallerFolder() + "\\undo.exe")) {
        CopyOver(InstallerFolder() + "\\undo.exe", app_ + "\\undo.exe");
        SetString(HKEY_LOCAL_MACHINE, key, "UninstallExecute", app_ + "\\undo.exe");
    }
    MakeFolders(InstallerFolder() + "\\theme");
    WriteText(InstallerFolder() + "\\theme\\welcome.lcd", "[INFO]\r\nTOTAL=0\r\n");
    // A minimal language text stands in when the test passes none.
    WriteText(InstallerFolder() + "\\language.lan",
              languageFile.empty() ? std::string("[InstallWelcome]\r\n0=Cancel\r\n") : languageFile);
}

void Install::Begin() {
    // Creates the app and data folders that AddFile writes into.
    MakeFolders(app_ + "\\data");
    Log("TOTALFILE", "4");
    Log("DIR", app_ + "\\");
    Log("DIR", app_);
    Log("DIR", app_ + "\\data");
}

void Install::AddFile(const std::string& relative, const std::string& content) {
    WriteText(app_ + "\\" + relative, content);
    Log("FILE", app_ + "\\" + relative);
}

void Install::AddFont(const std::string& fileName) {
    const std::string fonts = ShellFolder(CSIDL_FONTS);
    MakeFolders(fonts);
    const std::string target = fonts + "\\" + fileName;
    // Uses a real font file when one is available and otherwise writes a placeholder, so that the
    // file, its registry value and the log entry exist either way.
    if (!CopyFileA(WinePath("/usr/share/wine/fonts/courier.ttf").c_str(), target.c_str(), FALSE))
        WriteText(target, "not really a font");
    AddFontResourceA(target.c_str());
    SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", fileName, fileName);
    Log("FILE", target);
}

void Install::AddSelfRegisteringLibrary() {
    const std::string target = app_ + "\\qxtestlib.dll";
    CopyOver(BuildFile("tests/qxexec_test_library.dll"), target);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    // The registry check below is what proves that registration happened, since the exit code is
    // not read.
    RunAndWait(std::string(system) + "\\regsvr32.exe", "/s \"" + target + "\"");
    Require(KeyExists(HKEY_CURRENT_USER, "Software\\QxexecTestLibrary"), "the test library did not register");
    Log("FILE", target);
}

void Install::AddShortcuts() {
    const std::string menu = MenuFolder();
    MakeFolders(menu);
    Log("DIR", menu + "\\");
    // COM must be initialised before CoCreateInstance can create the shell link object.
    CoInitialize(nullptr);
    auto link = [&](const std::string& file) {
        IShellLinkA* shell = nullptr;
        Require(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&shell))),
                "no shell link object");
        shell->SetPath((app_ + "\\app.exe").c_str());
        shell->SetWorkingDirectory(app_.c_str());
        shell->SetDescription(name_.c_str());
        IPersistFile* persist = nullptr;
        shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
        // Without IPersistFile the save counts as failed, and Require then throws.
        const HRESULT saved = persist ? persist->Save(wide, TRUE) : E_FAIL;
        if (persist) persist->Release();
        shell->Release();
        Require(SUCCEEDED(saved) && Exists(file), "cannot save the link " + file);
        Log("SHORTCUT", file);
    };
    // The engine writes the web shortcut's path with a doubled backslash.
    const std::string url = menu + "\\\\" + name_ + " on the Web.url";
    WriteText(url, "[InternetShortcut]\r\nURL=http://www.example.com/\r\n");
    Log("SHORTCUT", url);
    link(menu + "\\" + name_ + ".lnk");
    link(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\" + name_ + ".lnk");
}

void Install::AddIniFile() {
    const std::string ini = app_ + "\\settings.ini";
    // The entry is logged before the file is written.
    Log("FILE", ini);
    WritePrivateProfileStringA("Options", "Folder", app_.c_str(), ini.c_str());
    // The all-null call flushes the profile cache, so the file exists on disk before the test goes
    // on.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
}

void Install::AddRegistry() {
    const std::string maker = "Software\\QxexecBenchMaker";
    SetString(HKEY_LOCAL_MACHINE, maker + "\\" + name_, "Path", app_);
    SetString(HKEY_LOCAL_MACHINE, maker + "\\" + name_, "Version", "1.0");
    // Logs the parent key and the child key along with both values; the HKCU Run value is logged
    // as a value only.
    Log("REGKEY", "HKEY_LOCAL_MACHINE\\" + maker);
    Log("REGKEY", "HKEY_LOCAL_MACHINE\\" + maker + "\\" + name_);
    Log("REGVAL", "HKEY_LOCAL_MACHINE\\" + maker + "\\" + name_ + "\\Path");
    Log("REGVAL", "HKEY_LOCAL_MACHINE\\" + maker + "\\" + name_ + "\\Version");
    SetString(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", name_, app_ + "\\app.exe");
    Log("REGVAL", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\" + name_);
}

void Install::AddAssociation() {
    // The extension is ".qx" plus the first four characters of the name in lower case, so "Alpha"
    // gives ".qxalph".
    const std::string type = name_ + ".Document", ext = ".qx" + Lower(name_.substr(0, 4));
    Log("REMKEY", "HKEY_CLASSES_ROOT\\" + type);
    SetString(HKEY_CLASSES_ROOT, ext, "", type);
    Log("REMKEY", "HKEY_CLASSES_ROOT\\" + ext);
    SetString(HKEY_CLASSES_ROOT, type, "", name_ + " document");
    SetString(HKEY_CLASSES_ROOT, type + "\\DefaultIcon", "", app_ + "\\doc.ico");
    SetString(HKEY_CLASSES_ROOT, type + "\\Shell\\Open\\Command", "", "\"" + app_ + "\\app.exe\" \"%1\"");
    WriteText(app_ + "\\doc.ico", "icon");
    Log("FILE", app_ + "\\doc.ico");
}

void Install::AddEnvironment(const std::string& appendTo) {
    SetString(HKEY_CURRENT_USER, "Environment", "QXBENCH_HOME", app_);
    Log("REGVAL", "HKEY_CURRENT_USER\\Environment\\QXBENCH_HOME");
    if (appendTo.empty()) return;
    std::string current;
    // A missing value leaves current empty, so the result then starts with ";", as in
    // ";<app>\bin".
    ReadString(HKEY_CURRENT_USER, "Environment", appendTo, &current);
    // The installation writes plain strings.
    SetString(HKEY_CURRENT_USER, "Environment", appendTo, current + ";" + app_ + "\\bin");
    Log("REGVAL", "HKEY_CURRENT_USER\\Environment\\" + appendTo);
}

void Install::AddService() {
    const std::string program = app_ + "\\qxsvc.exe";
    CopyOver(BuildFile("tests/qx_test_service.exe"), program);
    Log("FILE", program);
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    Require(manager != nullptr, "no service manager");
    SC_HANDLE service = CreateServiceA(manager, "QxexecTestService", "Qxexec test service", SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       ("\"" + program + "\" --linger").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    Require(service != nullptr, "cannot create the test service (" + std::to_string(GetLastError()) + ")");
    Require(StartServiceA(service, 0, nullptr) != 0, "cannot start the test service");
    SERVICE_STATUS status = {};
    // Polls up to 100 times at 100 ms, about 10 s, stopping early if the status query fails.
    for (int i = 0; i < 100 && QueryServiceStatus(service, &status) && status.dwCurrentState != SERVICE_RUNNING; ++i)
        Sleep(100);
    Require(status.dwCurrentState == SERVICE_RUNNING, "the test service does not run");
    CloseServiceHandle(service);
    CloseServiceHandle(manager);
    Log("NTSERVICE", "QxexecTestService");
}

void Install::AddOwnUninstaller(const std::string& arguments) {
    MakeFolders(InstallerFolder());
    CopyOver(BuildFile("tests/qxexec_test_uninstaller.exe"), InstallerFolder() + "\\undo.exe");
    // The second entry carries the arguments for undo.exe.
    Log("RUN3RD", "undo.exe");
    Log("RUN3RDCMD", arguments);
}

void Install::All(const std::string& appendTo) {
    // The steps run in this order because Begin makes the folders and AddOwnUninstaller places
    // undo.exe before any later Register.
    Begin();
    AddOwnUninstaller("/quiet \"" + name_ + "\"");
    AddFile("app.exe", "the program");
    AddFile("readme.txt", "read me");
    AddFile("data\\base.dat", "data");
    AddSelfRegisteringLibrary();
    AddFont("qxbench_" + Lower(name_.substr(0, 4)) + ".ttf");
    AddShortcuts();
    AddIniFile();
    AddRegistry();
    AddAssociation();
    AddEnvironment(appendTo);
    AddService();
}

}  // namespace qxbench
