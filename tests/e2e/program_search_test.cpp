// setup runs with the administrator's rights, so every program it starts by
// a well-known name is the system's, found by its full path: a stand-in
// planted under that name beside setup.exe or in the folder setup starts in
// (a download folder, a shared package folder) never runs. setup reads its
// package from the folder it starts in, so here setup.exe lies in a folder
// of its own and starts in the package folder, and both hold stand-ins. The package uses
// every such start: a self-registering library (regsvr32), a merge-module
// package (msiexec) and the Start-menu folder opened at the end (explorer).
#include "support/engine_package.h"
#include "support/layout_text.h"
#include "support/system_readback.h"
#include "support/wizard_driver.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

const char* const kTools[] = {"regsvr32.exe", "msiexec.exe", "explorer.exe"};

// Everything the test makes outside the package folder, removed also when it fails.
struct Traces {
    BuiltPackage built;
    std::string exeFolder;     // where setup.exe lies, with backslash
    std::string menuFolder;    // the product's Start-menu folder, with backslash
    std::string windowTitle;   // the folder window's title
    void Remove() const {
        if (HWND shell = FindWindowA(nullptr, windowTitle.c_str())) PostMessageA(shell, WM_CLOSE, 0, 0);
        CleanUp(built);
        RemoveFolderTree(exeFolder);
        // The plain package folder the builder read, beside the built one.
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        const std::string pattern =
            std::string(temp) + "qxe2e_" + std::to_string(GetCurrentProcessId()) + "_*_programsearch_plain";
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA(pattern.c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                RemoveFolderTree(std::string(temp) + found.cFileName + "\\");
            } while (FindNextFileA(find, &found));
            FindClose(find);
        }
        RemoveFolderTree(menuFolder);
        RemoveFolderTree(built.folder);
    }
    ~Traces() { Remove(); }
};

TEST(ProgramSearch, ToolsPlantedBesideSetupOrInTheCurrentFolderNeverRun) {
    const std::string tag = "QxSearch" + std::to_string(GetCurrentProcessId());
    const std::string programs = ShellFolderPath(CSIDL_COMMON_PROGRAMS);
    ASSERT_FALSE(programs.empty());
    const std::string library =
        ReadFileOrEmpty(WinePath(QX_BINARY_DIR) + "\\tests\\engine_test_server.dll");
    ASSERT_FALSE(library.empty()) << "the self-registering test library is built";

    EnginePackage pkg;
    pkg.name = "programsearch";
    // Silent: the run goes to its end by itself.
    pkg.pages = {"welcome.lcd", "complete.lcd"};
    pkg.buildingExtra = "2=Yes\r\n";
    pkg.appinfoExtra = "a9=Yes\r\n";  // opens the Start-menu folder at the end
    pkg.dataInf = Entry("server.dll", "<InstallDir>", 128);  // self-registering
    pkg.payload = {{"F0_server.dll", library}};
    pkg.extraSections =
        "[FOLDERQX]\r\nTOTAL=1\r\n"
        "A0=Start Menu\\Programs Menu\\" + tag + "\\Server\r\nB0=Server\r\nC0=<InstallDir>server.dll\r\n"
        "F0=<InstallDir>\r\nJ0=\r\n"
        "DEFAULTFOLDER=Start Menu\\Programs Menu\\" + tag + "\r\n"
        "[MERGEMODULES]\r\nTOTAL=1\r\nC0=\r\nD0=\r\nE0=65535\r\nF0=\r\nG0=No Condition\r\n";
    pkg.files["theme\\3rdparty.lcd"] = LayoutText("3rdparty", WizardButtons());
    Traces traces;
    traces.menuFolder = programs + "\\" + tag + "\\";
    traces.windowTitle = tag;
    RemoveFolderTree(traces.menuFolder);  // what an earlier, failed run left
    traces.built = BuildEnginePackage(pkg);
    const BuiltPackage& built = traces.built;
    WriteFileBytes(built.folder + "mergemod.msi", "not really an installer package");
    traces.exeFolder = built.folder.substr(0, built.folder.size() - 1) + "_exe\\";
    MakeFolders(traces.exeFolder);
    ASSERT_TRUE(CopyFileA((built.folder + "setup.exe").c_str(), (traces.exeFolder + "setup.exe").c_str(), FALSE));

    const std::string planted = TouchMarkerProgram();
    ASSERT_FALSE(planted.empty());
    std::vector<std::string> plants;
    for (const char* tool : kTools)
        for (const std::string& folder : {traces.exeFolder, built.folder}) {
            WriteFileBytes(folder + tool, planted);
            plants.push_back(folder + tool);
        }

    SetupRun run(traces.exeFolder, nullptr, "", built.folder);
    ASSERT_TRUE(run.Started());
    auto code = run.Process().WaitForExit(milliseconds(90000));
    if (!code) {
        std::string last;
        const auto texts = run.Monitor().Texts();
        for (std::size_t i = texts.size() > 12 ? texts.size() - 12 : 0; i < texts.size(); ++i) last += texts[i] + " | ";
        FAIL() << "a silent run ends without help; its last traces: " << last;
    }
    // The stand-in package is no installer package, so the system's
    // installer refuses it, and a silent run whose module failed ends failed.
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFailed));

    // Each start was made: the system's regsvr32 registered the library, the
    // system's installer was given the package, the folder window shows.
    const std::string registered = built.installDir + "server.dll.registered";
    EXPECT_TRUE(ui::WaitUntil([&] { return FileExists(registered); }, milliseconds(60000)))
        << "the system's regsvr32 registered the library";
    const auto texts = run.Monitor().Texts();
    const std::string installer = "msiexec " + WindowsFolder() + "\\system32\\msiexec.exe /i \"" + built.folder +
                                  "mergemod.msi\" /q";
    EXPECT_EQ(CountOf(texts, installer), 1) << "the system's installer by its full path";
    HWND shell = nullptr;
    EXPECT_TRUE(ui::WaitUntil([&] { return (shell = FindWindowA(nullptr, tag.c_str())) != nullptr; },
                              milliseconds(30000)))
        << "the Start-menu folder opens in the system's folder window";
    // Whatever a stand-in would have done is done by now.
    ui::WaitUntil([] { return false; }, milliseconds(2000));
    for (const auto& p : plants) EXPECT_FALSE(FileExists(p + ".ran")) << p << " ran with setup's rights";
}

}  // namespace
}  // namespace qx::e2e
