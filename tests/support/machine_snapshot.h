// A picture of the machine for tests that change it and must leave it as it
// was (an installation and its removal): every file and folder on drive C:
// and the registry trees an installation touches, compared entry by entry.
// Shared by the maintenance program's Wine bench and the end-to-end runs.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace qx::machine {

// Everything under drive C (but the temporary folders, where programs come
// and go, and the user's own folders, which Wine links to the Unix home
// folder) and the registry trees an installation touches, as path -> text:
// a file's size and time, a value's type and bytes.
struct Snapshot {
    std::map<std::string, std::string> entries;
};
Snapshot TakeSnapshot();
// Lines "+ x", "- x", "~ x" for what the second has more, less or changed.
std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after);

// Path and name helpers the picture uses, for its callers too: the text in
// lower case (ASCII), a folder without trailing backslashes (a drive root
// keeps its own), and a shell folder by its CSIDL.
std::string LowerCase(std::string text);
std::string WithoutTrailingBackslashes(std::string folder);
std::string ShellFolder(int csidl);

// What `uninstaller --list` prints (the list of installed programs Wine shows).
std::string InstalledProgramsList();

}  // namespace qx::machine
