// Small path texts the system-changes sections share.
#pragma once
#include <string>

namespace qx {

// The part after the last backslash ("C:\a\b.ico" gives "b.ico"); the whole
// text when it has none.
std::string PathFileName(const std::string& path);

// The text without one trailing backslash.
std::string WithoutTrailingBackslash(const std::string& text);

// The text with one trailing backslash (added when missing; "" stays "").
std::string EndWithBackslash(const std::string& text);

// A drive path ("C:\...") or a network path ("\\server\..."): a folder that
// does not depend on the process's current folder.
bool IsAbsolutePath(const std::string& path);

// A name Windows can give a file: not empty, none of \ / : * ? " < > | or
// control characters, and not only dots and blanks.
bool IsPlainFileName(const std::string& name);

// Case-insensitive (ASCII) comparison of paths, as the file system compares them.
bool SamePathText(const std::string& a, const std::string& b);

}  // namespace qx
