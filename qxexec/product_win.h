// An installed product as the maintenance program finds it: its entry in
// the list of installed programs (when the installation got that far), its
// installer folder with the log and the language file, and the machine's
// folders that the undo plan needs.
#pragma once
#include <string>

#include "qxexec/undo_plan.h"
#include "qxexec/uninstall_log.h"

namespace qx {

inline constexpr const char* kUninstallKeyPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct ProductInfo {
    std::string code;
    bool entryExists = false;  // the uninstall entry
    std::string displayName, installSource, lastInstallationPath, uninstallExecute;
    bool noModify = false, noRemove = false;
    std::string windowsFolder;    // no trailing backslash
    std::string installerFolder;  // <WindowsFolder>\Installer\<code>
    std::string logPath, languagePath;
    bool logExists = false;
    // Neither an entry nor a log: nothing of that code was ever installed here.
    bool Known() const { return entryExists || logExists; }
};

ProductInfo FindProduct(const std::string& code);

// The log's bytes and what was wrong with reading it, then parsed.
UninstallLog ReadUninstallLog(const ProductInfo& product);

// The folders and the product's own places for the plan.
PlanPlaces MachinePlaces(const ProductInfo& product);

// The folder setup ran from at installation still holds a setup program.
bool CanModify(const ProductInfo& product, std::string* setupPath);

}  // namespace qx
