// Paths as the uninstall log names them, checked before anything is done
// with them. Only full local paths ("C:\folder\file") are followed; the log
// writer's doubled backslashes are tolerated; anything that could name
// another place than it seems to (".." parts, devices, streams, wildcards,
// network paths, an unexpanded path variable) is refused.
//
// Comparisons fold ASCII letters only: the log is in the ANSI code page, and
// two different accented letters are never taken for one.
#pragma once
#include <string>
#include <vector>

namespace qx {

enum class PathVerdict {
    Ok,
    NotFull,             // relative, rooted without a drive, or empty
    NetworkOrDevice,     // \\server\share, \\?\..., \\.\...
    UnexpandedVariable,  // still holds "<" or ">"
    Unsafe,              // "..", ".", a device name, a stream, a wildcard, a part ending in a dot or space
    TooLong,             // more than the 259 characters the ANSI file functions take
};

// Checks a path from the log and, when it is usable, gives it in a plain
// form: backslashes only, no doubled backslash, no trailing backslash (a
// drive root stays "C:\"). *hadTrailingSlash tells whether the log wrote one
// (the companion tools' FILE lines name folders that way).
PathVerdict CheckLogPath(const std::string& raw, std::string* plain, bool* hadTrailingSlash = nullptr);

std::string FoldCase(std::string s);
bool SameText(const std::string& a, const std::string& b);  // ASCII case folded
bool SamePath(const std::string& a, const std::string& b);
// True when path is folder itself or lies below it (both in plain form).
bool IsSameOrInside(const std::string& path, const std::string& folder);
bool IsInside(const std::string& path, const std::string& folder);  // strictly below
// "C:" in capitals, or "" for a path without a drive letter.
std::string DriveOf(const std::string& path);
// Number of parts after the drive: "C:\" is 0, "C:\a\b" is 2.
int PathDepth(const std::string& path);
std::string ParentOf(const std::string& path);    // "C:\a" for "C:\a\b"; "C:\" for "C:\a"
std::string FileNameOf(const std::string& path);  // "b" for "C:\a\b"
std::string ExtensionOf(const std::string& path);  // ".dll", lower case; "" without one
// A path in plain form with a trailing backslash removed ("C:\a\" -> "C:\a"),
// for folders that come from the system with or without one.
std::string PlainFolder(std::string folder);

}  // namespace qx
