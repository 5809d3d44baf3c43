/*
 * Builds the product that the installation-and-removal runs install, and knows every trace it
 * leaves. MakeProduct derives all names from the test name and the process id, then writes the
 * file list, payload and script sections into the EnginePackage. RemoveProductTraces deletes those
 * same places before and after a test, and InstallThroughWindows drives setup to Finish. LeftSince
 * and ProductLog give what a test compares against: the machine's differences from a snapshot, and
 * the uninstall log lines a full run is expected to write, in their order.
 */
#include "support/product_package.h"

#include "support/system_readback.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace qx::e2e {

std::string UninstallKey(const std::string& productCode) {
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + productCode;
}

// For name "Remove" in process 412, this gives maker "QxMakerRemove412", extension ".qxRem412" and
// variable "QX_Remove_HOME_412". substr(0, 3) takes the whole name when it is shorter than three
// characters.
Product MakeProduct(const std::string& name, const std::string& version) {
    Product p;
    const std::string pid = std::to_string(GetCurrentProcessId());
    p.maker = "QxMaker" + name + pid;
    p.makerFolder = ProgramFilesFolder() + "\\" + p.maker + "\\";
    p.menuFolder = ShellFolderPath(CSIDL_COMMON_PROGRAMS) + "\\" + p.maker + "\\";
    p.desktopLink = ShellFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\" + p.maker + " Product.lnk";
    p.userKey = "Software\\" + p.maker;
    p.machineKey = "Software\\" + p.maker;
    p.extension = ".qx" + name.substr(0, 3) + pid;
    p.fileType = p.maker + ".Document";
    p.variable = "QX_" + name + "_HOME_" + pid;

    EnginePackage& pkg = p.package;
    pkg.name = "product" + name;
    pkg.productName = p.maker + " Product";
    pkg.version = version;
    pkg.installFolder = p.maker + "\\Product";
    pkg.shipMaintenanceProgram = true;
    // Folders of the file list: the installation folder, one two levels down
    // (its parent is not in the list) and an empty one.
    pkg.dataInf = Entry("app.exe", "<InstallDir>") + Entry("readme.txt", "<InstallDir>docs\\") +
                  Entry("base.dat", "<InstallDir>data\\sub\\") + Entry("rcsemptyfolder", "<InstallDir>cache\\");
    // Payload names take the "F<i>_<name>" form, where i is the entry's place in the file list.
    // The fourth entry, for the empty folder, has no payload.
    pkg.payload = {{"F0_app.exe", "the program " + version},
                   {"F1_readme.txt", "read me " + version},
                   {"F2_base.dat", "data " + version}};
    // The script sections need full root names, while userKey and machineKey are relative to their
    // roots.
    const std::string user = "HKEY_CURRENT_USER\\" + p.userKey;
    const std::string machine = "HKEY_LOCAL_MACHINE\\" + p.machineKey;
    // <InstallDir> and <ProductVersion> are left in the texts as they are; every line ends in
    // CRLF, like the minimal scripts.
    pkg.extraSections =
        "[FOLDERQX]\r\nTOTAL=3\r\n"
        "A0=Start Menu\\Programs Menu\\" + p.maker + "\\Product\\Product\r\nB0=Product\r\nC0=<InstallDir>app.exe\r\n"
        "F0=<InstallDir>\r\n"
        "A1=Desktop\\" + p.maker + " Product\r\nB1=" + p.maker + " Product\r\nC1=<InstallDir>app.exe\r\nF1=<InstallDir>\r\n"
        "A2=Start Menu\\Programs Menu\\" + p.maker + "\\Product\\On the web\r\nB2=On the web\r\n"
        "C2=http://maker.example/\r\n"
        "[INIINFO]\r\nTOTAL=1\r\nA0=INI Files\\product.ini\r\nB0=\r\nC0=<InstallDir>\r\n"
        "[INIDATA]\r\nTOTAL=2\r\nA0=INI Files\\product.ini\\Paths\\Data\r\nC0=<InstallDir>data\r\n"
        "A1=INI Files\\product.ini\\Paths\\Version\r\nC1=<ProductVersion>\r\n"
        "[REGISTRYKEYS]\r\nTOTAL=2\r\n0=" + user + "\\Product\\\r\n1=" + machine + "\\Product\\\r\n"
        "[REGISTRY]\r\nTOTAL=3\r\n"
        "A0=" + user + "\\Product\\\r\nB0=Path\r\nC0=<InstallDir>\r\nD0=String\r\n"
        "A1=" + user + "\\Product\\\r\nB1=Sizes\r\nC1=4\r\nD1=DWORD\r\n"
        "A2=" + machine + "\\Product\\\r\nB2=Version\r\nC2=<ProductVersion>\r\nD2=String\r\n"
        "[EXTQX]\r\nTOTAL=1\r\nB0=<InstallDir>app.exe\r\nC0=" + p.extension + "\r\nD0=" + p.fileType +
        "\r\nE0=Product document\r\nF0=\r\nG0=/open \"%1\"\r\nH0=\r\n"
        "[ENVIRQX]\r\nTOTAL=1\r\nA0=" + p.variable + "\r\nB0=Program Files\r\nC0=<InstallDir>\r\nF0=Remove\r\nG0=User\r\n";
    return p;
}

