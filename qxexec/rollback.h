// Undoing an installation run that failed or was cancelled, before setup
// ends. The run's own log lines go through the same planner and runner as a
// removal; what differs is what the run knows and a removal cannot: which
// files it replaced (it kept a copy of each first), which registry values it
// overwrote (and what they held), and which folders and keys were there
// before it. The machine the runner acts on is wrapped so that "remove" puts
// the earlier state back wherever there was one.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "qxexec/undo_machine.h"
#include "qxexec/undo_outcome.h"
#include "qxexec/undo_plan.h"

namespace qx {

// A registry value as it was before the run first changed it.
struct SavedValue {
    RegRoot root = RegRoot::LocalMachine;
    std::string key;   // without root and without a trailing backslash
    std::string name;  // "" is the default value
    bool existed = false;
    unsigned long type = 0;  // the system's value type
    std::string data;        // the stored bytes
};

// What the run noted before it changed anything of its own accord.
struct RollbackRecord {
    // A file the run replaced and the copy of its earlier contents.
    std::vector<std::pair<std::string, std::string>> backups;  // target, backup
    std::vector<SavedValue> values;
    // Folders and registry keys that were there when the run first came to them.
    std::vector<std::string> existingFolders;
    std::vector<std::pair<RegRoot, std::string>> existingKeys;

    // The first note of a thing counts: it is the state before the run.
    void AddBackup(const std::string& target, const std::string& backup);
    bool HasBackup(const std::string& target) const;
    const std::string* BackupOf(const std::string& target) const;
    void AddValue(const SavedValue& value);
    bool HasValue(RegRoot root, const std::string& key, const std::string& name) const;
    const SavedValue* ValueOf(RegRoot root, const std::string& key, const std::string& name) const;
    void AddExistingFolder(const std::string& folder);
    bool FolderExisted(const std::string& folder) const;
    void AddExistingKey(RegRoot root, const std::string& key);
    bool KeyExisted(RegRoot root, const std::string& key) const;
};

// Puts earlier states back; the Windows side of the rollback.
class RollbackRestorer {
public:
    virtual ~RollbackRestorer() = default;
    // The backup's contents over the target (its attributes cleared first).
    virtual ActResult RestoreFile(const std::string& target, const std::string& backup) = 0;
    // The value as it was, with its type; the key is made again if it is gone.
    virtual ActResult RestoreValue(const SavedValue& value) = 0;
};

// The run's own copy of its lines, read by the log reader. A line the reader
// would refuse (one far too long, say) costs only itself: every other change
// is still undone. An empty copy reads as a log of nothing.
UninstallLog ReadRunLines(const std::string& text);

// The plan of a removal of the run's lines, less what only a removal of an
// installed product does: the product's own uninstall program does not run
// (its copy in the installer folder is a file the run wrote), the entry in the list
// of installed programs stays (a failed run never wrote it; a repair's is the
// earlier installation's), and the installer folder goes only when this run
// made it.
UndoPlan PlanRollback(const UninstallLog& log, const PlanPlaces& places, bool installerFolderIsNew);

// The whole rollback: the plan above run on the wrapped machine, then every
// replaced file and overwritten value put back once more, also where the
// runner's safety rules left the line alone. The outcome lists what could not
// be put back.
UndoOutcome RunRollback(const UninstallLog& log, const PlanPlaces& places, bool installerFolderIsNew,
                        const RollbackRecord& record, UndoMachine& machine, RollbackRestorer& restorer);

// The machine a rollback acts on: removals of what the run replaced or
// overwrote become restorations, and folders and keys that were there before
// the run stay.
class RollbackMachine : public UndoMachine {
public:
    RollbackMachine(UndoMachine& inner, const RollbackRecord& record, RollbackRestorer& restorer)
        : m_(inner), record_(record), restorer_(restorer) {}

    PathKind Kind(const std::string& path) override;
    ActResult RemoveFile(const std::string& path) override;
    bool DeleteAtRestart(const std::string& path) override { return m_.DeleteAtRestart(path); }
    std::vector<std::string> FolderEntries(const std::string& path) override;
    ActResult RemoveFolder(const std::string& path) override;
    ActResult RemoveTree(const std::string& path) override;
    unsigned long LastError() override { return m_.LastError(); }

    unsigned long SharedCount(const std::string& path) override;
    bool BelongsToWindows(const std::string& path) override;

    std::vector<FontEntry> FontEntriesFor(const std::string& fileName) override { return m_.FontEntriesFor(fileName); }
    bool DeleteFontEntry(const std::string& valueName) override { return m_.DeleteFontEntry(valueName); }
    void UnloadFont(const std::string& path) override { m_.UnloadFont(path); }

    bool ExportsUnregister(const std::string& path) override;
    ProgramRun Unregister(const std::string& path) override { return m_.Unregister(path); }

    RegistryContent Content(RegRoot root, const std::string& key) override;
    StringValue ReadString(RegRoot root, const std::string& key, const std::string& name) override {
        return m_.ReadString(root, key, name);
    }
    ActResult WriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& data,
                          bool expandable) override;
    ActResult DeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
    ActResult DeleteKey(RegRoot root, const std::string& key) override;
    ActResult DeleteKeyTree(RegRoot root, const std::string& key) override;

    ServiceQuery QueryService(const std::string& name, std::string* commandLine) override {
        return m_.QueryService(name, commandLine);
    }
    bool StopService(const std::string& name) override { return m_.StopService(name); }
    ActResult DeleteService(const std::string& name) override { return m_.DeleteService(name); }

    ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                          const std::string& folder) override {
        return m_.RunProgram(program, arguments, folder);
    }

    void FontsChanged() override { m_.FontsChanged(); }
    void EnvironmentChanged() override { m_.EnvironmentChanged(); }
    void AssociationsChanged() override { m_.AssociationsChanged(); }

private:
    // The value as it was, or its removal when the run made it.
    ActResult PutBack(RegRoot root, const std::string& key, const std::string& name);

    UndoMachine& m_;
    const RollbackRecord& record_;
    RollbackRestorer& restorer_;
};

}  // namespace qx
