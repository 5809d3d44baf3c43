// An upgrade that removes the previous version first (APPINFO a26 "New
// Installation" with a29 "Yes"): setup starts the maintenance program the
// first version placed, silently, when its run starts (a user who leaves the
// wizard before that keeps version 1); version 1's files that
// version 2 does not ship are gone, version 2 is installed and registered
// once, with its own version. Removing version 2 afterwards leaves the
// machine as it was before version 1.
#include "support/machine_snapshot.h"
#include "support/maintenance_run.h"
#include "support/product_package.h"
#include "support/system_readback.h"

#include "support/wizard_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

using Lines = std::vector<std::string>;

// The entries of the list of installed programs that carry this name.
Lines EntriesNamed(const std::string& displayName) {
    Lines found;
    HKEY list = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                      &list) != ERROR_SUCCESS)
        return found;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(list, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::string code(name, size);
        if (ReadRegistryValue(HKEY_LOCAL_MACHINE, UninstallKey(code), "DisplayName").value_or(RegistryRead{}).Text() ==
            displayName)
            found.push_back(code);
    }
    RegCloseKey(list);
    return found;
}

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Versions : ::testing::Test {
    void TearDown() override {
        RemoveProductTraces(first, one);
        RemoveProductTraces(second, two);
    }
    // Version 1 and version 2 of one product; version 2 removes version 1 first.
    void MakeBoth() {
        first = MakeProduct("Upgrade", "1.0");
        // Version 1 also ships a file and a folder that version 2 no longer has.
        first.package.dataInf += Entry("old.txt", "<InstallDir>docs\\") + Entry("legacy.dat", "<InstallDir>legacy\\");
        first.package.payload["F4_old.txt"] = "only in 1.0";
        first.package.payload["F5_legacy.dat"] = "only in 1.0";
        one = BuildEnginePackage(first.package);
        second = MakeProduct("Upgrade", "2.0");
        second.package.name = "upgrade2";
        second.package.productCode = one.productCode;
        second.package.appinfoExtra = "a26=New Installation\r\na29=Yes\r\n";
        second.package.dataInf += Entry("new.txt", "<InstallDir>docs\\");
        second.package.payload["F4_new.txt"] = "new in 2.0";
        two = BuildEnginePackage(second.package);
        ASSERT_EQ(one.installDir, two.installDir);
        RemoveProductTraces(first, one);
    }
    Product first, second;
    BuiltPackage one, two;
};

TEST_F(Versions, TheNewVersionRemovesTheOldOneSilentlyFirst) {
    ASSERT_NO_FATAL_FAILURE(MakeBoth());
    MachineAsEveryWindowsHasIt();
    DeleteFileA(InstalledMaintenanceProgram().c_str());
    const machine::Snapshot before = machine::TakeSnapshot();

    ASSERT_EQ(InstallThroughWindows(one), "");
    const std::string d = one.installDir;
    ASSERT_EQ(ReadFileOrEmpty(d + "docs\\old.txt"), "only in 1.0");
    ASSERT_EQ(ReadFileOrEmpty(d + "app.exe"), "the program 1.0");
    const std::string name = first.package.productName;
    ASSERT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, UninstallKey(one.productCode), "DisplayVersion")
                  .value_or(RegistryRead{})
                  .Text(),
              "1.0");

    ASSERT_EQ(InstallThroughWindows(two), "");
    EXPECT_FALSE(FileExists(d + "docs\\old.txt")) << "version 1's own file is gone";
    EXPECT_FALSE(FolderExists(d + "legacy")) << "and its folder";
    EXPECT_EQ(ReadFileOrEmpty(d + "docs\\new.txt"), "new in 2.0");
    EXPECT_EQ(ReadFileOrEmpty(d + "app.exe"), "the program 2.0");
    EXPECT_EQ(ReadFileOrEmpty(d + "docs\\readme.txt"), "read me 2.0");
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, second.machineKey + "\\Product", "Version")
                  .value_or(RegistryRead{})
                  .Text(),
              "2.0");
    EXPECT_EQ(EntriesNamed(name), Lines{one.productCode}) << "one entry in the list of installed programs";
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, UninstallKey(one.productCode), "DisplayVersion")
                  .value_or(RegistryRead{})
                  .Text(),
              "2.0");
    const std::string listed = machine::InstalledProgramsList();
    EXPECT_EQ(CountOf(listed, name), 1) << listed;
    // The log is version 2's alone: a fresh one, not version 1's with more.
    const Lines log = CrLfLines(ReadFileOrEmpty(two.logPath));
    Lines expected = ProductLog(second, two);
    expected.front() = "TOTALFILE=5";
    expected.insert(expected.begin() + 11, "FILE=" + d + "docs\\new.txt");
    EXPECT_EQ(log, expected);

    // Removing version 2 leaves nothing of either version.
    EXPECT_EQ(RemoveSilently(one.productCode).exitCode, std::optional<DWORD>(0));
    const Lines left = LeftSince(before);
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
}

TEST_F(Versions, LeavingTheNewVersionsWizardKeepsTheOldOne) {
    ASSERT_NO_FATAL_FAILURE(MakeBoth());
    ASSERT_EQ(InstallThroughWindows(one), "");
    const std::string d = one.installDir;

    SetupRun run(two.folder);
    ASSERT_TRUE(run.Started());
    std::optional<PageView> page;
    ASSERT_TRUE(ui::WaitUntil([&] { return (page = CurrentPage(run.Process().Id())).has_value(); },
                              ui::milliseconds(20000)));
    ASSERT_TRUE(Press(*page, "Cancel"));
    HWND question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    ui::ClickButton(ui::FindChildById(question, IDOK)->hwnd);
    ASSERT_TRUE(run.Process().WaitForExit(ui::milliseconds(20000)).has_value());

    EXPECT_EQ(ReadFileOrEmpty(d + "app.exe"), "the program 1.0");
    EXPECT_EQ(ReadFileOrEmpty(d + "docs\\old.txt"), "only in 1.0");
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, UninstallKey(one.productCode), "DisplayVersion")
                  .value_or(RegistryRead{})
                  .Text(),
              "1.0");
}

}  // namespace
}  // namespace qx::e2e
