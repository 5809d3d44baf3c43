/*
 * Keeps a process-wide list of folders behind one mutex: NoteFolderMadeEarly appends to it, and
 * FoldersMadeEarly returns a copy, so a reader never sees the list while it is being changed.
 */
#include "setup/base/folders_made_early.h"

#include <mutex>

namespace qx {

namespace {

std::mutex& Guard() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& Folders() {
    static std::vector<std::string> folders;
    return folders;
}

}  // namespace

void NoteFolderMadeEarly(const std::string& folder) {
    std::lock_guard<std::mutex> lock(Guard());
    Folders().push_back(folder);
}

std::vector<std::string> FoldersMadeEarly() {
    std::lock_guard<std::mutex> lock(Guard());
    return Folders();
}

}  // namespace qx
