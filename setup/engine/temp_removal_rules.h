// Where the process's current folder goes before the work folder is deleted:
// a process cannot delete the folder it stands in.
#pragma once
#include <string>

namespace qx {

// True when folder is a proper ancestor of path: shorter than the path less
// one character, equal to its beginning without regard to case, and followed
// there by a backslash.
bool FolderContains(const std::string& folder, const std::string& path);

// Moves current up one folder at a time until it contains workFolder, but
// never onto a drive's (or share's) root: a current folder outside the work
// folder's branch ends at the folder directly below its root. A current
// folder that already contains the work folder is returned as it is.
std::string CurrentFolderForRemoval(const std::string& current, const std::string& workFolder);

}  // namespace qx
