// The undo plan: which lines of a log are undone, in which order, and which
// are refused and why. Worked out before anything is touched, from the log
// and the machine's well-known places only.
//
// Order: the log's lines in reverse (the last change first), so services stop
// before their programs go, values go before their keys, and the product's
// own uninstall program (logged before the files) runs after the files are
// gone; then the registry keys and the folders, deepest first, each only when
// nothing is left in it; last the uninstall entry and the installer folder.
#pragma once
#include <string>
#include <vector>

#include "qxexec/registry_paths.h"
#include "qxexec/undo_outcome.h"
#include "qxexec/uninstall_log.h"

namespace qx {

// Places of this machine and of this product that the plan needs. Folders
// in plain form (no trailing backslash).
struct PlanPlaces {
    std::string productCode;
    std::string windowsFolder;
    std::string fontsFolder;
    std::string installerFolder;      // <WindowsFolder>\Installer\<code>
    std::string maintenanceProgram;   // <WindowsFolder>\qxexec.exe
    // Folders whose INI files belong to Windows (the Windows and system folders).
    std::vector<std::string> settingsFolders;
    // Folders of Windows and of the user profiles that are never removed,
    // nor any folder above them.
    std::vector<std::string> protectedFolders;
    // From the uninstall entry, when there is one: the installation folder
    // (used when the log names none) and the copy of the product's own
    // uninstall program that the registration put there.
    std::string knownInstallFolder;
    std::string productUninstallerCopy;
};

enum class StepKind {
    Service,             // stop and delete
    RegistryValue,
    EnvironmentValue,
    ExtensionKey,        // a file extension of an association
    TypeKey,             // the file type of an association
    File,
    Shortcut,
    ProductUninstaller,  // run the product's own uninstall program
    RegistryKey,
    Folder,
    UninstallEntry,      // the product's entry in the list of installed programs
    InstallerFolder,     // <WindowsFolder>\Installer\<code>
};

struct UndoStep {
    StepKind kind = StepKind::File;
    int line = 0;        // the log line, 0 for the plan's own steps
    std::string target;  // what the summary names: path, key text, service, program
    // Registry steps.
    RegRoot root = RegRoot::LocalMachine;
    std::string key;
    std::vector<ValueReading> readings;  // RegistryValue
    std::string name;                    // EnvironmentValue: the variable; ProductUninstaller: the program file
    std::string arguments;               // ProductUninstaller: RUN3RDCMD
    std::vector<std::string> types;      // ExtensionKey: the file types the log's associations made
};

struct UndoPlan {
    std::string installFolder;           // the log's first folder, or the known one
    std::vector<std::string> drives;     // drives whose lines are followed ("C:")
    std::vector<UndoStep> steps;
    std::vector<ItemResult> refused;     // lines not followed, in log order
    std::vector<int> skipped;            // lines with nothing to undo
    // What belongs to the product, for the checks of environment variables and services.
    std::vector<std::string> productFolders;
    std::vector<std::string> productFiles;
};

UndoPlan PlanUndo(const UninstallLog& log, const PlanPlaces& places);

// True when path is a protected folder or lies above one (a drive root,
// Program Files above a shell folder...).
bool IsProtectedFolder(const std::string& path, const std::vector<std::string>& protectedFolders);

// The program of a service's command line lies among the product's files or
// folders.
bool CommandLineIsProducts(const std::string& commandLine, const std::vector<std::string>& folders,
                           const std::vector<std::string>& files);

// A product code that can name a key and a folder: not empty, no path or
// wildcard characters, no control characters, at most 200 characters.
bool IsValidProductCode(const std::string& code);

}  // namespace qx
