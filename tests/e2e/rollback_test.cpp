// Runs that do not end well leave the machine as it was. A run that fails at
// a critical file, one the user cancels during its copy, and a second run
// over an installed copy cancelled during its copy or in the service question
// (after it has rewritten shortcuts, the INI file, registry values, the file
// type and the environment) are undone before setup ends: the picture of the
// machine afterwards is the picture before, a file the run replaced holds its
// earlier contents, a user's file beside it is untouched, and an earlier
// installation keeps its log and its entry and is removed whole afterwards.
// A file kept by "keep existing" that was there before the installation
// survives the removal.
#include "support/machine_snapshot.h"
#include "support/maintenance_run.h"
#include "support/product_test.h"
#include "support/system_readback.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <random>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// Bytes a cabinet cannot squeeze, so a payload spans the disks of a set.
std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
    return bytes;
}

std::string TestServiceProgram() { return WinePath(QX_BINARY_DIR) + "\\tests\\qx_test_service.exe"; }

class Rollback : public ProductTest {
protected:
    // The product of MakeProduct, changed before it is built.
    void MakeWith(const std::string& name, const std::function<void(EnginePackage&)>& change) {
        product_ = MakeProduct(name);
        change(product_.package);
        built_ = BuildEnginePackage(product_.package);
        RemoveProductTraces(product_, built_);
        MachineAsEveryWindowsHasIt();
    }
    // What the user has in the installation folder before the run: a file of
    // the product's name that the run replaces, and one of their own.
    void UsersFolder() {
        MakeFolders(built_.installDir);
        WriteFileBytes(built_.installDir + "app.exe", "the user's earlier program");
        WriteFileBytes(built_.installDir + "notes.txt", "the user's notes");
    }
    void ExpectUsersFolder() {
        EXPECT_EQ(ReadFileOrEmpty(built_.installDir + "app.exe"), "the user's earlier program");
        EXPECT_EQ(ReadFileOrEmpty(built_.installDir + "notes.txt"), "the user's notes");
    }
    // The Complete page says how the run ended and that nothing changed;
    // Finish ends setup with the code of that way out.
    void ExpectCompleteSaysUnchanged(SetupRun& run, HWND notThis, const std::string& how, SetupExitCode code) {
        auto complete = WaitForPage(run.Process().Id(), "complete", notThis, milliseconds(60000));
        ASSERT_TRUE(complete) << "the run ends on the Complete page";
        const std::string said = "The installation of " + product_.package.productName + " " + how +
                                 ". Your computer was left unchanged.";
        std::string notUndone;
        for (const auto& t : run.Monitor().Texts())
            if (t.rfind("not undone: ", 0) == 0) notUndone += t + "\n";
        EXPECT_EQ(PageTextAmong(complete->hwnd, {"Setup completed", said, product_.package.productName +
                                                                               " was not installed."}),
                  said)
            << notUndone;
        ASSERT_TRUE(Press(*complete, "Finish"));
        auto exit = run.Process().WaitForExit(milliseconds(15000));
        ASSERT_TRUE(exit);
        EXPECT_EQ(*exit, static_cast<DWORD>(code));
        EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is removed";
    }
    void ExpectNothingRegistered() {
        EXPECT_FALSE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)));
        EXPECT_EQ(machine::InstalledProgramsList().find(product_.package.productName), std::string::npos);
        EXPECT_FALSE(FileExists(built_.logPath));
    }
    // Cancels the run through the Progress page while the copy box holds the
    // worker at the held file, then lets the worker go on to see the cancel.
    void CancelDuringTheCopy(SetupRun& run, HWND* welcome) {
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        *welcome = page->hwnd;
        auto box = WaitForCopyBox(pid);
        ASSERT_TRUE(box) << "the copy of the held file fails";
        auto progress = CurrentPage(pid);
        ASSERT_TRUE(progress && progress->name == "progress");
        ASSERT_TRUE(Press(*progress, "Cancel"));
        auto question = WaitForQuestion(pid);
        ASSERT_TRUE(question);
        ui::ClickButton(ui::FindChildById(question->hwnd, IDOK)->hwnd);
        auto ignore = ui::FindChildByText(box->hwnd, "Ignore");
        ASSERT_TRUE(ignore);
        ui::ClickButton(ignore->hwnd);
    }
    // The second payload file held open without sharing: its copy fails and
    // the copy box holds the run in its file copy.
    HANDLE HoldSecondPayloadFile() {
        const std::string source = built_.folder + "DiskImage1\\F1_readme.txt";
        return CreateFileA(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
};

TEST_F(Rollback, ARunThatFailsAtACriticalFileLeavesTheMachineAsItWas) {
    MakeWith("Failed", [](EnginePackage& pkg) {
        // The list setup reads names a critical file the package lacks.
        pkg.shippedDataInf = pkg.dataInf + Entry("missing.dll", "<InstallDir>", 16);
    });
    UsersFolder();
    const machine::Snapshot before = machine::TakeSnapshot();
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        auto box = WaitForCopyBox(pid);
        ASSERT_TRUE(box) << "the critical file cannot be installed";
        auto cancel = ui::FindChildByText(box->hwnd, "Cancel");
        ASSERT_TRUE(cancel);
        ui::ClickButton(cancel->hwnd);
        ASSERT_NO_FATAL_FAILURE(ExpectCompleteSaysUnchanged(run, page->hwnd, "failed", kExitFailed));
    }
    const Lines changed = machine::Differences(before, machine::TakeSnapshot());
    EXPECT_TRUE(changed.empty()) << JoinedLines(changed);
    ExpectUsersFolder();
    ExpectNothingRegistered();
}

