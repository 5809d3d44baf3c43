// An installed product as the maintenance program finds it: its entry in
// the list of installed programs (when the installation got that far), its
// installer folder with the log and the language file, and the machine's
// folders that the undo plan needs.
#pragma once
#include <windows.h>

#include <string>

#include "qxexec/modify_rules.h"
#include "qxexec/undo_plan.h"
#include "qxexec/uninstall_log.h"

namespace qx {

inline constexpr const char* kUninstallKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct ProductInfo {
    std::string code;
    bool entryExists = false;  // the uninstall entry
    std::string displayName, installSource, lastInstallationPath, uninstallExecute;
    // The SHA-256 of the setup program the installation ran (hexadecimal).
    std::string setupSha256;
    bool noModify = false, noRemove = false;
    std::string windowsFolder;    // no trailing backslash
    std::string installerFolder;  // <WindowsFolder>\Installer\<code>
    std::string logPath, languagePath;
    // The language the installation spoke (the entry's SetupLanguage value, the
    // name of its language file); empty for installations that did not
    // record it.
    std::string languageName;
    bool logExists = false;
    // Neither an entry nor a log: nothing of that code was ever installed here.
    bool Known() const { return entryExists || logExists; }
};

ProductInfo FindProduct(const std::string& code);

// The log's bytes and what was wrong with reading it, then parsed.
UninstallLog ReadUninstallLog(const ProductInfo& product);

// The folders and the product's own places for the plan.
PlanPlaces MachinePlaces(const ProductInfo& product);

// Whether the folder setup ran from at installation still holds that very
// setup program (modify_rules.h); setupPath receives its path.
ModifyState CheckModify(const ProductInfo& product, std::string* setupPath);

// The setup program opened so that nobody can change or replace it while it
// is open, and checked once more: an open handle when it is the recorded
// one, else an invalid one. Modify starts the program while holding it.
HANDLE OpenRecordedSetup(const ProductInfo& product, const std::string& setupPath);

}  // namespace qx
