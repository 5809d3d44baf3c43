// setup's own command line (/S, /LOG=, /D=, /?) on a package that was not
// built silent, the run log it writes, and the maintenance program's log.
#include "support/deployment_run.h"
#include "support/maintenance_run.h"
#include "support/setup_run.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Outcome = DeploymentOutcome;

TEST(CommandLine, InstallsAnOrdinaryPackageSilentlyWhereItIsToldAndLogsEveryFile) {
    // The parent folder carries this process's id and a space, and the folder below it another
    // space, so the /D= value must get through spaces and cannot clash with another test process's
    // folder.
    const std::string parent =
        ProgramFilesFolder() + "\\QxE2E\\deploy target " + std::to_string(GetCurrentProcessId()) + "\\";
    const std::string folder = parent + "My App";
    // false: the package itself is not built silent, so only the /S switch below keeps this run
    // without windows.
    EnginePackage pkg = TwoFiles("cmdline", false);
    // A settings file the entry keeps when it is there already.
    pkg.dataInf += Entry("state.cfg", "<InstallDir>", 32);
    // TwoFiles supplies the F0_ and F1_ payload entries, so the bytes of this third entry go under
    // F2_.
    pkg.payload["F2_state.cfg"] = "new state";
    Installed installed(BuildEnginePackage(pkg), parent);
    const BuiltPackage& built = installed.Built();
    // The folder and an older state.cfg are put in place before the run, so the keep-existing
    // entry meets a file it must keep and the log must say why it was not copied.
    MakeFolders(folder + "\\");
    WriteFileBytes(folder + "\\state.cfg", "kept state");
    TempFolder logs("qx deploy log");
    const std::string log = logs.Path() + "run log.txt";
    // /D= comes last and unquoted although the folder holds spaces, so setup must take the rest of
    // the line as the folder; /LOG= is quoted whole because its path has spaces too.
    const Outcome o = RunWatched(built, "/S \"/LOG=" + log + "\" /D=" + folder);
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    EXPECT_EQ(ReadFileOrEmpty(folder + "\\app.exe"), "app");
    EXPECT_EQ(ReadFileOrEmpty(folder + "\\docs\\guide.txt"), "guide");
    // The folder named by /D= takes the place of the package's own installation folder rather than
    // adding a second copy.
    EXPECT_FALSE(FileExists(built.installDir + "app.exe")) << "the package's own folder is not used";
    EXPECT_EQ(ReadFileOrEmpty(folder + "\\state.cfg"), "kept state");
    const std::string text = ReadFileOrEmpty(log);
    for (const std::string& file : {folder + "\\app.exe", folder + "\\docs\\guide.txt"})
        EXPECT_NE(text.find(" -> " + file + ": installed\r\n"), std::string::npos)
            << "the log names " << file << "\n" << text;
    // And why a file was not installed.
    EXPECT_NE(text.find("file state.cfg -> " + folder +
                        "\\state.cfg: not copied, the file exists and the entry keeps an existing file\r\n"),
              std::string::npos)
        << text;
    // The folder, given without a trailing backslash, is logged with one: ...\My App becomes
    // ...\My App\.
    EXPECT_NE(text.find("decision: installation folder from the command line: " + folder + "\\\r\n"),
              std::string::npos)
        << text;
    // The log's closing line has to agree with the kExitFinished code asserted above.
    EXPECT_NE(text.find("exit code 0"), std::string::npos) << text;
}

TEST(CommandLine, TheMaintenanceProgramLogsWhatItRemovedAndWhatItKept) {
    // true builds a silent package, so the plain RunWatched below installs it with no switches and
    // no windows.
    EnginePackage pkg = TwoFiles("removallog", true);
    pkg.shipMaintenanceProgram = true;
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    const Outcome setup = RunWatched(built);
    ASSERT_EQ(setup.exitCode, std::optional<DWORD>(kExitFinished));
    // A file the product did not install keeps its folder.
    WriteFileBytes(built.installDir + "docs\\notes.txt", "mine");
    TempFolder logs("qx removal log");
    const std::string log = logs.Path() + "removal log.txt";
    // The removal is found through the product code; only /LOG= is passed, quoted for the spaces
    // in its path.
    const SilentOutcome removal = RemoveSilently(built.productCode, "\"/LOG=" + log + "\"");
    ASSERT_TRUE(removal.exitCode);
    // 1 is the code for a removal that kept something, and the log's last line must give the same
    // number.
    EXPECT_EQ(*removal.exitCode, 1u) << "something was kept";
    EXPECT_TRUE(removal.visibleWindows.empty());
    const std::string text = ReadFileOrEmpty(log);
    for (const std::string& line : {"removed: " + built.installDir + "app.exe", "removed: " + built.installDir + "docs\\guide.txt",
                                    "kept: " + built.installDir + "docs (still holds files the product did not install: notes.txt)",
                                    std::string("exit code 1")})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The switches show in a box of setup; the run then ends refused.
void ExpectSwitchesShown(const std::string& arguments) {
    // Tags every failure with the arguments under test, since two tests share this body.
    SCOPED_TRACE(arguments);
    Installed installed(BuildEnginePackage(TwoFiles("usage", false)));
    SetupRun run(installed.Built().folder, nullptr, arguments);
    ASSERT_TRUE(run.Started());
    auto box = ui::WaitForMessageBox(run.Process().Id(), milliseconds(20000));
    ASSERT_TRUE(box) << "the switches are shown";
    EXPECT_NE(box->text.find("/LOG=<file>"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("/D=<folder>"), std::string::npos) << box->text;
    // The process waits on this box, so it must be answered before WaitForExit can see the process
    // end.
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    auto code = run.Process().WaitForExit(milliseconds(20000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitRefused));
    EXPECT_FALSE(FileExists(installed.Built().installDir + "app.exe")) << "nothing is installed";
}

TEST(CommandLine, QuestionMarkShowsTheSwitchesAndEndsRefused) { ExpectSwitchesShown("/?"); }

TEST(CommandLine, AnUnknownSwitchShowsTheSwitchesAndEndsRefused) { ExpectSwitchesShown("/quiet"); }

}  // namespace
}  // namespace qx::e2e
