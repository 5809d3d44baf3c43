// A silent run as a deployment tool starts it: nobody watches, so it shows no
// window at any moment and ends by itself with a code that tells how it went,
// whatever it meets (a critical file, a file in use, a missing disk, a failed
// download, a refusal, a restart, a close request).
#include "support/deployment_run.h"
#include "support/layout_text.h"
#include "support/window_watch.h"

#include "setup/base/unique_handle.h"
#include "setup/controller/exit_codes.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/gif_writer.h"
#include "tests/win/support/mc_http_server.h"
#include "tools/qxpack/package_builder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Outcome = DeploymentOutcome;

TEST(SilentRun, WithAMissingCriticalFileEndsByItselfFailedWithoutAWindow) {
    EnginePackage pkg;
    pkg.name = "silentcritical";
    pkg.buildingExtra = "2=Yes\r\n";
    // Flag 16 makes core.dll the critical file whose source goes missing below.
    pkg.dataInf = Entry("app.exe", "<InstallDir>") + Entry("core.dll", "<InstallDir>", 16);
    pkg.payload = {{"F0_app.exe", "app"}, {"F1_core.dll", "core"}};
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    // The built package keeps payload files in DiskImage1 as F<index>_<name>; core.dll is the
    // second entry, hence F1_. Deleting it after the build leaves the run without the source.
    ASSERT_TRUE(DeleteFileA((built.folder + "DiskImage1\\F1_core.dll").c_str()));
    // No switches: the package is built silent, so the run must stay without windows on its own.
    const Outcome o = RunWatched(built);
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFailed));
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    EXPECT_FALSE(FileExists(built.installDir + "core.dll"));
}

TEST(SilentRun, ASuccessfulSilentRunShowsNoWindowAtAnyMoment) {
    // The list starts with an ordinary page, which a silent run must not show.
    Installed installed(BuildEnginePackage(TwoFiles("silentok", true)));
    const BuiltPackage& built = installed.Built();
    const Outcome o = RunWatched(built);
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "app.exe"), "app");
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "docs\\guide.txt"), "guide");
}

TEST(SilentRun, ShowsNoSplashBackgroundBillboardOrStartPage) {
    EnginePackage pkg = TwoFiles("silentpictures", true);
    // Compressed: a run with windows shows the start page while it unpacks.
    pkg.currentBuild = "Compressed";
    // Splash, background and billboard sections that a run with windows would show; the silent run
    // must skip each of them.
    pkg.extraSections = "[SPLASH]\r\na1=Yes\r\na2=intro.gif\r\na3=2\r\n"
                        "[BACKGROUND]\r\n0=1\r\n1=Title\r\n2=Footer\r\n3=Navy@0x00,0x00,0x80\r\n"
                        "4=Navy@0x00,0x00,0x80\r\n5=\r\n"
                        "[BILLBOARDSQX]\r\nTOTAL=1\r\nB0=one.bmp\r\nC0=1\r\nD0=40\r\nE0=60\r\n";
    // A 60 by 40 picture with a two-colour table and one frame per loop index, 0 then 1, matching
    // the table's two entries.
    testgif::Picture gif;
    gif.width = 60;
    gif.height = 40;
    gif.globalTable = {0xC81E1E, 0x1EAA3C};
    for (std::uint8_t i = 0; i < 2; ++i) gif.frames.push_back(testgif::SolidFrame(0, 0, 60, 40, i, 50));
    // one.bmp matches the billboard's B0 entry, so the sections point at a real picture.
    pkg.files = {{"setup.gif", testgif::Encode(gif)}, {"payload\\one.bmp", testbmp::SolidBitmap(80, 50, RGB(200, 30, 30))}};
    Installed installed(BuildEnginePackage(pkg));
    const Outcome o = RunWatched(installed.Built());
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFinished));
    // Empty even though the package has pictures to show: any picture window would have been
    // recorded here.
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    EXPECT_EQ(ReadFileOrEmpty(installed.Built().installDir + "app.exe"), "app");
}

