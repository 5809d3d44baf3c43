// One maintenance program in the Windows folder serves every installed
// product: a package places its qxexec.exe there unless the copy there states
// a newer version, so an older package never takes the place of a program
// that knows later products' logs.
#include "support/deployment_run.h"
#include "support/package_fixture.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace qx::e2e {
namespace {

std::string WindowsCopy() {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\qxexec.exe";
}

// The built program with its fixed version (the part setup compares) set to
// another number, and a tail of its own so the copies tell apart.
std::string WithVersion(std::uint16_t major, std::uint16_t minor, const std::string& tail) {
    std::string bytes = ReadFileOrEmpty(BuiltMaintenanceProgram());
    const char signature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
    const std::size_t at = bytes.find(std::string(signature, 4));
    if (at == std::string::npos || at + 16 > bytes.size()) return std::string();
    const std::uint32_t ms = (static_cast<std::uint32_t>(major) << 16) | minor;
    const std::uint32_t ls = 0;
    std::memcpy(&bytes[at + 8], &ms, 4);  // dwFileVersionMS
    std::memcpy(&bytes[at + 12], &ls, 4); // dwFileVersionLS
    return bytes + tail;
}

struct Removed {
    ~Removed() { DeleteFileA(WindowsCopy().c_str()); }
};

struct VersionCase {
    const char* name;
    bool present;
    std::uint16_t major, minor;  // of the copy there
    bool kept;                   // the copy there stays
};

class MaintenanceProgramVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(MaintenanceProgramVersion, TheNewerCopyStaysInTheWindowsFolder) {
    const VersionCase c = GetParam();
    Removed removed;
    DeleteFileA(WindowsCopy().c_str());
    std::string there;
    if (c.present) {
        there = WithVersion(c.major, c.minor, "copy of another package");
        ASSERT_FALSE(there.empty()) << "the built program states a version";
        WriteFileBytes(WindowsCopy(), there);
    }
    EnginePackage pkg = TwoFiles(std::string("qxexecversion") + c.name, true);
    pkg.shipMaintenanceProgram = true;
    Installed installed(BuildEnginePackage(pkg));
    const DeploymentOutcome o = RunWatched(installed.Built());
    ASSERT_TRUE(o.exitCode) << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFinished));
    const std::string after = ReadFileOrEmpty(WindowsCopy());
    if (c.kept)
        EXPECT_TRUE(after == there) << "the newer program there is kept";
    else
        EXPECT_TRUE(after == ReadFileOrEmpty(BuiltMaintenanceProgram())) << "the package's program is placed";
}

// The built program states 1.1.0.0 (qxexec/resources/qxexec_version.h).
INSTANTIATE_TEST_SUITE_P(Copies, MaintenanceProgramVersion,
                         ::testing::Values(VersionCase{"None", false, 0, 0, false},
                                           VersionCase{"Older", true, 1, 0, false},
                                           VersionCase{"Newer", true, 1, 2, true},
                                           VersionCase{"MuchNewer", true, 99, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx::e2e
