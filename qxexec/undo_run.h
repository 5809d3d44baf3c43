// The state of one undo run, shared by the files-and-folders half
// (undo_runner.cpp) and the registry-and-services half
// (undo_runner_registry.cpp). Not for use outside those two files.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "qxexec/undo_runner.h"

namespace qx {

class UndoRun {
public:
    UndoRun(const UndoPlan& plan, const PlanPlaces& places, UndoMachine& machine)
        : plan_(plan), places_(places), m_(machine) {}
    UndoOutcome Run(UndoProgress* progress);

private:
    void Do(const UndoStep& s);
    // Files and folders.
    void File(const UndoStep& s, bool shortcut);
    bool FontMayGo(const std::string& path, ItemResult* r);
    // Below the installation folder or a folder the log names as its own.
    bool InsideProductFolders(const std::string& path) const;
    void UnregisterLibrary(const std::string& path);
    void Delete(const std::string& path, ItemResult* r);
    void Folder(const UndoStep& s);
    void ProductUninstaller(const UndoStep& s);
    void InstallerFolder(const UndoStep& s);
    // Registry and services.
    void RegistryValue(const UndoStep& s);
    void EnvironmentValue(const UndoStep& s);
    void ExtensionKey(const UndoStep& s);
    void TypeKey(const UndoStep& s);
    void RegistryKey(const UndoStep& s);
    void Service(const UndoStep& s);
    void UninstallEntry(const UndoStep& s);
    void Denied(ItemResult* r);

    ItemResult Item(const UndoStep& s) const;
    void Record(ItemResult r) { outcome_.items.push_back(std::move(r)); }
    // Fills r from a machine result; in use means removal at restart for files.
    void Settle(ActResult a, ItemResult* r);
    std::string Error();
    bool PendingAtRestart(const std::string& path) const;

    const UndoPlan& plan_;
    const PlanPlaces& places_;
    UndoMachine& m_;
    UndoOutcome outcome_;
    std::vector<std::string> restart_;  // paths that go at restart
    std::vector<UndoStep> foundFolders_;  // FILE lines that turned out to name folders
    bool fontsChanged_ = false, environmentChanged_ = false, associationsChanged_ = false;
};

}  // namespace qx