TEST(SilentRun, AFileThatCannotBeCopiedInASilentRunIsLeftOutAndTheRunEndsFailed) {
    EnginePackage pkg;
    pkg.name = "silentlocked";
    pkg.buildingExtra = "2=Yes\r\n";
    // locked.txt sits between two other files, so the run can be seen to go on past it.
    pkg.dataInf = Entry("first.txt", "<InstallDir>") + Entry("locked.txt", "<InstallDir>") +
                  Entry("last.txt", "<InstallDir>");
    pkg.payload = {{"F0_first.txt", "first"}, {"F1_locked.txt", "new locked"}, {"F2_last.txt", "last"}};
    Installed installed(BuildEnginePackage(pkg));
    const BuiltPackage& built = installed.Built();
    // An older locked.txt is put in place first, so there is an existing file to hold open.
    MakeFolders(built.installDir);
    WriteFileBytes(built.installDir + "locked.txt", "old locked");
    TempFolder logs("qx locked log");
    const std::string log = logs.Path() + "locked.log";
    Outcome o;
    {
        // Held open without sharing, as a running program holds its own file.
        unique_kernel_handle held(CreateFileA((built.installDir + "locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        // The run happens inside the block while the handle is held; leaving the block closes the
        // handle, so the checks below can read the file.
        o = RunWatched(built, "\"/LOG=" + log + "\"");
    }
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFailed)) << "not a success: a file is missing";
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    // The held file keeps its old bytes: the silent run left it out instead of waiting for an
    // answer.
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "locked.txt"), "old locked");
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "last.txt"), "last") << "the run goes on";
    const std::string text = ReadFileOrEmpty(log);
    // The failure line names the source inside the built disk image and the destination, and the
    // system's message follows the colon.
    const std::string failure = "failure: file " + built.folder + "DiskImage1\\F1_locked.txt -> " + built.installDir +
                                "locked.txt cannot be installed: ";
    const std::size_t at = text.find(failure);
    ASSERT_NE(at, std::string::npos) << text;
    // The system's own reason follows, with its number.
    EXPECT_NE(text.find("(32)", at), std::string::npos) << text;
    // The log's closing line has to agree with the kExitFailed code asserted above.
    EXPECT_NE(text.find("exit code 3"), std::string::npos) << text;
}

// A split set whose second disk is not where setup looks: nobody can put it
// in, so the silent run stops and ends failed.
TEST(SilentRun, WithoutTheNextDiskOfASplitSetEndsFailedWithoutAPrompt) {
    // The process id keeps this package's install folder and product code apart from those of
    // other test processes.
    const std::string pid = std::to_string(GetCurrentProcessId());
    TempFolder plainFolder("qx split plain");
    TempFolder output("qx split set");
    const std::string installDir = ProgramFilesFolder() + "\\QxE2E\\silentsplit_" + pid + "\\";
    const std::string code = "{QX-SPLIT-" + pid + "}";
    // This package is built by BuildPackage below rather than BuildEnginePackage, so Installed is
    // handed the Disk1 folder, the product code, the install folder and the removal log path by
    // hand.
    Installed installed(
        BuiltPackage{output.Path() + "Disk1\\", code, installDir, WindowsFolder() + "\\Installer\\" + code + "\\uninstall.log"});
    // a3 repeats the product code, and a4 is the install folder without its trailing backslash,
    // since substr drops the last character.
    const std::string inf =
        "[APPINFO]\r\na1=Trombela\r\na2=2.0\r\na3={QX-SPLIT-" + pid + "}\r\na4=" + installDir.substr(0, installDir.size() - 1) +
        "\r\na19=Morvaine Software\r\nLanguage=English\r\n"
        "[DIALOGLIST]\r\nTOTAL1=1\r\nW0=welcome.lcd\r\n[BUILDING]\r\nCURRENTBUILD=Split Files\r\n2=Yes\r\n"
        "[SYSTEM]\r\nos0=Yes\r\nos1=Yes\r\nos2=Yes\r\nos3=Yes\r\nos4=Yes\r\nos5=Yes\r\nos6=Yes\r\nos7=Yes\r\n"
        "1=All Processors\r\n2=Any\r\n3=checkSCREEN\r\n4=Any colors\r\n";
    WriteFileBytes(plainFolder.Path() + "setup.inf", inf);
    WriteFileBytes(plainFolder.Path() + "data.inf", Entry("one.bin", "<InstallDir>") + Entry("two.bin", "<InstallDir>"));
    CreateDirectoryA((plainFolder.Path() + "theme").c_str(), nullptr);
    CreateDirectoryA((plainFolder.Path() + "payload").c_str(), nullptr);
    // Each page's layout name is its file name less the four characters of .lcd: welcome.lcd gives
    // welcome.
    for (const char* page : {"welcome.lcd", "progress.lcd", "complete.lcd"})
        WriteFileBytes(plainFolder.Path() + "theme\\" + page, LayoutText(std::string(page).substr(0, std::strlen(page) - 4), WizardButtons()));
    // Bytes that do not compress, so the set needs more than one disk.
    std::uint32_t seed = 12345;
    for (const char* name : {"payload\\F0_one.bin", "payload\\F1_two.bin"}) {
        std::string bytes(120 * 1024, '\0');
        // One linear congruential step per byte, whose top 8 bits become the byte; the fixed seed
        // gives the same bytes on every run.
        for (char& c : bytes) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        WriteFileBytes(plainFolder.Path() + name, bytes);
    }
    PackageBuildOptions options;
    options.inputFolder = plainFolder.Path();
    options.outputFolder = output.Path();
    options.form = PayloadForm::Split;
    // Two 120 KiB files, 240 KiB in all, cannot fit on one 160 KiB disk, so the build has to
    // split.
    options.diskSize = 160 * 1024;
    options.lint = false;
    std::string error;
    PackageBuildResult result;
    ASSERT_TRUE(BuildPackage(options, &error, &result)) << error;
    ASSERT_GE(result.disks, 2);
    const std::string disk1 = output.Path() + "Disk1\\";
    // The second cabinet exists only under Disk2, so setup started from Disk1 does not find it
    // beside itself.
    ASSERT_TRUE(FileExists(output.Path() + "Disk2\\file2.cab"));
    ASSERT_FALSE(FileExists(disk1 + "file2.cab")) << "the second disk is not in the drive";
    // setup.exe is copied onto Disk1 so that the run starts from the first disk, where file2.cab
    // is missing.
    ASSERT_TRUE(CopyFileA(SetupExePath().c_str(), (disk1 + "setup.exe").c_str(), FALSE));
    TempFolder logs("qx split log");
    const std::string log = logs.Path() + "split.log";
    const Outcome o = RunWatched(installed.Built(), "\"/LOG=" + log + "\"");
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFailed));
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    const std::string text = ReadFileOrEmpty(log);
    EXPECT_NE(text.find("file2.cab is not there; the installation stops"), std::string::npos) << text;
}

