// The folders of shortcuts: shortcut folder names to real folders, and the
// folder that receives one shortcut, made level by level with every level
// below the shortcut folder logged as DIR.
#include "setup/base/file_system.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/shortcut_folder_rules.h"

namespace qx {

std::string CQXEngine::MapShortcutFolder(const std::string& text) const {
    return qx::MapShortcutFolder(text, ShortcutFolders{Value(kValuePrograms), Value(kValueStartup),
                                                       Value(kValueAppData), Value(kValueDesktop),
                                                       Value(kValueFavorites), Value(kValueStartMenu)});
}

std::string CQXEngine::PrepareShortcutFolder(const std::string& itemPath) {
    const ShortcutFolders folders{Value(kValuePrograms), Value(kValueStartup), Value(kValueAppData),
                                  Value(kValueDesktop),  Value(kValueFavorites), Value(kValueStartMenu)};
    const ShortcutFolderMatch match = MatchShortcutFolder(itemPath, folders);
    const std::string linkFolder =
        LinkFolderOf(ExpandPath(qx::MapShortcutFolder(itemPath, folders)), match.found && itemPath == match.name);
    // A folder that depends on the current folder would put the link
    // wherever setup happens to run (the original did so for item paths
    // without a known folder name and for empty system folders).
    if (linkFolder.empty() || !IsAbsolutePath(linkFolder)) return std::string();
    if (!match.found) return linkFolder;
    CreateFolderPath(linkFolder);
    // A folder that holds several shortcuts is logged once.
    for (const std::string& level : FoldersBelow(match.folder, linkFolder)) {
        if (!FolderExists(level)) continue;
        std::string key = level;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (m_ShortcutFolders.insert(key).second) WriteLog("DIR", level);
    }
    return linkFolder;
}

}  // namespace qx
