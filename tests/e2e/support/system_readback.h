// Reading back what an installation changed beyond its files: registry
// values, shell links and Internet shortcuts, services, and cleaning them
// away afterwards.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace qx::e2e {

struct RegistryRead {
    DWORD type = REG_NONE;
    std::string bytes;
    std::string Text() const { return std::string(bytes.c_str()); }
    DWORD Number() const;
};
std::optional<RegistryRead> ReadRegistryValue(HKEY root, const std::string& key, const std::string& name);
bool RegistryKeyPresent(HKEY root, const std::string& key);
void DeleteRegistryKeyTree(HKEY root, const std::string& key);
void DeleteRegistryValue(HKEY root, const std::string& key, const std::string& name);

struct ShellLinkRead {
    bool loaded = false;
    std::string target, arguments, workingFolder, iconFile, description;
    int iconIndex = 0;
};
ShellLinkRead ReadLink(const std::string& file);
std::string ReadUrl(const std::string& file);

struct ServiceRead {
    bool exists = false;
    DWORD state = 0, startType = 0;
    std::string program;
};
ServiceRead ReadService(const std::string& name);
// Stops and deletes it (the test's own service).
void RemoveService(const std::string& name);

std::string ShellFolderPath(int csidl);

}  // namespace qx::e2e
