// What became of each change the log lists, and the exit code of a silent
// removal that follows from it.
#pragma once
#include <string>
#include <vector>

namespace qx {

// Why something was left, refused or only scheduled. Each has a text in the
// language file (see qxexec_texts.h).
enum class Reason {
    None,
    // Lines that are not followed at all.
    OtherDrive,          // on another drive than the installation
    NotFullPath,         // not a full local path
    UnexpandedVariable,  // still holds a path variable
    UnsafePath,          // "..", a device name, a wildcard, a network path...
    NotAShortcut,        // a SHORTCUT line that names no .lnk or .url file
    NotRegistryPath,     // not "ROOT\key..."
    ProtectedKey,        // a key or value Windows depends on
    MaintenanceProgram,  // qxexec.exe in the Windows folder, shared by every product
    SettingsFile,        // an INI file of the Windows or system folder
    BadName,             // a service or program name that is not a plain name
    UninstallerIsWebAddress,
    // Things looked at and left.
    InUseAtRestart,      // in use: removed when the computer restarts
    FolderAtRestart,     // a folder that empties when its files go at restart
    InUseNotScheduled,   // in use, and the removal at restart could not be arranged
    AccessDenied,
    Failed,              // another error; the detail holds its number
    FolderNotEmpty,      // detail: what it still holds
    SharedFile,          // counted as shared by other programs
    WindowsFile,         // a file of Windows itself
    FontOfOthers,        // registered as a font by Windows or another program
    KeyNotEmpty,         // still holds values or keys the product did not write
    AmbiguousValue,      // the key and the value name cannot be told apart
    VariableNotOwned,    // an environment variable none of whose parts lie in the product's folders
    VariableOfWindows,   // a variable Windows uses, with no part in the product's folders
    ExtensionChanged,    // an extension that now points to another file type
    ExtensionKept,       // an extension key that holds more than the product wrote
    TypeNotOwned,        // a file type that holds entries the product did not write
    ServiceNotOwned,     // a service that now runs a program outside the product
    ServiceStillRunning, // could not be stopped: it goes when it stops, at the latest at restart
    UnregisterFailed,    // the library's registration could not be undone
    Linked,              // a link stands at the path or on the way to it: nothing behind it is touched
    UninstallerMissing,
    UninstallerNotStarted,
    UninstallerTimedOut,
    UninstallerFailed,   // detail: its exit code
};

enum class Outcome {
    Removed,
    AlreadyGone,
    AtRestart,
    Left,
    Refused,  // a log line that was not followed
    Skipped,  // a line that records nothing to undo (a folder of Windows made sure of, an empty value)
};

struct ItemResult {
    std::string what;  // the path, key, value, service or program
    Outcome outcome = Outcome::Removed;
    Reason reason = Reason::None;
    std::string detail;
    int line = 0;  // log line, 0 for the removal's own steps
};

struct UndoOutcome {
    std::vector<ItemResult> items;
    int Count(Outcome o) const;
    // Everything listed is gone now (removed or not there any more).
    bool Complete() const;
};

// Exit codes of the silent removal.
constexpr int kExitDone = 0;         // everything the log lists is gone
constexpr int kExitPartly = 1;       // something was left, refused or waits for a restart
constexpr int kExitNoProduct = 2;    // no log and no uninstall entry for that code (or no code)
constexpr int kExitLogDamaged = 3;   // the log is missing or damaged: nothing was removed
constexpr int kExitBusy = 4;         // another maintenance run of the product is under way
constexpr int kExitNoRunLog = 6;     // the run log asked for (/LOG=) cannot be written: nothing was done
constexpr int kExitSetupUnproven = 7; // /M: the setup program there is not the recorded one: not started

int ExitCodeFor(const UndoOutcome& outcome);

}  // namespace qx
