/*
 * Gathers what maintenance knows about one product and the places its removal must respect.
 * FindProduct reads the uninstall entry under kUninstallKeyPath plus the product code, and derives
 * the log and language paths under the Windows folder's Installer\<code> folder. The other
 * functions all take the ProductInfo it returns. ReadUninstallLog loads that log in one read and
 * hands it to ParseUninstallLog. MachinePlaces builds the settings folders and the protected
 * folders for the plan. CheckModify and OpenRecordedSetup both route the setup program's facts
 * through DecideModify, and the second keeps the checked file open for its caller.
 */
#include "qxexec/product_win.h"

#include <windows.h>
#include <shlobj.h>

#include "qxexec/log_paths.h"
#include "setup/base/table_limits.h"
#include "setup/base/file_digest_win.h"
#include "setup/base/unique_handle.h"
#include "setup/controller/command_line_rules.h"
#include "setup/engine/uninstall_rules.h"

namespace qx {

namespace {

std::string ReadValue(HKEY key, const char* name, bool* isNumberOne = nullptr) {
    DWORD type = 0, size = 0;
    // Returns empty for a missing value, and also for any type other than a string or a DWORD.
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return "";
    // A DWORD sets the flag to v == 1 and always returns empty. A flag whose value is stored as a
    // string, or which is absent, keeps its default.
    if (type == REG_DWORD && isNumberOne) {
        DWORD v = 0;
        size = sizeof v;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS)
            *isNumberOne = v == 1;
        return "";
    }
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > 64 * 1024) return "";
    std::string data(size + 1, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size) != ERROR_SUCCESS)
        return "";
    // The stored terminator and any spare byte are dropped. For example, "C:\A" stored in 5 bytes
    // fills a 6-byte buffer and is cut to 4 characters.
    data.resize(strnlen(data.c_str(), data.size()));
    return data;
}

std::string Folder(UINT (WINAPI* get)(LPSTR, UINT)) {
    char buffer[MAX_PATH];
    const UINT n = get(buffer, MAX_PATH);
    // A result of 0 means failure, and a result of MAX_PATH or more is the size the folder would
    // need. Both give an empty string.
    return n == 0 || n >= MAX_PATH ? std::string() : PlainFolder(std::string(buffer, n));
}

std::string ShellFolder(int csidl) {
    char buffer[MAX_PATH] = {};
    // The FALSE argument means a folder that is absent is not created; it just yields an empty
    // string.
    if (!SHGetSpecialFolderPathA(nullptr, buffer, csidl, FALSE)) return std::string();
    return PlainFolder(buffer);
}

std::string MachineValue(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return std::string();
    unique_hkey owned(key);
    return PlainFolder(ReadValue(key, name));
}

void Add(std::vector<std::string>* list, const std::string& folder) {
    // Empty folders, and folders whose PathDepth is 0, are never added. The lists are not
    // deduplicated.
    if (!folder.empty() && PathDepth(folder) > 0) list->push_back(PlainFolder(folder));
}

}  // namespace

ProductInfo FindProduct(const std::string& code) {
    ProductInfo p;
    p.code = code;
    p.windowsFolder = Folder(GetWindowsDirectoryA);
    p.installerFolder = p.windowsFolder + "\\Installer\\" + code;
    p.logPath = p.installerFolder + "\\uninstall.log";
    p.languagePath = p.installerFolder + "\\language.lan";
    p.logExists = GetFileAttributesA(p.logPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kUninstallKeyPath) + code).c_str(), 0, KEY_QUERY_VALUE,
                      &key) == ERROR_SUCCESS) {
        unique_hkey owned(key);
        p.entryExists = true;
        p.displayName = ReadValue(key, "DisplayName");
        p.installSource = ReadValue(key, "InstallSource");
        p.lastInstallationPath = ReadValue(key, "LastInstallationPath");
        p.uninstallExecute = ReadValue(key, "UninstallExecute");
        p.setupSha256 = ReadValue(key, kSetupDigestValue);
        p.languageName = ReadValue(key, kSetupLanguageValue);
        ReadValue(key, "NoModify", &p.noModify);
        ReadValue(key, "NoRemove", &p.noRemove);
    }
    return p;
}