// A silent run with a web file: what the server answers decides the code.
Outcome SilentDownload(const std::string& name, const std::string& answer, const std::string& log,
                       BuiltPackage* builtOut, std::unique_ptr<Installed>* keep) {
    // The server lives only inside this function, so it serves while RunWatched runs; every
    // request gets the same fixed answer.
    auto server = std::make_shared<testing_http::LocalHttpServer>();
    // If the server does not start, the default Outcome has no exit code, so the caller's first
    // assertion fails.
    if (!server->Start([answer](const std::string&) { return answer; }, 0)) return {};
    EnginePackage pkg = TwoFiles(name, true);
    // A web entry: the URL line, then the destination line under the install folder's docs.
    pkg.dataInf += server->Url("/files/manual.txt") + "\r\nDestination Computer\\<InstallDir>docs\\*0*0*0|\r\n";
    *keep = std::make_unique<Installed>(BuildEnginePackage(pkg));
    *builtOut = (*keep)->Built();
    // keep now owns Installed, so it lives on in the caller after this return; builtOut gives the
    // caller the paths to check.
    return RunWatched(*builtOut, "\"/LOG=" + log + "\"");
}

TEST(SilentRun, WhoseDownloadFailsEndsFailedWithoutTheStatusBox) {
    TempFolder logs("qx download log");
    const std::string log = logs.Path() + "download.log";
    BuiltPackage built;
    std::unique_ptr<Installed> installed;
    // The answer has headers only, an empty body and Connection: close, so the download fails on
    // its status alone.
    const Outcome o = SilentDownload(
        "silentdownload404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", log, &built,
        &installed);
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFailed)) << "a file that did not come is no success";
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    // A failed download does not stop the run: the packaged files are still installed.
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "app.exe"), "app") << "the run goes on";
    const std::string text = ReadFileOrEmpty(log);
    EXPECT_NE(text.find("Status Code:404"), std::string::npos) << text;
    EXPECT_NE(text.find("did not arrive at " + built.installDir + "docs\\manual.txt"), std::string::npos) << text;
}

TEST(SilentRun, WhoseDownloadArrivesEndsFinished) {
    TempFolder logs("qx download ok log");
    const std::string log = logs.Path() + "download.log";
    BuiltPackage built;
    std::unique_ptr<Installed> installed;
    const Outcome o = SilentDownload("silentdownloadok", testing_http::Response("manual"), log, &built, &installed);
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    // The log is printed with a wrong code to show what the run saw.
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitFinished)) << ReadFileOrEmpty(log);
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "docs\\manual.txt"), "manual");
}

