// Packages whose run installs files, and what the tests read back: the
// installation folder below Program Files, the uninstall log under the
// Windows folder, the Complete page's status and the run's trace texts.
#pragma once
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/wizard_driver.h"

#include <map>
#include <string>
#include <vector>

namespace qx::e2e {

struct EnginePackage {
    std::string name;
    std::vector<std::string> pages = {"welcome.lcd", "progress.lcd", "complete.lcd"};
    std::string appinfoExtra;   // more APPINFO lines
    std::string currentBuild = "Disk Image";  // BUILDING CURRENTBUILD: the payload's form
    std::string buildingExtra;  // more BUILDING lines
    std::string dialogListExtra;  // more DIALOGLIST lines
    std::string memory = "Any";   // SYSTEM 2: the memory the package requires
    std::string extraSections;  // further script sections, after the others
    // Further files of the plain package by relative path ("payload\x.bmp"
    // travels with the payload, "setup.gif" stays beside setup).
    std::map<std::string, std::string> files;
    std::string dataInf;
    // Payload files by their extracted name ("F0_app.exe"), on the first disk.
    std::map<std::string, std::string> payload;
    // When set: the file list setup reads, put into the built package in
    // place of dataInf (a list the builder itself would refuse).
    std::string shippedDataInf;
    std::string productCode;    // empty: a fresh one
    std::string productName = "Trombela";  // APPINFO a1
    std::string version = "2.0";           // APPINFO a2
    // The installation folder below Program Files; empty: QxE2E\<name>_<pid>.
    std::string installFolder;
    // Ships the built maintenance program (qxpack --maintenance-program), so
    // the run places it in the Windows folder.
    bool shipMaintenanceProgram = false;
    // With currentBuild "Split Files": the bytes of one disk of the set.
    std::uint64_t diskSize = 0;
};

struct BuiltPackage {
    std::string folder;       // with backslash
    std::string productCode;
    std::string installDir;   // the expanded <InstallDir>, with backslash
    std::string logPath;
};

// Installs below <ProgramFilesFolder>\QxE2E\<name>_<pid> unless the package
// names its folder; the Complete page's status text reads "Setup completed"
// unless the language file's error text replaces it. QxE2E itself is made
// beforehand: a run logs the parent folders it makes, and the runs that
// compare their log line by line expect only the folders of their own.
BuiltPackage BuildEnginePackage(const EnginePackage& pkg);
// Removes the installation folder, the log's folder and the product's entry
// in the list of installed programs.
void CleanUp(const BuiltPackage& built);

std::string ProgramFilesFolder();  // without backslash
std::string WindowsFolder();       // without backslash
std::string ReadFileOrEmpty(const std::string& path);
std::vector<std::string> CrLfLines(const std::string& text);
void RemoveFolderTree(const std::string& folderWithBackslash);
void MakeFolders(const std::string& path);

// The attribute line of a file list entry and a whole pair.
std::string Entry(const std::string& name, const std::string& folder, int flags = 0, int osBits = 0,
                  const std::string& feature = "");

// True when every text of `expected` occurs in `texts` in this order.
bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& expected);
int CountOf(const std::vector<std::string>& texts, const std::string& text);

// The phase texts of a whole run, in order.
const std::vector<std::string>& PhaseTexts();

// The Retry / Ignore / Cancel box of the process (it has a Retry button, the
// cancel question has none), and the cancel question.
std::optional<ui::WindowInfo> WaitForCopyBox(DWORD processId, ui::milliseconds timeout = ui::milliseconds(20000));
std::optional<ui::WindowInfo> WaitForQuestion(DWORD processId, ui::milliseconds timeout = ui::milliseconds(10000));
// The static text of a page that is one of these texts, or empty.
std::string PageTextAmong(HWND page, const std::vector<std::string>& candidates);

// Walks welcome (and set-up type with this choice, and the custom page) to
// the Complete page. Empty setupType presses nothing there.
std::optional<PageView> WalkToComplete(SetupRun& run, const std::string& setupType = "");

}  // namespace qx::e2e
