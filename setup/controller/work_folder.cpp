#include "setup/controller/work_folder.h"

#include "setup/controller/folder_rules.h"
#include "setup/controller/globals.h"

#include <sddl.h>

#include <cctype>
#include <random>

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
// is never followed nor removed; read-only files are made writable first. The shell's delete took several seconds over a few thousand files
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
                // A linked folder stays as it is: Wine's removal of a link
                // removes the folder it leads to when that is empty, and no
                // link in a private folder was made by this run.
                if (a & FILE_ATTRIBUTE_REPARSE_POINT) continue;
                if (a & FILE_ATTRIBUTE_DIRECTORY)
                    DeleteTree(path, depth + 1);
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }
    RemoveDirectoryA(folder.c_str());
}

// The private descriptor for the user running setup.
class PrivateSecurity {
public:
    PrivateSecurity() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size ? size : 1, '\0');
        char* userSid = nullptr;
        if (size && GetTokenInformation(token, TokenUser, &buffer[0], size, &size) &&
            ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(&buffer[0])->User.Sid, &userSid)) {
            const std::string sddl = PrivateFolderDescriptor(userSid);
            LocalFree(userSid);
            ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor_,
                                                                 nullptr);
        }
        CloseHandle(token);
    }
    ~PrivateSecurity() {
        if (descriptor_) LocalFree(descriptor_);
    }
    PrivateSecurity(const PrivateSecurity&) = delete;
    PrivateSecurity& operator=(const PrivateSecurity&) = delete;

    SECURITY_ATTRIBUTES* Attributes() {
        if (!descriptor_) return nullptr;
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
        attributes_.bInheritHandle = FALSE;
        return &attributes_;
    }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_ = {};
};

unsigned long RandomSuffix() {
    std::random_device device;
    return static_cast<unsigned long>(device()) ^ (static_cast<unsigned long>(GetTickCount()) << 7) ^
           static_cast<unsigned long>(GetCurrentProcessId());
}

}  // namespace

bool CreateWorkFolder(const std::string& tempPath, const std::string& name, std::string* created,
                      unsigned long* error) {
    constexpr int kAttempts = 16;
    PrivateSecurity security;
    SECURITY_ATTRIBUTES* attributes = security.Attributes();
    // Without the private list the folder would take the temporary folder's,
    // which other users may read when that is the Windows one.
    if (!attributes) {
        if (error) *error = GetLastError();
        return false;
    }
    DWORD last = ERROR_ALREADY_EXISTS;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string candidate = WorkFolderCandidate(name, attempt, RandomSuffix());
        if (CreateDirectoryA((tempPath + candidate).c_str(), attributes)) {
            if (created) *created = candidate;
            return true;
        }
        last = GetLastError();
        // Only a taken name is worth another try; a missing or read-only
        // temporary folder stays so.
        if (last != ERROR_ALREADY_EXISTS && last != ERROR_FILE_EXISTS && last != ERROR_ACCESS_DENIED &&
            last != ERROR_FILE_NOT_FOUND)
            break;
    }
    if (error) *error = last;
    return false;
}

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
    // A link in the folder's place leads to somebody else's folder: it is
    // not ours to remove, nor is the link.
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return false;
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
