#include "setup/controller/work_folder.h"

#include "setup/controller/globals.h"

#include <cctype>

namespace qx {

namespace {

std::string WithoutTrailingBackslashes(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Deletes what the folder holds, then the folder. A linked folder (a junction)
// is removed as a link, never followed; read-only files are made writable
// first. The shell's delete took several seconds over a few thousand files
// under Wine, a plain walk a small part of that.
void DeleteTree(const std::string& folder, int depth) {
    constexpr int kMaxDepth = 64;  // far deeper than any work folder
    if (depth <= kMaxDepth) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                const std::string path = folder + "\\" + name;
                const DWORD a = found.dwFileAttributes;
                if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
                if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
                    DeleteTree(path, depth + 1);
                else if (a & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(path.c_str());
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

bool PathIsInside(const std::string& path, const std::string& folder) {
    const std::string p = WithoutTrailingBackslashes(path), f = WithoutTrailingBackslashes(folder);
    if (f.empty() || p.size() < f.size()) return false;
    if (!SameNoCase(p.substr(0, f.size()), f)) return false;
    return p.size() == f.size() || p[f.size()] == '\\' || p[f.size()] == '/';
}

bool RemoveFolderTree(const std::string& folder, const std::string& moveTo) {
    const std::string target = WithoutTrailingBackslashes(folder);
    if (target.empty()) return true;
    DWORD a = GetFileAttributesA(target.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return true;
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    char current[MAX_PATH] = "";
    DWORD n = GetCurrentDirectoryA(MAX_PATH, current);
    if (n > 0 && n < MAX_PATH && PathIsInside(current, target)) SetCurrentDirectoryA(moveTo.c_str());
    DeleteTree(target, 0);
    return GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES;
}

void RemoveWorkFolderNow() {
    if (g_WorkFolderName.empty() || g_TempPath.empty()) return;
    RemoveFolderTree(g_TempPath + g_WorkFolderName, g_PackageFolder.empty() ? g_TempPath : g_PackageFolder);
}

}  // namespace qx
