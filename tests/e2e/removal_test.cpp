// A product installed by setup.exe through its windows and removed again by
// the maintenance program the installation placed in the Windows folder: the
// machine afterwards is the machine before, file by file and value by value
// (the shared maintenance program alone stays), including the maker's folder
// above the installation folder that the run made, and Wine's list of
// installed programs no longer shows the product. "/R" is answered through
// its windows; "/S" shows none.
#include "support/machine_snapshot.h"
#include "support/maintenance_run.h"
#include "support/product_test.h"
#include "support/system_readback.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>

namespace qx::e2e {
namespace {

using Lines = std::vector<std::string>;

// One product, installed through setup's pages; the picture of the machine
// is taken before the installation.
class Removal : public ProductTest {
protected:
    void Install(const std::string& name) {
        Make(name);
        // The installation places the maintenance program; the test sees it
        // do so.
        DeleteFileA(InstalledMaintenanceProgram().c_str());
        before_ = machine::TakeSnapshot();
        ASSERT_EQ(InstallThroughWindows(built_), "");
        ASSERT_EQ(ReadFileBytes(InstalledMaintenanceProgram()), ReadFileBytes(BuiltMaintenanceProgram()))
            << "the installation places the maintenance program";
        ASSERT_TRUE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)));
    }
    // What the removal left of the installation.
    Lines Left() const {
        bool shared = false;
        const Lines left = LeftSince(before_, &shared);
        EXPECT_TRUE(shared) << "the maintenance program stays in the Windows folder";
        return left;
    }

    machine::Snapshot before_;
};

TEST_F(Removal, RemoveThroughItsWindowsLeavesTheMachineAsItWasBeforeTheInstallation) {
    ASSERT_NO_FATAL_FAILURE(Install("Remove"));
    const std::string d = built_.installDir;
    // Installed for real, with the maker's folder logged after the list's
    // folders as a folder the run made.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built_.logPath)), ProductLog(product_, built_));
    EXPECT_EQ(ReadFileOrEmpty(d + "data\\sub\\base.dat"), "data 1.0");
    EXPECT_TRUE(FolderExists(d + "cache"));
    EXPECT_TRUE(ReadLink(product_.menuFolder + "Product\\Product.lnk").loaded);
    EXPECT_EQ(ReadRegistryValue(HKEY_CLASSES_ROOT, product_.extension, "").value_or(RegistryRead{}).Text(),
              product_.fileType);
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, "Environment", product_.variable).value_or(RegistryRead{}).Text(),
              d);
    const std::string listed = machine::InstalledProgramsList();
    ASSERT_NE(listed.find(built_.productCode + "|||" + product_.package.productName), std::string::npos) << listed;

    const std::string shots = ArtifactFolder("removal");
    const RemovalOutcome removal = RemoveThroughWindows(built_.productCode, shots);
    ASSERT_EQ(removal.failure, "");
    const std::string name = product_.package.productName;
    EXPECT_EQ(removal.confirmCaption, name + " Maintenance");
    EXPECT_EQ(removal.confirmText.rfind("Do you want to remove " + name + " from this computer?", 0), 0u)
        << removal.confirmText;
    EXPECT_EQ(removal.summaryCaption, name + " Maintenance");
    EXPECT_EQ(removal.headline, name + " was removed from this computer.");
    EXPECT_FALSE(removal.listVisible) << removal.list;
    // The same watch that sees no window of the silent removal saw these.
    EXPECT_EQ(removal.windowClasses, (std::set<std::string>{"#32770", "QxexecProgress"}));
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(*removal.exitCode, 0u);

    const Lines left = Left();
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
    EXPECT_FALSE(FolderExists(product_.makerFolder)) << "the maker's folder the run made is gone";
    EXPECT_FALSE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, UninstallKey(built_.productCode)));
    EXPECT_FALSE(FolderExists(WindowsFolder() + "\\Installer\\" + built_.productCode));
    const std::string after = machine::InstalledProgramsList();
    EXPECT_EQ(after.find(built_.productCode), std::string::npos) << after;
}

TEST_F(Removal, SilentRemovalShowsNoWindowAndLeavesTheMachineAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Install("Silent"));
    ASSERT_TRUE(FileExists(built_.installDir + "app.exe"));
    const SilentOutcome removal = RemoveSilently(built_.productCode);
    ASSERT_TRUE(removal.exitCode) << "the silent removal ends by itself";
    EXPECT_EQ(*removal.exitCode, 0u);
    EXPECT_TRUE(removal.visibleWindows.empty()) << *removal.visibleWindows.begin();
    EXPECT_TRUE(removal.anyWindows.empty()) << "not even a hidden one: " << *removal.anyWindows.begin();
    const Lines left = Left();
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
    EXPECT_FALSE(FolderExists(product_.makerFolder));
    EXPECT_EQ(machine::InstalledProgramsList().find(built_.productCode), std::string::npos);
}

}  // namespace
}  // namespace qx::e2e
