/*
 * Gives each maintenance test a known starting machine and puts the machine back afterwards. SetUp
 * finds the installed maintenance program, saves the raw pending-delete list, sets a user variable
 * and takes the first picture. Make adds an installation, removes what earlier runs left of it and
 * takes the picture again, so Make must be called before any change the test wants Changes to
 * report. TearDown cleans every installation made, removes the test service and the variable, and
 * writes the saved pending-delete list back.
 */
#include "support/qxexec_fixture.h"

#include <windows.h>

namespace qxbench {

namespace {

// Stops and then deletes the service, ignoring both results, so a service that is already stopped
// or gone raises no error; a missing service or no manager access does nothing.
void RemoveService(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return;
    if (SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS)) {
        SERVICE_STATUS status;
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        DeleteService(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
}

}  // namespace

// Every line gets its own newline, the last one included: {"a","b"} gives "a\nb\n", and an empty
// vector gives "".
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// Asks only for connect and status rights; the answer is true only when the service could be
// opened with those rights.
bool ServiceExists(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    SC_HANDLE service = OpenServiceA(manager, name, SERVICE_QUERY_STATUS);
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return service != nullptr;
}

void MachineTest::SetUp() {
    qxexec_ = InstalledQxexec();
    // Every Windows has the folder the products' installer folders go in.
    MakeFolders(WindowsFolder() + "\\Installer");
    // Read raw before anything else, so TearDown writes back exactly the list the machine had,
    // whatever the test's uninstalls add to it.
    pending_ = PendingDeletesRaw();
    DeleteFileA((TempFolder() + "qxexec_test_uninstaller.txt").c_str());
    // A variable of the user's that an installation appends to.
    SetString(HKEY_CURRENT_USER, "Environment", "QXBENCH_LIST", "C:\\Keep");
    // The variable is set before the picture, so its value belongs to the starting state and only
    // later changes to it show up.
    before_ = TakeSnapshot();
}

void MachineTest::TearDown() {
    for (const auto& install : installs_) Clean(*install);
    RemoveService("QxexecTestService");
    DeleteValue(HKEY_CURRENT_USER, "Environment", "QXBENCH_LIST");
    SetPendingDeletes(pending_);
}

void MachineTest::Clean(const Install& i) {
    RemoveTree(i.App());
    RemoveTree(i.InstallerFolder());
    RemoveTree(i.MenuFolder());
    // Only the uninstall entry depends on the code; the maker and library keys and the two values
    // are fixed names, so cleaning any one installation removes them for all.
    DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + i.Code());
    DeleteTree(HKEY_LOCAL_MACHINE, "Software\\QxexecBenchMaker");
    DeleteTree(HKEY_CURRENT_USER, "Software\\QxexecTestLibrary");
    DeleteValue(HKEY_CURRENT_USER, "Environment", "QXBENCH_HOME");
    DeleteValue(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", i.Name());
}

Install& MachineTest::Make(const std::string& code, const std::string& name) {
    installs_.emplace_back(new Install(code, name));
    // What an earlier, failed run of the test left goes before the picture
    // of the machine is taken.
    Clean(*installs_.back());
    // Taken again after Clean, so Changes reports only what happens after this call, not the
    // removal of leftovers.
    before_ = TakeSnapshot();
    return *installs_.back();
}

}  // namespace qxbench
