/*
 * Builds the bundled demo package in a fresh temporary folder and removes what an installation of
 * the demo leaves on the machine. BuildDemoPackage copies the demo source tree to a plain folder,
 * optionally rewrites the script's empty METHOD, places the built envelope program in payload\,
 * runs the package builder and copies setup.exe beside the result. A failed step does not throw:
 * it stops the build and leaves a message in DemoBuild.error. RemoveDemoTraces deletes the demo's
 * folders, shortcut, registry keys and environment value, so each test starts from a machine
 * without them.
 */
#include "demo_package.h"

#include "support/engine_package.h"
#include "support/package_fixture.h"
#include "support/system_readback.h"
#include "tools/qxpack/package_builder.h"

#include <windows.h>

#include <shlobj.h>

namespace qx::e2e {

namespace {

// from and to must end in a backslash, because "*" and the names are appended directly. If the
// source cannot be listed, only the empty target is created. Subfolders are copied by recursion,
// and CopyFileA with FALSE overwrites existing files.
void CopyTree(const std::string& from, const std::string& to) {
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((from + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) CopyTree(from + name + "\\", to + name + "\\");
        else CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

DemoBuild BuildDemoPackage(const std::string& tag, const std::string& method) {
    DemoBuild built;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The tag and the process id keep the folders of different tests and runs apart.
    const std::string id = tag + "_" + std::to_string(GetCurrentProcessId());
    const std::string plain = std::string(temp) + "qxe2e_demoplain_" + id + "\\";
    built.package = std::string(temp) + "qxe2e_demo_" + id + "\\";
    // Clears whatever an earlier run left in both folders before copying.
    RemoveFolderTree(plain);
    RemoveFolderTree(built.package);
    CopyTree(WinePath(QX_SOURCE_DIR) + "\\demo\\package\\", plain);
    if (!method.empty()) {
        std::string script = ReadFileBytes(plain + "setup.inf");
        // Takes the first "METHOD=" with an empty value. The 9 below is the length of
        // "METHOD=\r\n".
        const std::size_t at = script.find("METHOD=\r\n");
        if (at == std::string::npos) {
            built.error = "the demo's script has no empty METHOD";
            return built;
        }
        script.replace(at, 9, "METHOD=" + method + "\r\n");
        WriteFileBytes(plain + "setup.inf", script);
    }
    const std::string program = WinePath(QX_BINARY_DIR) + "\\trombela\\trombela.exe";
    built.programBytes = ReadFileBytes(program);
    // An empty read is taken as a failure to read the program.
    if (built.programBytes.empty()) {
        built.error = "cannot read " + program;
        return built;
    }
    CreateDirectoryA((plain + "payload").c_str(), nullptr);
    WriteFileBytes(plain + "payload\\trombela.exe", built.programBytes);
    PackageBuildOptions options;
    options.inputFolder = plain;
    options.outputFolder = built.package;
    // The package ships the maintenance program the removal runs, as the
    // demo command's package does.
    options.maintenanceProgram = BuiltMaintenanceProgram();
    // BuildPackage sets the error text itself when it fails.
    if (!BuildPackage(options, &built.error)) return built;
    // A failed copy sets only the error, and the package folder is still returned.
    if (!CopyFileA(SetupExePath().c_str(), (built.package + "setup.exe").c_str(), FALSE))
        built.error = "cannot copy " + SetupExePath();
    return built;
}

void RemoveDemoTraces() {
    RemoveFolderTree(ProgramFilesFolder() + "\\Morvaine\\");
    // kDemoCode names both the demo's folder under Installer and its uninstall key below.
    RemoveFolderTree(WindowsFolder() + "\\Installer\\" + kDemoCode + "\\");
    RemoveFolderTree(ShellFolderPath(CSIDL_COMMON_PROGRAMS) + "\\Morvaine\\");
    DeleteFileA((ShellFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\Trombela.lnk").c_str());
    DeleteRegistryKeyTree(HKEY_CURRENT_USER, "Software\\Morvaine");
    DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE,
                          std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kDemoCode);
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, ".kop");
    DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, "Trombela.EnvelopeProfile");
    DeleteRegistryValue(HKEY_CURRENT_USER, "Environment", "TROMBELA_HOME");
}

}  // namespace qx::e2e
