// The bundled demo, installed through setup.exe's pages and removed by the
// maintenance program its installation placed, through that program's
// windows: the machine afterwards is the machine before, file by file and
// value by value, and Wine's list of installed programs no longer shows it.
// What the customer page writes during the wizard (its registry key and
// userinfo.ini in the Windows folder) is written before the run and is no
// line of the log, so it is the one thing that stays; the test names it.
#include "support/demo_package.h"
#include "support/demo_walk.h"
#include "support/machine_snapshot.h"
#include "support/maintenance_run.h"
#include "support/product_package.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

bool CustomerPageWrote(const std::string& line) {
    const std::string l = machine::LowerCase(line);
    return l.find("hkcu\\software\\morvaine") != std::string::npos || l.find("\\userinfo.ini") != std::string::npos;
}

TEST(DemoPackage, RemovedThroughItsMaintenanceProgramLeavesTheMachineAsItWas) {
    const DemoBuild demo = BuildDemoPackage("removal");
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    RemoveDemoTraces();
    MachineAsEveryWindowsHasIt();
    // The installation places the maintenance program, whatever an earlier
    // run left there; the test sees it do so.
    DeleteFileA(InstalledMaintenanceProgram().c_str());
    const machine::Snapshot before = machine::TakeSnapshot();

    SetupRun run(demo.package);
    ASSERT_TRUE(run.Started());
    const std::string shots = ArtifactFolder("demo-removal");
    CreateDirectoryA(shots.c_str(), nullptr);
    // Installed without starting the program, which would write its own
    // settings files into the installation folder.
    const DemoWalk walk = WalkDemo(run, shots, false);
    ASSERT_EQ(walk.failure, "");
    ASSERT_TRUE(walk.finished);
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    ASSERT_EQ(*code, 0u);
    const std::string installDir = ProgramFilesFolder() + "\\Morvaine\\Trombela\\";
    ASSERT_EQ(ReadFileBytes(installDir + "trombela.exe"), demo.programBytes);
    ASSERT_NE(machine::InstalledProgramsList().find(std::string(kDemoCode) + "|||Trombela"), std::string::npos);

    const RemovalOutcome removal = RemoveThroughWindows(kDemoCode, shots);
    ASSERT_EQ(removal.failure, "");
    EXPECT_EQ(removal.headline, "Trombela was removed from this computer.");
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(*removal.exitCode, 0u);

    std::vector<std::string> left, customer;
    for (const std::string& line : LeftSince(before)) (CustomerPageWrote(line) ? customer : left).push_back(line);
    EXPECT_TRUE(left.empty()) << JoinedLines(left);
    EXPECT_FALSE(customer.empty()) << "the customer page's key and file are written before the run and stay";
    EXPECT_EQ(GetFileAttributesA((ProgramFilesFolder() + "\\Morvaine").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the maker's folder the run made goes too";
    EXPECT_EQ(machine::InstalledProgramsList().find(kDemoCode), std::string::npos);
    RemoveDemoTraces();
}

}  // namespace
}  // namespace qx::e2e
