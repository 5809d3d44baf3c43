#include "setup/controller/work_folder.h"

#include "setup/controller/globals.h"

#include <shellapi.h>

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
    // The shell wants a list ending in two zeros.
    std::string from = target;
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&op);
    return GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES;
}

void RemoveWorkFolderNow() {
    if (g_WorkFolderName.empty() || g_TempPath.empty()) return;
    RemoveFolderTree(g_TempPath + g_WorkFolderName, g_PackageFolder.empty() ? g_TempPath : g_PackageFolder);
}

}  // namespace qx
