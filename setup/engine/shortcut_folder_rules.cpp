/*
 * Turns FOLDERQX item paths into real folders. MatchShortcutFolder finds the known name at the
 * start of a path, MapShortcutFolder puts the real folder in its place and collapses doubled
 * backslashes, LinkFolderOf cuts off the item, and FoldersBelow lists each level from the shortcut
 * folder down to the link folder.
 */
#include "setup/engine/shortcut_folder_rules.h"

#include "setup/engine/path_parts.h"

namespace qx {

namespace {

// A shared beginning is not enough: "Desktop Tools" begins with "Desktop", but the character after
// it is a blank, so it fails.
bool StartsWithName(const std::string& text, const std::string& name) {
    if (text.compare(0, name.size(), name) != 0) return false;
    return text.size() == name.size() || text[name.size()] == '\\';
}

std::string SingleBackslashes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A network path's leading pair is its own syntax.
    std::size_t i = 0;
    // With three or more leading backslashes this branch is skipped, and the loop collapses the
    // whole run to one.
    if (text.size() > 2 && text[0] == '\\' && text[1] == '\\' && text[2] != '\\') {
        out = "\\\\";
        i = 2;
    }
    for (; i < text.size(); ++i) {
        // A backslash is dropped whenever the output already ends in one, so "C:\\a\\\b" becomes
        // "C:\a\b".
        if (text[i] == '\\' && !out.empty() && out.back() == '\\') continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

ShortcutFolderMatch MatchShortcutFolder(const std::string& text, const ShortcutFolders& f) {
    // Both longer "Start Menu\..." names come first: "Start Menu" alone would also match them,
    // since a backslash follows it.
    const struct {
        const char* name;
        std::string folder;
    } table[] = {
        {"Start Menu\\Programs Menu", f.programs},
        {"Start Menu\\StartUp", f.startup},
        {"Active Desktop", WithoutTrailingBackslash(f.appData) + "\\Microsoft\\Internet Explorer\\Quick Launch"},
        {"Desktop", f.desktop},
        {"Favorites", f.favorites},
        {"Start Menu", f.startMenu},
    };
    ShortcutFolderMatch match;
    for (const auto& entry : table) {
        if (!StartsWithName(text, entry.name)) continue;
        match.found = true;
        match.name = entry.name;
        match.folder = WithoutTrailingBackslash(entry.folder);
        return match;
    }
    return match;
}

std::string MapShortcutFolder(const std::string& text, const ShortcutFolders& folders) {
    const ShortcutFolderMatch match = MatchShortcutFolder(text, folders);
    if (!match.found) return SingleBackslashes(text);
    // The rest keeps its leading backslash: "Desktop\Tools" with a desktop of "C:\D" gives
    // "C:\D\Tools".
    return SingleBackslashes(match.folder + text.substr(match.name.size()));
}

std::string LinkFolderOf(const std::string& expandedItemPath, bool itemIsFolderName) {
    std::string path = WithoutTrailingBackslash(expandedItemPath);
    if (itemIsFolderName) return path.empty() ? std::string() : path + "\\";
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

std::vector<std::string> FoldersBelow(const std::string& shortcutFolder, const std::string& linkFolder) {
    std::vector<std::string> levels;
    const std::string root = EndWithBackslash(WithoutTrailingBackslash(shortcutFolder));
    // The root ends in exactly one backslash, so the comparison checks whole parts, and a link
    // folder equal to the root yields nothing.
    if (root.empty() || linkFolder.size() <= root.size() || !SamePathText(linkFolder.substr(0, root.size()), root))
        return levels;
    for (std::size_t at = root.size(); at < linkFolder.size();) {
        const std::size_t slash = linkFolder.find('\\', at);
        const std::size_t end = slash == std::string::npos ? linkFolder.size() : slash;
        // Empty parts from doubled backslashes are skipped. For the root "P\" and "P\V\Pr\" this
        // adds "P\V\", then "P\V\Pr\", and stops at the end.
        if (end > at) levels.push_back(linkFolder.substr(0, end) + "\\");
        at = end + 1;
    }
    return levels;
}

}  // namespace qx
