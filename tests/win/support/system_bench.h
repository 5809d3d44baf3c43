// What the tests of the system-changes phases need besides an engine bench:
// a setup script for the run, folders standing in for the shell folders,
// and readers of what the phases left in the registry and in shortcuts.
#pragma once
#include "support/engine_bench.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace enginetest {

// Writes setup.inf into the work folder and makes it the run's script.
void WriteScript(EngineBench& bench, const std::string& text);

// Points the engine's shell-folder values (Programs, Startup, Application
// Data, Desktop, Favorites, Start Menu) at fresh folders below `root`
// (with backslash) and returns that root.
struct ShellFolderBench {
    std::string root, programs, startup, appData, desktop, favorites, startMenu;
};
ShellFolderBench UseTestShellFolders(EngineBench& bench);

struct RegistryData {
    DWORD type = REG_NONE;
    std::string bytes;
};
// The value as stored, or nothing when key or value is missing.
std::optional<RegistryData> ReadRegistry(HKEY root, const std::string& key, const std::string& name);
bool RegistryKeyExists(HKEY root, const std::string& key);
void DeleteRegistryTree(HKEY root, const std::string& key);
std::string StringOf(const RegistryData& data);  // up to the first NUL
DWORD DwordOf(const RegistryData& data);

struct LinkFacts {
    bool loaded = false;
    std::string target, arguments, workingFolder, iconFile, description;
    int iconIndex = 0;
    int showCommand = 0;  // as the file's header keeps it
};
// A .lnk file read back through the shell's link object.
LinkFacts ReadShellLink(const std::string& linkFile);
// The address of a .url file, read back through the Internet-shortcut object.
std::string ReadInternetShortcut(const std::string& file);

// A file of the build's artifacts folder (screenshots), made when missing.
std::string ArtifactPath(const std::string& sub, const std::string& name);

// Log lines that start with the key and "=".
std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& key);

}  // namespace enginetest
