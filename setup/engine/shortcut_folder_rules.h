// Shortcut folder names of FOLDERQX item paths ("Start Menu\Programs Menu",
// "Desktop", ...) and the real folders they stand for, and which folders a
// shortcut's item path asks to be made below them. Pure: the real folders
// come from the engine's values (all users' or the current user's, as the
// script chose).
#pragma once
#include <string>
#include <vector>

namespace qx {

struct ShortcutFolders {
    std::string programs;   // value 24: Programs folder of the Start menu
    std::string startup;    // value 18
    std::string appData;    // value 15: holds the Quick Launch bar's folder
    std::string desktop;    // value 19
    std::string favorites;  // value 9
    std::string startMenu;  // value 23
};

// The folder a known shortcut folder name stands for, and how much of the
// text it took.
struct ShortcutFolderMatch {
    bool found = false;
    std::string name;    // as written in the item path
    std::string folder;  // the real folder, without trailing backslash
};

// The known name the text begins with, as a whole first part (followed by a
// backslash or the end), tried in this order: "Start Menu\Programs Menu",
// "Start Menu\StartUp", "Active Desktop" (the Quick Launch bar), "Desktop",
// "Favorites", "Start Menu". Names compare case-sensitively.
ShortcutFolderMatch MatchShortcutFolder(const std::string& text, const ShortcutFolders& folders);

// The item path with its leading shortcut folder name replaced by the real
// folder, then every doubled backslash made single (a network path keeps its
// leading pair). A text that begins with no known name is only cleaned so.
// The original replaced the names wherever they occurred, so a folder named
// "Desktop Tools" below the Programs folder became the desktop's path.
std::string MapShortcutFolder(const std::string& text, const ShortcutFolders& folders);

// The folder that receives the item: the mapped, expanded item path without
// its last part, with a trailing backslash ("C:\...\Programs\Product\" for
// "Start Menu\Programs Menu\Product\Help"). A path that is a shortcut folder
// name alone names that folder itself. Empty when no folder remains.
std::string LinkFolderOf(const std::string& expandedItemPath, bool itemIsFolderName);

// The folders between a shortcut folder and the link folder, outermost
// first, each with a trailing backslash: for the Programs folder P and the
// link folder P\Vendor\Product\ these are P\Vendor\ and P\Vendor\Product\.
// Nothing when the link folder is the shortcut folder itself or lies
// elsewhere. The shortcut folder itself is never among them: it is the
// system's, not the product's.
std::vector<std::string> FoldersBelow(const std::string& shortcutFolder, const std::string& linkFolder);

}  // namespace qx
