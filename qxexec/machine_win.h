// The undo machine on Windows: files through the file functions, the
// registry, the service control manager, the font table, regsvr32 for
// libraries. Libraries outside the known-DLL list (sfc, version) are loaded
// from the system folder when a step needs them.
#pragma once
#include <windows.h>

#include <string>

#include "qxexec/undo_machine.h"

namespace qx {

HKEY RootKey(RegRoot root);

class WinUndoMachine : public UndoMachine {
public:
    PathKind Kind(const std::string& path) override;
    ActResult RemoveFile(const std::string& path) override;
    bool DeleteAtRestart(const std::string& path) override;
    std::vector<std::string> FolderEntries(const std::string& path) override;
    ActResult RemoveFolder(const std::string& path) override;
    ActResult RemoveTree(const std::string& path) override;
    unsigned long LastError() override { return lastError_; }

    unsigned long SharedCount(const std::string& path) override;
    bool BelongsToWindows(const std::string& path) override;

    std::vector<FontEntry> FontEntriesFor(const std::string& fileName) override;
    bool DeleteFontEntry(const std::string& valueName) override;
    void UnloadFont(const std::string& path) override;

    bool ExportsUnregister(const std::string& path) override;
    ProgramRun Unregister(const std::string& path) override;

    RegistryContent Content(RegRoot root, const std::string& key) override;
    StringValue ReadString(RegRoot root, const std::string& key, const std::string& name) override;
    ActResult WriteString(RegRoot root, const std::string& key, const std::string& name, const std::string& data,
                          bool expandable) override;
    ActResult DeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
    ActResult DeleteKey(RegRoot root, const std::string& key) override;
    ActResult DeleteKeyTree(RegRoot root, const std::string& key) override;

    ServiceQuery QueryService(const std::string& name, std::string* commandLine) override;
    bool StopService(const std::string& name) override;
    ActResult DeleteService(const std::string& name) override;

    ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                          const std::string& folder) override;

    void FontsChanged() override;
    void EnvironmentChanged() override;
    void AssociationsChanged() override;

    // How long the product's own uninstall program and a library's
    // unregistration may take before the removal goes on without them.
    DWORD uninstallerTimeout = 15 * 60 * 1000;
    DWORD unregisterTimeout = 60 * 1000;
    DWORD serviceStopTimeout = 30 * 1000;

private:
    ActResult Fail(DWORD error);
    ActResult RemoveAsLogged(const std::string& path, bool folder);
    ProgramRun Start(const std::string& program, const std::string& commandLine, const std::string& folder,
                     DWORD timeout);
    unsigned long lastError_ = 0;
};

// Runs a program with a command line and waits for it up to timeout.
ProgramRun RunAndWait(const std::string& program, const std::string& commandLine, const std::string& folder,
                      DWORD timeout, DWORD* error);

}  // namespace qx
