// The maintenance program removes a whole installation made the way the
// engine makes one (files, folders, a font, a self-registering library,
// shortcuts, an INI file, registry keys and values, an association,
// environment variables, a running service, the product's own uninstall
// program, the registration), and the machine's files and registry are as
// they were before; a cancelled run's partial log removes what that run did.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/qxexec_fixture.h"
#include "support/unix_command.h"

namespace {

using qxbench::Install;

using qxbench::Join;
using qxbench::ServiceExists;

class QxexecRemoval : public qxbench::MachineTest {};

TEST_F(QxexecRemoval, SilentRemovalLeavesTheMachineAsItWasBefore) {
    Install& install = Make("{9E0C51A2-7F3B-4C1D-A8E6-0B2D4F6A8C01}", "QxBench Alpha");
    install.All("QXBENCH_LIST");
    install.WriteLog();
    install.Register();
    const qxbench::Snapshot installed = qxbench::TakeSnapshot();
    const auto made = qxbench::Differences(before_, installed);
    ASSERT_GT(made.size(), 20u) << Join(made);
    ASSERT_TRUE(ServiceExists("QxexecTestService"));
    ASSERT_NE(qxbench::InstalledProgramsList().find("QxBench Alpha"), std::string::npos);

    EXPECT_EQ(Qxexec("/S " + install.Code()), 0);

    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
    EXPECT_FALSE(ServiceExists("QxexecTestService"));
    EXPECT_EQ(qxbench::InstalledProgramsList().find("QxBench Alpha"), std::string::npos);
    EXPECT_FALSE(qxbench::KeyExists(HKEY_CURRENT_USER, "Software\\QxexecTestLibrary"))
        << "the library was not asked to unregister";
    std::string list;
    ASSERT_TRUE(qxbench::ReadString(HKEY_CURRENT_USER, "Environment", "QXBENCH_LIST", &list));
    EXPECT_EQ(list, "C:\\Keep");
    // The product's own uninstall program ran from the installer folder with its command line.
    const std::string ran = qxbench::ReadText(qxbench::TempFolder() + "qxexec_test_uninstaller.txt");
    EXPECT_NE(ran.find("undo.exe\" /quiet \"QxBench Alpha\"|" + install.InstallerFolder()), std::string::npos) << ran;
    EXPECT_EQ(qxbench::PendingDeletesRaw(), pending_);
}

// Folders outside the installation, and links to them planted in its place.
class PlantedLinks {
public:
    PlantedLinks() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        outside_ = std::string(temp) + "qxlink_" + std::to_string(GetCurrentProcessId());
        qxbench::RemoveTree(outside_);
        qxbench::MakeFolders(outside_ + "\\full");
        qxbench::MakeFolders(outside_ + "\\empty");
        qxbench::WriteText(outside_ + "\\full\\victim.dll", "someone else's");
        qxbench::WriteText(outside_ + "\\victim.ini", "someone else's");
    }
    ~PlantedLinks() {
        for (const std::string& link : links_) qx::testing::RunUnixCommand("rm -f '" + link + "'");
        qxbench::RemoveTree(outside_);
    }
    // A Unix symbolic link at `at` to `to`, as Wine shows a link (the user
    // who may write into the installation folder plants it).
    bool Plant(const std::string& at, const std::string& to) {
        const std::string link = qx::testing::UnixPathOf(std::wstring(at.begin(), at.end()));
        const std::string target = qx::testing::UnixPathOf(std::wstring(to.begin(), to.end()));
        if (link.empty() || target.empty()) return false;
        links_.push_back(link);
        return qx::testing::RunUnixCommand("ln -sfn '" + target + "' '" + link + "'") == 0;
    }
    const std::string& Outside() const { return outside_; }

private:
    std::string outside_;
    std::vector<std::string> links_;
};

// Before the change the removal deleted the file behind a linked folder and,
// under Wine, the empty folder a linked folder led to.
TEST_F(QxexecRemoval, NothingOutsideIsRemovedThroughALinkPlantedInTheInstallationFolder) {
    Install& install = Make("{9E0C51A2-7F3B-4C1D-A8E6-0B2D4F6A8C0B}", "QxBench Links");
    install.Begin();
    install.AddFile("app.exe", "x");
    install.Log("DIR", install.App() + "\\empty");
    install.Log("FILE", install.App() + "\\data\\victim.dll");
    install.Log("FILE", install.App() + "\\settings.ini");
    install.WriteLog();
    install.Register();
    PlantedLinks links;
    qxbench::RemoveTree(install.App() + "\\data");
    ASSERT_TRUE(links.Plant(install.App() + "\\data", links.Outside() + "\\full"));
    ASSERT_TRUE(links.Plant(install.App() + "\\empty", links.Outside() + "\\empty"));
    ASSERT_TRUE(links.Plant(install.App() + "\\settings.ini", links.Outside() + "\\victim.ini"));
    ASSERT_TRUE(qxbench::Exists(install.App() + "\\data\\victim.dll")) << "the link leads there";

    EXPECT_EQ(Qxexec("/S " + install.Code()), 1) << "partly: the links are left";

    EXPECT_EQ(qxbench::ReadText(links.Outside() + "\\full\\victim.dll"), "someone else's");
    EXPECT_EQ(qxbench::ReadText(links.Outside() + "\\victim.ini"), "someone else's");
    const DWORD empty = GetFileAttributesA((links.Outside() + "\\empty").c_str());
    EXPECT_TRUE(empty != INVALID_FILE_ATTRIBUTES && (empty & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\app.exe")) << "the rest of the removal goes on";
}

TEST_F(QxexecRemoval, TheUpgradesQuotedSwitchWorksToo) {
    Install& install = Make("{9E0C51A2-7F3B-4C1D-A8E6-0B2D4F6A8C02}", "QxBench Upgrade");
    install.Begin();
    install.AddFile("app.exe", "x");
    install.AddRegistry();
    install.WriteLog();
    install.Register();
    EXPECT_EQ(Qxexec("\"/S\" " + install.Code()), 0);
    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
}

// A run cancelled in its copy phase: the folders and the first files exist
// and are logged, the own uninstall program was copied, nothing else ran,
// there is no uninstall entry and no language file.
TEST_F(QxexecRemoval, ACancelledRunsPartialLogRemovesWhatThatRunDid) {
    Install& install = Make("{9E0C51A2-7F3B-4C1D-A8E6-0B2D4F6A8C03}", "QxBench Cancelled");
    install.Begin();
    install.AddOwnUninstaller("");
    install.AddFile("app.exe", "the program");
    install.AddFile("data\\base.dat", "data");
    install.WriteLog();
    ASSERT_FALSE(qxbench::KeyExists(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code()));
    ASSERT_TRUE(qxbench::Exists(install.App() + "\\data\\base.dat"));

    EXPECT_EQ(Qxexec("/S " + install.Code()), 0);
    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
}

TEST_F(QxexecRemoval, NoSuchProduct) {
    EXPECT_EQ(Qxexec("/S {9E0C51A2-0000-0000-0000-000000000000}"), 2);
    EXPECT_EQ(Qxexec("/S a\\..\\b"), 2);
    EXPECT_EQ(Qxexec("/S"), 2);
    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
}

}  // namespace