// CleanUp of the built package runs even for a default Product. The early return after it keeps
// empty paths and key names from reaching the delete calls.
void RemoveProductTraces(const Product& p, const BuiltPackage& built) {
    CleanUp(built);
    if (p.maker.empty()) return;  // no product was made
    RemoveFolderTree(p.makerFolder);
    RemoveFolderTree(p.menuFolder);
    DeleteFileA(p.desktopLink.c_str());
    DeleteRegistryKeyTree(HKEY_CURRENT_USER, p.userKey);
    DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, p.machineKey);
    // The extension and the file type are keys under HKEY_CLASSES_ROOT. The variable is a value in
    // the user's Environment key, not a key of its own.
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, p.extension);
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, p.fileType);
    DeleteRegistryValue(HKEY_CURRENT_USER, "Environment", p.variable);
}

// Both steps can be repeated: CreateDirectoryA only fails on an existing folder, and
// RegCreateKeyExA opens an existing key. The handle is needed only for the creation, so it is
// closed at once.
void MachineAsEveryWindowsHasIt() {
    CreateDirectoryA((WindowsFolder() + "\\Installer").c_str(), nullptr);
    HKEY list = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, nullptr, 0,
                        KEY_READ, nullptr, &list, nullptr) == ERROR_SUCCESS)
        RegCloseKey(list);
}

// Every failure returns a message rather than throwing. The page text is read before Finish is
// pressed, because the page goes away with it. After Finish, setup has 15 seconds to exit.
std::string InstallThroughWindows(const BuiltPackage& built) {
    SetupRun run(built.folder);
    if (!run.Started()) return "setup did not start";
    auto complete = WalkToComplete(run);
    if (!complete) return "the run did not reach the Complete page";
    const std::string outcome = PageTextAmong(complete->hwnd, {"Setup completed"});
    if (!Press(*complete, "Finish")) return "no Finish on the Complete page";
    auto code = run.Process().WaitForExit(ui::milliseconds(15000));
    if (!code) return "setup did not end after Finish";
    if (outcome.empty() || *code != 0) return "the run failed, exit code " + std::to_string(*code);
    return {};
}

// The maintenance program shows up as one "+ F <path>" line, and only the first match is removed.
// The flag is set before the erase, because erasing invalidates the iterator.
std::vector<std::string> LeftSince(const machine::Snapshot& before, bool* maintenanceProgramAdded) {
    std::vector<std::string> left = machine::Differences(before, machine::TakeSnapshot());
    const auto shared = std::find(left.begin(), left.end(), "+ F " + WindowsFolder() + "\\qxexec.exe");
    if (maintenanceProgramAdded) *maintenanceProgramAdded = shared != left.end();
    if (shared != left.end()) left.erase(shared);
    return left;
}

// Every line gets a newline, the last one too; an empty list gives an empty string.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// installDir is expected to end in a backslash, since names are appended to it directly.
// TOTALFILE=4 counts all four file-list entries, although only three become FILE lines. The
// installation folder is logged twice. The file type and extension are REMKEY lines, while the
// environment variable is logged as a value.
std::vector<std::string> ProductLog(const Product& p, const BuiltPackage& built) {
    const std::string d = built.installDir;
    const std::string user = "HKEY_CURRENT_USER\\" + p.userKey + "\\Product";
    const std::string machine = "HKEY_LOCAL_MACHINE\\" + p.machineKey + "\\Product";
    return {"TOTALFILE=4",
            "DIR=" + d,
            "DIR=" + d,
            "DIR=" + d + "docs",
            "DIR=" + d + "data\\sub",
            "DIR=" + d + "cache",
            // The parents the run made that are no folders of the list.
            "DIR=" + p.makerFolder,
            "DIR=" + d + "data\\",
            "FILE=" + d + "app.exe",
            "FILE=" + d + "docs\\readme.txt",
            "FILE=" + d + "data\\sub\\base.dat",
            "DIR=" + p.menuFolder,
            "DIR=" + p.menuFolder + "Product\\",
            "SHORTCUT=" + p.menuFolder + "Product\\Product.lnk",
            "SHORTCUT=" + p.desktopLink,
            "SHORTCUT=" + p.menuFolder + "Product\\On the web.url",
            "FILE=" + d + "product.ini",
            // The maker's keys, made for the product's, before them.
            "REGKEY=HKEY_CURRENT_USER\\" + p.userKey,
            "REGKEY=" + user,
            "REGKEY=HKEY_LOCAL_MACHINE\\" + p.machineKey,
            "REGKEY=" + machine,
            "REGVAL=" + user + "\\Path",
            "REGVAL=" + user + "\\Sizes",
            "REGVAL=" + machine + "\\Version",
            "REMKEY=HKEY_CLASSES_ROOT\\" + p.fileType,
            "REMKEY=HKEY_CLASSES_ROOT\\" + p.extension,
            "REGVAL=HKEY_CURRENT_USER\\Environment\\" + p.variable};
}

}  // namespace qx::e2e
