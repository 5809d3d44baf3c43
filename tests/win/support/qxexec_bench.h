// The maintenance program's Wine bench: installations made by hand the way
// the installation engine leaves them (files, folders, registry, an
// association, shortcuts, an INI file, environment variables, a running
// service, a font, a self-registering library, the product's own uninstall
// program), their uninstall log and entry, and before/after pictures of the
// machine's files and registry.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "support/machine_snapshot.h"

namespace qxbench {

std::string WinePath(const std::string& unixPath);
std::string BuildFile(const std::string& relative);  // in the build folder
std::string ArtifactFolder(const std::string& sub);  // ends with a backslash
std::string WindowsFolder();
std::string TempFolder();  // ends with a backslash
using qx::machine::ShellFolder;

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
bool Exists(const std::string& path);
void MakeFolders(const std::string& path);
void RemoveTree(const std::string& path);

// Registry helpers (the default view of this process).
void SetString(HKEY root, const std::string& key, const std::string& name, const std::string& data,
               DWORD type = REG_SZ);
bool ReadString(HKEY root, const std::string& key, const std::string& name, std::string* data);
bool KeyExists(HKEY root, const std::string& key);
void DeleteTree(HKEY root, const std::string& key);
void DeleteValue(HKEY root, const std::string& key, const std::string& name);

// The picture of the machine before and after (tests/support/machine_snapshot.h).
using qx::machine::Differences;
using qx::machine::Snapshot;
using qx::machine::TakeSnapshot;

// Runs a program and waits for its exit code; -1 when it did not start or end in time.
long RunAndWait(const std::string& program, const std::string& arguments, DWORD timeoutMs = 120000);
using qx::machine::InstalledProgramsList;

// The multi-string of files Windows deletes at the next start.
std::vector<std::string> PendingDeletes();
void SetPendingDeletes(const std::vector<std::string>& raw);  // restores the value as read by PendingDeletesRaw
std::vector<std::string> PendingDeletesRaw();

// A hand-made installation.
class Install {
public:
    // code: the product code; name: its folder and display name.
    Install(const std::string& code, const std::string& name);
    const std::string& Code() const { return code_; }
    const std::string& Name() const { return name_; }
    const std::string& App() const { return app_; }  // the installation folder, no trailing backslash
    std::string InstallerFolder() const;
    std::string LogPath() const;

    // One line of the log, as the engine writes it.
    void Log(const std::string& key, const std::string& value) { log_ += key + "=" + value + "\r\n"; }
    void WriteLog() const;
    void WriteRawLog(const std::string& bytes) const;
    // The registration's part: uninstall entry, language file, theme copy.
    void Register(const std::string& languageFile = "") const;

    // The pieces, each made on the machine and logged the engine's way.
    void Begin();  // TOTALFILE, the installation folder and a data folder
    void AddFile(const std::string& relative, const std::string& content);
    void AddFont(const std::string& fileName);
    void AddSelfRegisteringLibrary();
    void AddShortcuts();
    void AddIniFile();
    void AddRegistry();
    void AddAssociation();
    void AddEnvironment(const std::string& appendTo);
    void AddService();
    void AddOwnUninstaller(const std::string& arguments);
    void All(const std::string& appendTo);  // every one of them

    std::string MenuFolder() const;  // the Start-menu folder of the shortcuts

private:
    std::string code_, name_, app_;
    std::string log_;
};

// The copy of qxexec.exe in the Windows folder, as the registration places it.
std::string InstalledQxexec();

}  // namespace qxbench