TEST_F(Rollback, ARunCancelledDuringItsCopyLeavesTheMachineAsItWas) {
    Make("Cancelled");
    UsersFolder();
    const machine::Snapshot before = machine::TakeSnapshot();
    HANDLE held = HoldSecondPayloadFile();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        HWND welcome = nullptr;
        CancelDuringTheCopy(run, &welcome);
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ExpectCompleteSaysUnchanged(run, welcome, "was cancelled", kExitCancelled));
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    const Lines changed = machine::Differences(before, machine::TakeSnapshot());
    EXPECT_TRUE(changed.empty()) << JoinedLines(changed);
    ExpectUsersFolder();
    ExpectNothingRegistered();
}

// Cancel at the disk prompt of a split set is a cancel like the others: what
// the run unpacked from the first disk goes again, a file it unpacked over
// gets its earlier contents back, and setup ends as cancelled.
TEST_F(Rollback, CancelAtASplitSetsDiskPromptIsUndoneLikeAnyCancel) {
    MakeWith("Split", [](EnginePackage& pkg) {
        pkg.currentBuild = "Split Files";
        // Small disks: the maintenance program alone would fill one.
        pkg.shipMaintenanceProgram = false;
        pkg.diskSize = 160 * 1024;
        pkg.dataInf = Entry("one.bin", "<InstallDir>") + Entry("two.bin", "<InstallDir>") +
                      Entry("three.bin", "<InstallDir>");
        pkg.payload = {{"F0_one.bin", Noise(100000, 1)}, {"F1_two.bin", Noise(100000, 2)},
                       {"F2_three.bin", Noise(100000, 3)}};
    });
    MakeFolders(built_.installDir);
    WriteFileBytes(built_.installDir + "one.bin", "the user's earlier one");
    WriteFileBytes(built_.installDir + "notes.txt", "the user's notes");
    const machine::Snapshot before = machine::TakeSnapshot();
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        // The second disk is not in the drive.
        auto box = ui::WaitForWindow(
            pid, [](const ui::WindowInfo& w) { return w.className == "#32770" && w.text == "Setup"; },
            milliseconds(30000));
        ASSERT_TRUE(box) << "the disk prompt shows";
        auto text = ui::FindChild(box->hwnd, [](const ui::WindowInfo& c) {
            return c.className == "Static" && c.text.rfind("Please insert DISK2.", 0) == 0;
        });
        EXPECT_TRUE(text) << "it asks for the second disk";
        auto cancel = ui::FindChildByText(box->hwnd, "Cancel");
        ASSERT_TRUE(cancel);
        ui::ClickButton(cancel->hwnd);
        ASSERT_NO_FATAL_FAILURE(ExpectCompleteSaysUnchanged(run, page->hwnd, "was cancelled", kExitCancelled));
    }
    const Lines changed = machine::Differences(before, machine::TakeSnapshot());
    EXPECT_TRUE(changed.empty()) << JoinedLines(changed);
    EXPECT_EQ(ReadFileOrEmpty(built_.installDir + "one.bin"), "the user's earlier one");
    EXPECT_EQ(ReadFileOrEmpty(built_.installDir + "notes.txt"), "the user's notes");
    ExpectNothingRegistered();
}

TEST_F(Rollback, ASecondRunCancelledDuringItsCopyLeavesTheInstalledCopyWhole) {
    Make("Again");
    DeleteFileA(InstalledMaintenanceProgram().c_str());
    const machine::Snapshot before = machine::TakeSnapshot();
    ASSERT_EQ(InstallThroughWindows(built_), "");
    const std::string log = ReadFileOrEmpty(built_.logPath);
    ASSERT_EQ(CrLfLines(log), ProductLog(product_, built_));
    const machine::Snapshot installed = machine::TakeSnapshot();
    HANDLE held = HoldSecondPayloadFile();
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        HWND welcome = nullptr;
        CancelDuringTheCopy(run, &welcome);
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ExpectCompleteSaysUnchanged(run, welcome, "was cancelled", kExitCancelled));
    }
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    const Lines changed = machine::Differences(installed, machine::TakeSnapshot());
    EXPECT_TRUE(changed.empty()) << JoinedLines(changed);
    EXPECT_EQ(ReadFileOrEmpty(built_.logPath), log) << "the earlier log is the product's record still";
    EXPECT_TRUE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)));
    EXPECT_NE(machine::InstalledProgramsList().find(product_.package.productName), std::string::npos);

    // The earlier installation goes whole.
    const SilentOutcome removal = RemoveSilently(built_.productCode);
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(*removal.exitCode, 0u);
    const Lines left = LeftSince(before);
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
}

