#include "setup/engine/temp_removal_rules.h"

#include <cctype>

namespace qx {

namespace {

bool SameIgnoringCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Backslashes a path must have, beyond a trailing one, before it may move up:
// "C:\a\b" (two) may become "C:\a", which may not; a share "\\srv\share\a\b"
// (five) may become "\\srv\share\a", which may not.
std::size_t BackslashesToMoveUp(const std::string& path) {
    return path.compare(0, 2, "\\\\") == 0 ? 5 : 2;
}

std::size_t CountBackslashes(const std::string& path) {
    std::size_t n = 0;
    for (char c : path)
        if (c == '\\') ++n;
    return n;
}

}  // namespace

bool FolderContains(const std::string& folder, const std::string& path) {
    if (folder.empty() || folder.size() + 1 >= path.size()) return false;
    for (std::size_t i = 0; i < folder.size(); ++i)
        if (!SameIgnoringCase(folder[i], path[i])) return false;
    return path[folder.size()] == '\\';
}

std::string CurrentFolderForRemoval(const std::string& current, const std::string& workFolder) {
    std::string folder = current;
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    // Each step removes one component, so the loop ends.
    while (!FolderContains(folder, workFolder) && CountBackslashes(folder) >= BackslashesToMoveUp(folder))
        folder.erase(folder.rfind('\\'));
    return folder;
}

}  // namespace qx