TEST(SilentRun, ACloseRequestStopsASilentRunWithoutAQuestion) {
    // The server holds the web file back, so the run is still under way
    // when the tool asks setup to close.
    HANDLE releaseRaw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    unique_kernel_handle release(releaseRaw);
    testing_http::LocalHttpServer server;
    ASSERT_TRUE(server.Start(
        [releaseRaw](const std::string&) {
            // release is a manual-reset event that starts unset, so every request waits here up to
            // 30 s and the download stays open until the test sets it.
            WaitForSingleObject(releaseRaw, 30000);
            return testing_http::Response("late");
        },
        0));
    EnginePackage pkg = TwoFiles("silentclose", true);
    const std::string url = server.Url("/files/late.txt");
    pkg.dataInf += url + "\r\nDestination Computer\\<InstallDir>docs\\*0*0*0|\r\n";
    Installed installed(BuildEnginePackage(pkg));
    // Started before setup, so a window shown at any moment of the run is recorded.
    VisibleWindowWatch watch;
    SetupRun run(installed.Built().folder);
    ASSERT_TRUE(run.Started());
    // The monitor's download line shows the run has reached the held-back file; the result is
    // asserted only after cleanup.
    const bool downloading = run.Monitor().WaitForText(
        "download: " + url + " to " + installed.Built().installDir + "docs\\late.txt", milliseconds(30000));
    HWND frame = nullptr;
    // The frame is found by its class; even a silent run has one, and it is the target for
    // WM_CLOSE.
    for (const auto& w : ui::TopLevelWindows(run.Process().Id(), false))
        if (w.className == "QuendrixSetupFrame") frame = w.hwnd;
    // Posted rather than sent, so the test does not block on setup's handling of it.
    if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
    auto code = run.Process().WaitForExit(milliseconds(20000));
    // Setting the event lets the held request end; it comes before any ASSERT, so a failing
    // assertion cannot leave the handler waiting its full 30 s.
    SetEvent(release.get());
    watch.Stop();
    ASSERT_TRUE(downloading) << "the run reached its download";
    ASSERT_TRUE(frame);
    ASSERT_TRUE(code) << "the run ends by itself; windows seen:\n" << Joined(watch.Seen());
    EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled));
    EXPECT_TRUE(watch.Seen().empty()) << "no cancel question: " << Joined(watch.Seen());
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder goes";
}

TEST(SilentRun, ARestartThePackageAsksForIsLeftToTheToolWithItsOwnCode) {
    EnginePackage pkg = TwoFiles("silentrestart", true);
    // The dialog-list setting this test adds so that the package asks for a restart.
    pkg.dialogListExtra = "CT14=Yes\r\n";
    Installed installed(BuildEnginePackage(pkg));
    const Outcome o = RunWatched(installed.Built());
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    // A silent run cannot ask the restart question, so it finishes and leaves the restart to the
    // tool through this code.
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitRestartNeeded));
    EXPECT_TRUE(o.windows.empty()) << "no restart question: " << Joined(o.windows);
    EXPECT_EQ(ReadFileOrEmpty(installed.Built().installDir + "app.exe"), "app");
}

TEST(SilentRun, ASilentRefusalGoesToTheLogInsteadOfABox) {
    EnginePackage pkg = TwoFiles("silentrefusal", false);
    // A memory requirement no machine running the test meets, so the run is refused before
    // anything is copied.
    pkg.memory = "999999 MB";
    Installed installed(BuildEnginePackage(pkg));
    TempFolder logs("qx refusal log");
    const std::string log = logs.Path() + "refusal.log";
    // /S makes this package, not built silent, run without windows, so the refusal goes to the log
    // instead of a box.
    const Outcome o = RunWatched(installed.Built(), "/S \"/LOG=" + log + "\"");
    ASSERT_TRUE(o.exitCode) << "the run ends by itself; windows seen:\n" << Joined(o.windows);
    EXPECT_EQ(*o.exitCode, static_cast<DWORD>(kExitRefused));
    EXPECT_TRUE(o.windows.empty()) << Joined(o.windows);
    const std::string text = ReadFileOrEmpty(log);
    EXPECT_NE(text.find("refusal: The amount of RAM is not adequate for running Trombela."), std::string::npos)
        << text;
    // The log's closing line has to agree with the kExitRefused code asserted above.
    EXPECT_NE(text.find("exit code 2"), std::string::npos) << text;
    EXPECT_FALSE(FileExists(installed.Built().installDir + "app.exe"));
}

}  // namespace
}  // namespace qx::e2e
