// What the undo asks of the machine, as an interface so the undo's
// decisions are tested natively against a fake machine and the Windows side
// only carries them out.
#pragma once
#include <string>
#include <vector>

#include "qxexec/registry_paths.h"

namespace qx {

// Link: the path, or a folder on the way to it, is a link (a reparse point:
// a symbolic link or a junction). The installation writes none, so one there
// was put by somebody else, and following it could reach anything.
enum class PathKind { Missing, File, Folder, Link };

enum class ActResult {
    Done,
    Missing,  // there was nothing to remove
    InUse,    // sharing or lock violation, a running program
    Denied,   // no rights
    Failed,   // anything else; see LastError
    Linked,   // the path reached is not the one named: a link on the way
};

struct FontEntry {
    std::string name;  // the value name under the Fonts key
    std::string data;  // the file it names
};

struct RegistryContent {
    bool exists = false;
    bool denied = false;  // there, but it cannot be read
    std::vector<std::string> values;   // names; "" is the default value
    std::vector<std::string> subkeys;
};

struct StringValue {
    bool exists = false;
    bool expandable = false;  // REG_EXPAND_SZ rather than REG_SZ
    bool text = false;        // a string type at all
    std::string data;
};

enum class ServiceQuery { Missing, Present, Denied };

struct ProgramRun {
    bool started = false;
    bool finished = false;  // within the time allowed
    unsigned long exitCode = 0;
};

class UndoMachine {
public:
    virtual ~UndoMachine() = default;

    // Files and folders.
    virtual PathKind Kind(const std::string& path) = 0;
    // Clears read-only, hidden and system first (the installation may have set them).
    virtual ActResult RemoveFile(const std::string& path) = 0;
    virtual bool DeleteAtRestart(const std::string& path) = 0;
    virtual std::vector<std::string> FolderEntries(const std::string& path) = 0;  // names
    virtual ActResult RemoveFolder(const std::string& path) = 0;                   // an empty folder
    virtual ActResult RemoveTree(const std::string& path) = 0;                     // a folder and everything in it
    virtual unsigned long LastError() = 0;

    // Whether a file may be removed at all.
    virtual unsigned long SharedCount(const std::string& path) = 0;  // the shared-file count others keep
    virtual bool BelongsToWindows(const std::string& path) = 0;

    // Fonts: the entries of the system's font list that name this file name.
    virtual std::vector<FontEntry> FontEntriesFor(const std::string& fileName) = 0;
    virtual bool DeleteFontEntry(const std::string& valueName) = 0;
    virtual void UnloadFont(const std::string& path) = 0;

    // Self-registering libraries.
    virtual bool ExportsUnregister(const std::string& path) = 0;
    virtual ProgramRun Unregister(const std::string& path) = 0;

    // Registry.
    virtual RegistryContent Content(RegRoot root, const std::string& key) = 0;
    virtual StringValue ReadString(RegRoot root, const std::string& key, const std::string& name) = 0;
    virtual ActResult WriteString(RegRoot root, const std::string& key, const std::string& name,
                                  const std::string& data, bool expandable) = 0;
    virtual ActResult DeleteValue(RegRoot root, const std::string& key, const std::string& name) = 0;
    virtual ActResult DeleteKey(RegRoot root, const std::string& key) = 0;  // an empty key
    virtual ActResult DeleteKeyTree(RegRoot root, const std::string& key) = 0;

    // Services.
    virtual ServiceQuery QueryService(const std::string& name, std::string* commandLine) = 0;
    virtual bool StopService(const std::string& name) = 0;  // true once it is stopped
    virtual ActResult DeleteService(const std::string& name) = 0;

    // The product's own uninstall program, waited for.
    virtual ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                                  const std::string& folder) = 0;

    // Telling running programs, once at the end.
    virtual void FontsChanged() = 0;
    virtual void EnvironmentChanged() = 0;
    virtual void AssociationsChanged() = 0;
};

}  // namespace qx
