/*
 * Derives a file association's registry key names, log text, open command and icon value from its
 * script texts.
 */
#include "setup/engine/association_rules.h"

#include "setup/engine/path_parts.h"

namespace qx {

std::string AssociationKeyName(const std::string& name) {
    std::string key = name;
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

bool IsUsableAssociation(const AssociationTexts& a) {
    for (const std::string* name : {&a.extension, &a.typeName}) {
        const std::string key = AssociationKeyName(*name);
        if (key.empty() || key.front() == '\\') return false;
    }
    return true;
}

std::string OpenCommandText(const AssociationTexts& a) { return "\"" + a.program + "\" " + a.arguments; }

std::string AssociationIconName(const AssociationTexts& a) { return PathFileName(a.iconFile); }

std::string DefaultIconText(const AssociationTexts& a, const std::string& installedIcon) {
    // Without an installed icon, the program's first icon is used: "app.exe" gives "app.exe,0".
    return installedIcon.empty() ? a.program + ",0" : installedIcon;
}

std::string ClassesRootLogText(const std::string& keyName) { return "HKEY_CLASSES_ROOT\\" + AssociationKeyName(keyName); }

}  // namespace qx
