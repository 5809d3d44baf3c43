/*
 * String-only helpers for the package location step: path joins, the work folder's name and its
 * variants for each attempt, the private folder's security descriptor, and resolving
 * "<ResourceDir>". None of them touches the file system.
 */
#include "setup/controller/folder_rules.h"

#include "setup/controller/token_expansion.h"

#include <cstdio>

namespace qx {

std::string WithTrailingBackslash(const std::string& path) {
    if (!path.empty() && path.back() == '\\') return path;
    return path + "\\";
}

std::string CurrentDriveOf(const std::string& packageFolder) {
    std::size_t slash = packageFolder.find('\\');
    // A path with no backslash is kept whole: "C:" gives "C:\". A UNC path's first backslash is at
    // 0, so "\\srv\x" gives "\".
    return packageFolder.substr(0, slash) + "\\";
}

std::string ThemeFileDestination(const std::string& themeFolder, const std::string& fileName) {
    std::string dest = themeFolder + fileName;
    ReplaceAll(dest, "^!", "");
    return dest;
}

std::string WorkFolderName(int hour, int minute, int second) {
    char buf[16];
    // The remainders keep each field at two digits: 9, 5 and 7 give "qx090507".
    std::snprintf(buf, sizeof buf, "qx%02d%02d%02d", hour % 100, minute % 100, second % 100);
    return buf;
}

std::string WorkFolderCandidate(const std::string& name, int attempt, unsigned long random) {
    if (attempt <= 0) return name;
    char buf[16];
    // The mask keeps eight hex digits where unsigned long is wider: attempt 1 with random 0x1a2b
    // gives "qx090507_00001a2b".
    std::snprintf(buf, sizeof buf, "_%08lx", random & 0xFFFFFFFFul);
    return name + buf;
}

std::string PrivateFolderDescriptor(const std::string& userSid) {
    // "P" blocks inheritance from above; "OICI" passes each entry to the files and folders inside;
    // "FA" is full access for SY (SYSTEM), BA (administrators) and the user.
    return "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + userSid + ")";
}

std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolveResourceText(const std::string& text, bool resourcesInPayload,
                                const std::string& workFolderName, const std::string& packageFolder) {
    const std::string token = "<ResourceDir>";
    if (text.find(token) == std::string::npos) return text;
    std::string rest = text;
    // Every occurrence of the token is removed, not only the first.
    ReplaceAll(rest, token, "");
    if (resourcesInPayload) return "<TempFolder>\\" + workFolderName + "\\" + rest;  // caller expands
    // This assumes the package folder ends in a backslash: "C:\pkg\" with "\a.bmp" gives
    // "C:\pkg\DiskImage1\a.bmp".
    return packageFolder + "DiskImage1" + rest;
}

}  // namespace qx
