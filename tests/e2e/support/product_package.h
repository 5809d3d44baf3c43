// A product as a maker ships it, for the installation-and-removal runs: its
// files in a folder two levels below Program Files ("<Maker>\Product"), with
// sub-folders of the file list and an empty one, shortcuts in a Start-menu
// folder of its own and on the desktop, a web shortcut, registry keys and
// values of the user and of the machine, a file type, an INI file, an
// environment variable of its own and its entry in the list of installed
// programs; the package ships the maintenance program.
#pragma once
#include "support/engine_package.h"
#include "support/machine_snapshot.h"

#include <string>
#include <vector>

namespace qx::e2e {

struct Product {
    std::string maker;        // unique per test: "QxMaker<Name><pid>"
    std::string makerFolder;  // <ProgramFilesFolder>\<maker>\ (with backslash)
    std::string menuFolder;   // the all-users Programs folder's <maker>\ (with backslash)
    std::string desktopLink;  // the all-users desktop's "<maker> Product.lnk"
    std::string userKey;      // HKEY_CURRENT_USER Software\<maker>
    std::string machineKey;   // HKEY_LOCAL_MACHINE Software\<maker>
    std::string extension, fileType, variable;
    EnginePackage package;
};

// `name` tells the tests apart; `version` is APPINFO a2.
Product MakeProduct(const std::string& name, const std::string& version = "1.0");
// Every place the product can reach, removed: what an earlier, failed run
// left must not hide what this one does.
void RemoveProductTraces(const Product& product, const BuiltPackage& built);
// The entry in the list of installed programs.
std::string UninstallKey(const std::string& productCode);

// Every Windows has the folder of the products' installer folders and the
// key of the list of installed programs; a new Wine prefix has neither until
// the first installation makes them, and the removal never takes them.
void MachineAsEveryWindowsHasIt();

// Runs setup.exe of the package through its pages to Finish; empty when the
// run said "Setup completed" and ended with exit code 0, else what went wrong.
std::string InstallThroughWindows(const BuiltPackage& built);

// The machine's differences from the picture `before`, less the maintenance
// program in the Windows folder: it is every product's and no removal takes
// it. `maintenanceProgramAdded` tells whether it was among them.
std::vector<std::string> LeftSince(const machine::Snapshot& before, bool* maintenanceProgramAdded = nullptr);

// Lines of a machine picture's differences, one a line, for a failure message.
std::string JoinedLines(const std::vector<std::string>& lines);

// The uninstall log a whole run of MakeProduct's package writes, line by line.
std::vector<std::string> ProductLog(const Product& product, const BuiltPackage& built);

}  // namespace qx::e2e
