// The texts of one EXTQX file association: which keys it names, the open
// command and the icon. Pure; the registry side is associations.cpp.
#pragma once
#include <string>

namespace qx {

struct AssociationTexts {
    std::string program;      // B, expanded
    std::string extension;    // C: the extension key, such as ".kop"
    std::string typeName;     // D: the file-type key
    std::string description;  // E
    std::string arguments;    // G, expanded
    std::string iconFile;     // H: only its file name is used
};

// Both key names must name a key below HKEY_CLASSES_ROOT: an empty name (or
// one of backslashes only) would write into, and log for removal, the root
// of all file types.
bool IsUsableAssociation(const AssociationTexts& a);

// The key name as it is created and logged: without trailing backslashes.
std::string AssociationKeyName(const std::string& name);

// The open command: the program in double quotes, a blank, the arguments.
std::string OpenCommandText(const AssociationTexts& a);

// The icon file's name in the installation folder; empty when H names none.
std::string AssociationIconName(const AssociationTexts& a);

// The DefaultIcon value: the icon's copy in the installation folder when it
// was installed, otherwise the program's own first icon. (The original wrote
// the icon's path also when there was no icon to copy, or the bare
// installation folder when H was empty, neither of which names an icon.)
std::string DefaultIconText(const AssociationTexts& a, const std::string& installedIcon);

// REMKEY's value for a key below HKEY_CLASSES_ROOT.
std::string ClassesRootLogText(const std::string& keyName);

}  // namespace qx