TEST_F(Rollback, ASecondRunCancelledAfterItsSystemChangesPutsThemAllBack) {
    const std::string service = "QxE2ERollback" + std::to_string(GetCurrentProcessId());
    RemoveService(service);
    // The test's service goes however the test ends.
    struct ServiceGone {
        std::string name;
        ~ServiceGone() { RemoveService(name); }
    } gone{service};
    MakeWith("System", [&service](EnginePackage& pkg) {
        // A service whose program does not start: the question holds the run
        // after shortcuts, INI file, registry, file type and environment.
        pkg.extraSections += "[NTSERVICE]\r\nTOTAL=1\r\nA0=" + service +
                             "\r\nB0=Rollback Agent\r\nC0=SERVICE_WIN32_OWN_PROCESS\r\nD0=SERVICE_AUTO_START\r\n"
                             "E0=SERVICE_ERROR_NORMAL\r\nF0=" + TestServiceProgram() + " --fail\r\n";
    });
    // The first run installs the product; its service question is passed by.
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        auto box = WaitForCopyBox(pid, milliseconds(60000));
        ASSERT_TRUE(box) << "the service question shows";
        auto ignore = ui::FindChildByText(box->hwnd, "Ignore");
        ASSERT_TRUE(ignore);
        ui::ClickButton(ignore->hwnd);
        auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(60000));
        ASSERT_TRUE(complete);
        ASSERT_EQ(PageTextAmong(complete->hwnd, {"Setup completed"}), "Setup completed");
        ASSERT_TRUE(Press(*complete, "Finish"));
        ASSERT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    }
    // What the user changed since: a value the second run writes again and
    // an INI value it writes again.
    const std::string userKey = product_.userKey + "\\Product";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, userKey.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    const char moved[] = "D:\\Elsewhere";
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(moved), sizeof moved);
    RegCloseKey(key);
    const std::string ini = built_.installDir + "product.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("Paths", "Version", "edited by the user", ini.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    const std::string log = ReadFileOrEmpty(built_.logPath);
    const machine::Snapshot installed = machine::TakeSnapshot();
    {
        SetupRun run(built_.folder);
        ASSERT_TRUE(run.Started());
        const DWORD pid = run.Process().Id();
        auto page = WaitForPage(pid, "welcome");
        ASSERT_TRUE(page && Press(*page, "Next >"));
        auto box = WaitForCopyBox(pid, milliseconds(60000));
        ASSERT_TRUE(box) << "the service question shows";
        const auto texts = run.Monitor().Texts();
        EXPECT_GT(CountOf(texts, "Please Wait, Setting system..."), 0) << "the system changes were made";
        auto cancel = ui::FindChildByText(box->hwnd, "Cancel");
        ASSERT_TRUE(cancel);
        ui::ClickButton(cancel->hwnd);
        ASSERT_NO_FATAL_FAILURE(ExpectCompleteSaysUnchanged(run, page->hwnd, "was cancelled", kExitCancelled));
    }
    const Lines changed = machine::Differences(installed, machine::TakeSnapshot());
    EXPECT_TRUE(changed.empty()) << JoinedLines(changed);
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, userKey, "Path").value_or(RegistryRead{}).Text(), moved);
    char version[64] = "";
    GetPrivateProfileStringA("Paths", "Version", "", version, sizeof version, ini.c_str());
    EXPECT_STREQ(version, "edited by the user");
    EXPECT_EQ(ReadFileOrEmpty(built_.logPath), log);
    EXPECT_TRUE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)));
}

TEST_F(Rollback, AKeptFileThatWasThereBeforeSurvivesTheRemoval) {
    MakeWith("Kept", [](EnginePackage& pkg) {
        pkg.dataInf += Entry("settings.cfg", "<InstallDir>", 32);
        pkg.payload["F4_settings.cfg"] = "the product's default settings";
    });
    MakeFolders(built_.installDir);
    WriteFileBytes(built_.installDir + "settings.cfg", "the user's own settings");
    ASSERT_EQ(InstallThroughWindows(built_), "");
    EXPECT_EQ(ReadFileOrEmpty(built_.installDir + "settings.cfg"), "the user's own settings");
    const Lines log = CrLfLines(ReadFileOrEmpty(built_.logPath));
    EXPECT_NE(std::find(log.begin(), log.end(), "FILEKEPT=" + built_.installDir + "settings.cfg"), log.end());
    const SilentOutcome removal = RemoveSilently(built_.productCode);
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(ReadFileOrEmpty(built_.installDir + "settings.cfg"), "the user's own settings");
    EXPECT_FALSE(FileExists(built_.installDir + "app.exe"));
}

}  // namespace
}  // namespace qx::e2e
