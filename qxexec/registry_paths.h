// Registry paths as the uninstall log names them
// ("HKEY_LOCAL_MACHINE\Software\Maker"), and the rules that keep the undo away from the keys and
// values Windows itself depends on.
#pragma once
#include <string>
#include <vector>

namespace qx {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

const char* RegRootName(RegRoot root);

// Splits "ROOT\key\path" (root names in capitals, as the installation writes
// them) into the root and the key path without a trailing backslash.
// *trailing tells whether the text ended with a backslash. False for an
// unknown root, a text without a key, or an empty part inside the path.
bool SplitRegistryPath(const std::string& text, RegRoot* root, std::string* key, bool* trailing = nullptr);

// Number of parts of a key path ("Software\Maker" is 2).
int KeyDepth(const std::string& key);

// Keys that are never deleted even when empty: the roots' first levels and
// the well-known keys of Windows (the Run key of
// Software\Microsoft\Windows\CurrentVersion, HKEY_CLASSES_ROOT\CLSID, the file types of programs and shortcuts...).
bool IsProtectedKey(RegRoot root, const std::string& key);
// Keys whose values are never deleted (Winlogon, Session Manager, the
// CurrentVersion keys that hold the system's folders...).
bool IsProtectedValueKey(RegRoot root, const std::string& key);

// A REGVAL line runs the key path and the value name together, with a
// backslash between them only when the script's key ended with one. The
// readings that the text allows, most likely first: the part after the last
// backslash as the name, a split inside the last part, or the whole text as a
// key's default value. The undo deletes a value only when exactly one
// reading names a value that exists.
struct ValueReading {
    std::string key;
    std::string name;  // "" for the key's default value
};
std::vector<ValueReading> RegValReadings(const std::string& keyAndName, bool trailing);

// The two keys that hold environment variables: HKEY_CURRENT_USER\Environment
// and the Environment key below
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager.
bool IsEnvironmentKey(RegRoot root, const std::string& key);

// What to do with an environment variable that the log records for removal.
// The log does not say whether the installation set the variable or appended
// to it, nor what it held before; so:
//  - a variable of the product's own (no ";" list, not one Windows uses) is
//    deleted;
//  - from a list (or a variable Windows uses) only the parts that lie inside
//    the product's folders are taken out, and the variable is deleted when
//    nothing else is left;
//  - otherwise it is left as it is.
struct EnvironmentEdit {
    enum Action { Delete, Write, LeaveShared, LeaveNoPart } action = LeaveNoPart;
    std::string value;  // for Write
};
EnvironmentEdit EditEnvironmentValue(const std::string& name, const std::string& value,
                                     const std::vector<std::string>& productFolders);
bool IsWindowsVariable(const std::string& name);

}  // namespace qx
