/*
 * Small rules for one FOLDERQX entry. A window state becomes a show command, a target decides
 * between a web shortcut and a shell link, and the item text becomes its item path.
 */
#include "setup/engine/shortcut_rules.h"

#include "setup/engine/path_parts.h"

namespace qx {

int ShortcutShowCommand(const std::string& windowState) {
    if (windowState == "Maximized") return kShowMaximized;
    if (windowState == "Minimized") return kShowMinimizedQuiet;
    return kShowUnchanged;
}

bool IsWebShortcutTarget(const std::string& target) {
    return target.find("http") != std::string::npos || target.find("HTTP") != std::string::npos;
}

std::string ShortcutItemPath(const std::string& itemText) { return WithoutTrailingBackslash(itemText); }

}  // namespace qx
