// A first package as an author makes it: qxpack new, the checker, the build
// (which adds setup.exe and the maintenance program by itself), a silent
// installation with the real setup.exe and a silent removal by the
// maintenance program the installation placed. The machine is looked at
// after each step.
#include "support/deployment_run.h"
#include "support/engine_package.h"
#include "support/maintenance_run.h"
#include "support/package_fixture.h"
#include "support/system_readback.h"

#include "setup/controller/exit_codes.h"
#include "tools/qxpack/lint_package.h"
#include "tools/qxpack/new_package.h"
#include "tools/qxpack/package_builder.h"
#include "tools/qxpack/setup_program.h"
#include "tools/qxpack/shipped_programs.h"
#include "tools/qxpack/maintenance_program.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string CodeOf(const std::string& setupInf) {
    const std::size_t at = setupInf.find("a3=");
    return at == std::string::npos ? std::string() : setupInf.substr(at + 3, 38);
}

// Whatever the test made goes, however it ends.
struct Traces {
    std::string folders[2];
    std::string makerFolder, code;
    ~Traces() {
        for (const auto& f : folders) RemoveFolderTree(f);
        if (!makerFolder.empty()) RemoveFolderTree(makerFolder);
        if (!code.empty()) {
            RemoveFolderTree(WindowsFolder() + "\\Installer\\" + code + "\\");
            DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, kUninstallKey + code);
        }
    }
};

TEST(NewPackage, MadeCheckedBuiltInstalledSilentlyAndRemoved) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string id = std::to_string(GetCurrentProcessId());
    Traces traces;
    const std::string plain = std::string(temp) + "qxe2e_newplain_" + id + "\\";
    const std::string package = std::string(temp) + "qxe2e_newpkg_" + id + "\\";
    traces.folders[0] = plain;
    traces.folders[1] = package;
    RemoveFolderTree(plain);
    RemoveFolderTree(package);
    // A maker of its own per run, so parallel benches never share a folder.
    const std::string maker = "QxE2E New " + id;
    traces.makerFolder = ProgramFilesFolder() + "\\" + maker + "\\";
    RemoveFolderTree(traces.makerFolder);

    std::string error;
    ASSERT_TRUE(WriteNewPackage(plain, "Acme Notes", maker, &error)) << error;
    traces.code = CodeOf(ReadFileBytes(plain + "setup.inf"));
    ASSERT_EQ(traces.code.size(), 38u);

    const lint::Report report = lint::LintFolder(plain);
    for (const auto& f : report.Findings()) ADD_FAILURE() << lint::FormatFinding(f);

    // The programs as qxpack.exe of this build finds them in its build tree.
    const std::string builder = WinePath(QX_BINARY_DIR) + "\\tools\\qxpack\\qxpack.exe";
    PackageBuildOptions options;
    options.inputFolder = plain;
    options.outputFolder = package;
    options.setupProgramFallback = ProgramBuiltBeside(builder, kSetupProgramName, "setup", "");
    options.maintenanceProgramFallback = ProgramBuiltBeside(builder, kMaintenanceProgramName, "qxexec", "");
    PackageBuildResult result;
    ASSERT_TRUE(BuildPackage(options, &error, &result)) << error;
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_TRUE(result.lintLines.empty());
    ASSERT_FALSE(result.setupProgram.empty());
    ASSERT_FALSE(result.maintenanceProgram.empty());
    ASSERT_EQ(ReadFileBytes(package + "setup.exe"), ReadFileBytes(SetupExePath()));

    // The maintenance program the registration copies is this build's.
    DeleteFileA(InstalledMaintenanceProgram().c_str());
    BuiltPackage built;
    built.folder = package;
    built.productCode = traces.code;
    built.installDir = traces.makerFolder + "Acme Notes\\";
    const DeploymentOutcome run = RunWatched(built, "/S");
    ASSERT_TRUE(run.exitCode) << "the run ends by itself; windows seen:\n" << Joined(run.windows);
    EXPECT_EQ(*run.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_TRUE(run.windows.empty()) << Joined(run.windows);
    EXPECT_EQ(ReadFileBytes(built.installDir + "readme.txt"), ReadFileBytes(plain + "payload\\readme.txt"));
    const auto name = ReadRegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey + traces.code, "DisplayName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Text(), "Acme Notes");
    ASSERT_TRUE(FileExists(InstalledMaintenanceProgram()));
    EXPECT_EQ(ReadFileBytes(InstalledMaintenanceProgram()), ReadFileBytes(BuiltMaintenanceProgram()));

    const SilentOutcome removal = RemoveSilently(traces.code);
    ASSERT_TRUE(removal.exitCode);
    EXPECT_EQ(*removal.exitCode, 0u);
    EXPECT_TRUE(removal.visibleWindows.empty());
    EXPECT_FALSE(FileExists(built.installDir + "readme.txt"));
    EXPECT_FALSE(FolderExists(traces.makerFolder)) << "the maker's folder the run made goes too";
    EXPECT_FALSE(RegistryKeyPresent(HKEY_LOCAL_MACHINE, kUninstallKey + traces.code));
}

}  // namespace
}  // namespace qx::e2e