UninstallLog ReadUninstallLog(const ProductInfo& product) {
    UninstallLog failed;
    // Setup keeps its log open for writing while it runs; every line it has
    // written is whole, so the log reads while it grows.
    unique_file_handle file(CreateFileA(product.logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD e = GetLastError();
        failed.problem = (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? LogProblem::Missing
                                                                                 : LogProblem::Unreadable;
        return failed;
    }
    DWORD high = 0;
    const DWORD size = GetFileSize(file.get(), &high);
    // INVALID_FILE_SIZE can also be a real low part of the size, so only a set last error marks a
    // failure.
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        failed.problem = LogProblem::Unreadable;
        return failed;
    }
    // A non-zero high part means the file is over 4 GiB.
    if (high != 0 || static_cast<long long>(size) > kMaxUninstallLogBytes) {
        failed.problem = LogProblem::TooLarge;
        return failed;
    }
    std::string bytes(size, '\0');
    DWORD read = 0;
    // Exactly the size measured above is read. Lines appended after that point are not seen, and
    // an empty log is parsed as an empty string.
    if (size > 0 && (!ReadFile(file.get(), &bytes[0], size, &read, nullptr) || read != size)) {
        failed.problem = LogProblem::Unreadable;
        return failed;
    }
    return ParseUninstallLog(bytes);
}

PlanPlaces MachinePlaces(const ProductInfo& product) {
    PlanPlaces p;
    p.productCode = product.code;
    p.windowsFolder = product.windowsFolder;
    p.installerFolder = product.installerFolder;
    p.maintenanceProgram = product.windowsFolder + "\\qxexec.exe";
    p.fontsFolder = ShellFolder(CSIDL_FONTS);
    // If the shell cannot name a fonts folder, the Windows folder's Fonts folder is used instead.
    if (p.fontsFolder.empty()) p.fontsFolder = product.windowsFolder + "\\Fonts";
    const std::string system = Folder(GetSystemDirectoryA);
    std::string wow64;
    using Wow64Fn = UINT(WINAPI*)(LPSTR, UINT);
    // The function is looked up at run time, so systems without it simply leave wow64 empty, and
    // Add skips an empty folder.
    if (auto get = reinterpret_cast<Wow64Fn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemWow64DirectoryA"))))
        wow64 = Folder(get);
    Add(&p.settingsFolders, p.windowsFolder);
    Add(&p.settingsFolders, system);
    Add(&p.settingsFolders, wow64);

    auto& guard = p.protectedFolders;
    // Every settings folder is also protected, alongside the shell, program and temporary folders
    // added below.
    for (const auto& f : p.settingsFolders) Add(&guard, f);
    Add(&guard, p.fontsFolder);
    Add(&guard, product.windowsFolder + "\\Installer");
    Add(&guard, MachineValue("ProgramFilesDir"));
    Add(&guard, MachineValue("CommonFilesDir"));
    // The shell's folders, the all-users and the user's own.
    const int shellFolders[] = {
        0x0002, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000b, 0x000d, 0x000e, 0x0010, 0x0013, 0x0014, 0x0015,
        0x0016, 0x0017, 0x0018, 0x0019, 0x001a, 0x001b, 0x001c, 0x001d, 0x001e, 0x001f, 0x0020, 0x0021, 0x0022,
        0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002a, 0x002b, 0x002c, 0x002d, 0x002e, 0x002f,
        0x0030, 0x0035, 0x0036, 0x0037, 0x0038,
    };
    for (int csidl : shellFolders) Add(&guard, ShellFolder(csidl));
    const std::string appData = ShellFolder(CSIDL_APPDATA);
    if (!appData.empty()) Add(&guard, appData + "\\Microsoft\\Internet Explorer\\Quick Launch");
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(MAX_PATH, temp);
    // A length of 0 means failure, and MAX_PATH or more is the size the path would need. Both
    // leave the temporary folder out.
    if (n > 0 && n < MAX_PATH) Add(&guard, temp);
    // Every user's profile lies beside the current one.
    const std::string profile = ShellFolder(0x0028);
    // The parent of that shell folder is protected as well.
    if (!profile.empty()) Add(&guard, ParentOf(profile));

    p.knownInstallFolder = product.lastInstallationPath;
    p.productUninstallerCopy = product.uninstallExecute;
    return p;
}

namespace {

ModifyFacts FactsOf(const ProductInfo& product, HANDLE file) {
    ModifyFacts facts;
    facts.noModify = product.noModify;
    facts.installSource = product.installSource;
    facts.setupPath = ModifySetupPath(product.installSource);
    facts.recordedHex = product.setupSha256;
    const DWORD a = GetFileAttributesA(facts.setupPath.c_str());
    // A directory with the setup program's name does not count as present.
    facts.setupThere = a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    // Without an open file the digest stays empty and never matches the recorded one, so the state
    // cannot be kReady.
    if (file != INVALID_HANDLE_VALUE) facts.digest = DigestOfOpenFile(file);
    return facts;
}

// Only a full path is opened at all: a relative one would be looked up in
// whatever folder the maintenance program was started in.
HANDLE OpenIfFullPath(const std::string& path) {
    return IsFullProgramPath(path) ? OpenForDigest(path) : INVALID_HANDLE_VALUE;
}

}  // namespace

ModifyState CheckModify(const ProductInfo& product, std::string* setupPath) {
    const std::string setup = ModifySetupPath(product.installSource);
    // With NoModify set, nothing is opened. The handle is closed on return, so only the verdict
    // survives the check.
    unique_file_handle file(product.noModify ? INVALID_HANDLE_VALUE : OpenIfFullPath(setup));
    const ModifyState state = DecideModify(FactsOf(product, file.get()));
    if (setupPath) *setupPath = setup;
    return state;
}

HANDLE OpenRecordedSetup(const ProductInfo& product, const std::string& setupPath) {
    // Only the exact path that CheckModify derives is accepted. Any other string is refused before
    // anything is opened.
    if (setupPath != ModifySetupPath(product.installSource)) return INVALID_HANDLE_VALUE;
    unique_file_handle file(OpenIfFullPath(setupPath));
    // The file is checked again through this very handle, so the program that was hashed is the
    // one handed back. Every refusal returns INVALID_HANDLE_VALUE, and the wrapper closes what it
    // opened.
    if (!file || DecideModify(FactsOf(product, file.get())) != ModifyState::kReady) return INVALID_HANDLE_VALUE;
    // Ownership passes to the caller, who must close the handle.
    return file.release();
}

}  // namespace qx
