// The bundled demo package, built as tools/demo.sh builds it (the envelope
// program in file1.cab) and walked page by page through
// setup.exe's real windows to Finish; every page is kept as a screenshot. The
// walk installs the program for real: its files and folders under Program
// Files, its shortcuts in the Start menu and on the desktop, its INI file,
// registry values, the .kop file type, a user environment variable, its entry
// in the list of installed programs (which Wine's uninstaller lists), the
// uninstall log, and Launch on the Complete page starts the installed program
// in its own folder.
#include "support/demo_package.h"
#include "support/demo_walk.h"
#include "support/engine_package.h"
#include "support/machine_snapshot.h"
#include "support/system_readback.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdio>
#include <filesystem>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// The installed program's window, found by its class in any process.
HWND FindTrombelaWindow() {
    HWND found = FindWindowA("Tkoperta_f", nullptr);
    return found && IsWindowVisible(found) ? found : nullptr;
}

// Ends the program the walk started, by its process, whatever the test's
// outcome: the program closes only through its own button and question.
struct CloseTrombelaAtEnd {
    ~CloseTrombelaAtEnd() {
        for (int i = 0; i < 5; ++i) {
            HWND w = FindWindowA("Tkoperta_f", nullptr);
            if (!w) return;
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
            if (!process) return;
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
};

// A window of a program the test started, found by its title, pictured and
// closed through its own window (the process is ended by its id if it stays).
void PictureProgramWindow(ui::Process& program, const std::string& title, const std::string& bmp) {
    std::optional<ui::WindowInfo> window;
    EXPECT_TRUE(ui::WaitUntil(
        [&] {
            for (const auto& w : ui::TopLevelWindows(program.Id()))
                if (w.text.find(title) != std::string::npos) return (window = w).has_value();
            // A shell window may be opened by the shell's own process.
            if (!title.empty())
                if (HWND other = FindWindowA(nullptr, title.c_str())) return (window = ui::Describe(other)).has_value();
            return false;
        },
        milliseconds(30000)))
        << "no window titled " << title;
    if (!window) return;
    ui::WaitUntil([] { return false; }, milliseconds(1500));  // let it paint
    ui::SaveWindowImage(window->hwnd, bmp);
    PostMessageA(window->hwnd, WM_CLOSE, 0, 0);
    if (!program.WaitForExit(milliseconds(10000))) program.Kill();
}

TEST(DemoPackage, WalksEveryPageToFinishInstallsTheProgramAndLaunchesIt) {
    const DemoBuild demo = BuildDemoPackage("walk");
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    const std::string& package = demo.package;
    const std::string& programBytes = demo.programBytes;

    const std::string installDir = ProgramFilesFolder() + "\\Morvaine\\Trombela\\";
    const std::string logPath = WindowsFolder() + "\\Installer\\" + kDemoCode + "\\uninstall.log";
    CloseTrombelaAtEnd closer;
    // The maker's folder too (the run logs the parents it makes), and the
    // shortcuts of an earlier walk, which would hide a missing one.
    RemoveDemoTraces();

    const std::string shots = ArtifactFolder("demo");
    // Pictures of an earlier walk must not pass for this one's.
    RemoveFolderTree(shots);
    CreateDirectoryA(shots.c_str(), nullptr);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    const DemoWalk walk = WalkDemo(run, shots, true);
    ASSERT_EQ(walk.failure, "");
    EXPECT_TRUE(walk.finished);
    // The run succeeded, so the Complete page offers the launch, ticked.
    EXPECT_TRUE(walk.launchOffered) << "the launch box shows after a run that succeeded";
    // Ten listed pages; Typical skips the custom set-up page and the progress
    // page passes by itself, but may still be caught on screen.
    EXPECT_GE(walk.pages, 8);
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);

    // Installed for real.
    EXPECT_EQ(ReadFileBytes(installDir + "trombela.exe"), programBytes);
    for (const char* folder : {"Admini", "FONT"})
        EXPECT_NE(GetFileAttributesA((installDir + folder).c_str()), INVALID_FILE_ATTRIBUTES) << folder;
    const std::string programs = ShellFolderPath(CSIDL_COMMON_PROGRAMS) + "\\";
    const std::string desktop = ShellFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\";
    const std::string settings = "HKEY_CURRENT_USER\\Software\\Morvaine\\Trombela\\Settings";
    EXPECT_EQ(CrLfLines(ReadFileBytes(logPath)),
              (Lines{"TOTALFILE=5", "DIR=" + installDir, "DIR=" + installDir, "DIR=" + installDir + "Admini",
                     "DIR=" + installDir + "FONT", "DIR=" + ProgramFilesFolder() + "\\Morvaine\\",
                     // Typical installs every feature: the program, the help and the sample list.
                     "FILE=" + installDir + "trombela.exe", "FILE=" + installDir + "trombela.htm",
                     "FILE=" + installDir + "adresy_przyklad.csv",
                     "DIR=" + programs + "Morvaine\\", "SHORTCUT=" + programs + "Morvaine\\Trombela.lnk",
                     "SHORTCUT=" + desktop + "Trombela.lnk", "FILE=" + installDir + "trombela.ini",
                     // The customer page made Software\Morvaine\Trombela before the run.
                     "REGKEY=" + settings, "REGVAL=" + settings + "\\InstallDir", "REGVAL=" + settings + "\\Version",
                     "REGVAL=" + settings + "\\EnvelopeSizes", "REGVAL=" + settings + "\\Signature",
                     "REMKEY=HKEY_CLASSES_ROOT\\Trombela.EnvelopeProfile", "REMKEY=HKEY_CLASSES_ROOT\\.kop",
                     "REGVAL=HKEY_CURRENT_USER\\Environment\\TROMBELA_HOME"}));

    // The shortcuts lead to the installed program, with its own icon.
    for (const std::string& link : {programs + "Morvaine\\Trombela.lnk", desktop + "Trombela.lnk"}) {
        const ShellLinkRead read = ReadLink(link);
        ASSERT_TRUE(read.loaded) << link;
        EXPECT_EQ(read.target, installDir + "trombela.exe") << link;
        EXPECT_EQ(read.workingFolder, installDir) << link;
        EXPECT_EQ(read.iconFile, installDir + "trombela.exe") << link;
        EXPECT_EQ(read.description, "Envelope addressing") << link;
    }
    // Settings, file type, environment.
    char ini[MAX_PATH] = "";
    GetPrivateProfileStringA("Setup", "InstallDir", "", ini, sizeof ini, (installDir + "trombela.ini").c_str());
    EXPECT_EQ(std::string(ini), installDir);
    const std::string key = "Software\\Morvaine\\Trombela\\Settings";
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key, "InstallDir").value_or(RegistryRead{}).Text(), installDir);
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key, "Version").value_or(RegistryRead{}).Text(), "2.0");
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key, "EnvelopeSizes").value_or(RegistryRead{}).Number(), 4u);
    auto signature = ReadRegistryValue(HKEY_CURRENT_USER, key, "Signature");
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(signature->bytes, std::string("KOP") + '\0');
    auto hkcr = [](const std::string& k) {
        return ReadRegistryValue(HKEY_CLASSES_ROOT, k, "").value_or(RegistryRead{}).Text();
    };
    EXPECT_EQ(hkcr(".kop"), "Trombela.EnvelopeProfile");
    EXPECT_EQ(hkcr("Trombela.EnvelopeProfile"), "Trombela envelope profile");
    EXPECT_EQ(hkcr("Trombela.EnvelopeProfile\\DefaultIcon"), installDir + "trombela.exe");
    EXPECT_EQ(hkcr("Trombela.EnvelopeProfile\\shell\\Open\\Command"),
              "\"" + installDir + "trombela.exe\" \"%1\"");
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, "Environment", "TROMBELA_HOME").value_or(RegistryRead{}).Text(),
              installDir);
    // The entry in the list of installed programs, as Wine's uninstaller lists it.
    const std::string entry = std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kDemoCode;
    auto entryText = [&](const char* name) {
        return ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, name).value_or(RegistryRead{}).Text();
    };
    EXPECT_EQ(entryText("DisplayName"), "Trombela");
    EXPECT_EQ(entryText("DisplayVersion"), "2.0");
    EXPECT_EQ(entryText("Publisher"), "Morvaine Software");
    EXPECT_EQ(entryText("DisplayIcon"), installDir + "trombela.exe");
    EXPECT_EQ(entryText("InstallLocation"), installDir);
    EXPECT_EQ(entryText("UninstallString"), std::string("qxexec.exe /R ") + kDemoCode);
    EXPECT_EQ(entryText("QuietUninstallString"), std::string("qxexec.exe /S ") + kDemoCode);
    EXPECT_GE(ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, "EstimatedSize").value_or(RegistryRead{}).Number(),
              static_cast<DWORD>(programBytes.size() / 1024));
    const std::string listed = machine::InstalledProgramsList();
    EXPECT_NE(listed.find(std::string(kDemoCode) + "|||Trombela"), std::string::npos) << listed;
    EXPECT_TRUE(FileExists(WindowsFolder() + "\\Installer\\" + kDemoCode + "\\theme\\welcome.lcd"))
        << "the maintenance program's pages";

    // Pictures: the Start-menu folder with its shortcut and Wine's list of
    // installed programs.
    ui::Process folderWindow;
    if (folderWindow.Start(WindowsFolder() + "\\explorer.exe", "", "\"" + programs + "Morvaine\""))
        PictureProgramWindow(folderWindow, "Morvaine", shots + "start-menu-shortcut.bmp");
    ui::Process uninstaller;
    if (uninstaller.Start(WindowsFolder() + "\\system32\\uninstaller.exe", ""))
        PictureProgramWindow(uninstaller, "", shots + "installed-programs.bmp");
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is gone";

    // Launch: the installed program runs in its own folder, where it keeps
    // its settings.
    HWND trombela = nullptr;
    ASSERT_TRUE(ui::WaitUntil([&] { return (trombela = FindTrombelaWindow()) != nullptr; }, milliseconds(30000)))
        << "Finish starts the installed program";
    EXPECT_TRUE(ui::WaitUntil([&] { return FileExists(installDir + "Admini\\siec.dat"); }, milliseconds(15000)))
        << "the program that runs is the one in " << installDir;
    ui::WaitUntil([] { return false; }, milliseconds(1500));  // let it paint
    ui::SaveWindowImage(GetDesktopWindow(), shots + "trombela-launched.bmp");
}

}  // namespace
}  // namespace qx::e2e
