// The texts of one FOLDERQX shortcut and the small decisions about it. Pure;
// the shell side is shortcuts.cpp and shell_links.cpp.
#pragma once
#include <string>

namespace qx {

// The ten texts of a FOLDERQX entry, as read.
struct ShortcutTexts {
    std::string item;         // A: shortcut folder name, sub-folders, item
    std::string name;         // B
    std::string target;       // C
    std::string description;  // D
    std::string windowState;  // E
    std::string workingFolder;// F
    std::string arguments;    // G
    std::string iconFile;     // H
    std::string iconIndex;    // I
    std::string feature;      // J
};

// Show commands a shell link stores (the system's SW_ values).
constexpr int kShowUnchanged = 0;
constexpr int kShowMaximized = 3;       // SW_SHOWMAXIMIZED
constexpr int kShowMinimizedQuiet = 7;  // SW_SHOWMINNOACTIVE, what links use for "minimised"

// "Maximized" and "Minimized" exactly; anything else leaves the link's
// default (normal window).
int ShortcutShowCommand(const std::string& windowState);

// A target naming a web address ("http" or "HTTP" anywhere in it) gets an
// Internet shortcut (.url).
bool IsWebShortcutTarget(const std::string& target);

// A's item path: one trailing backslash dropped.
std::string ShortcutItemPath(const std::string& itemText);

}  // namespace qx
