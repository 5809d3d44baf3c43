// A package that uses every system-changes section, installed by setup.exe
// through its real windows: afterwards the registry, the shortcuts, the INI
// file, the environment, the service and the uninstall entry match a table
// of expected values, and the uninstall log holds a line for every change
// and for nothing else, in the order the run made them. A second package
// whose service cannot start shows the service question; Cancel there ends
// the run without the uninstall entry.
#include "support/engine_package.h"
#include "support/system_readback.h"

#include "setup/payload/sha256_sum.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// The process id of this test run. It is appended to every registry, service and shell name the
// tests create, so cleanup touches only this run's entries.
const std::string kPid = std::to_string(GetCurrentProcessId());

std::string WithoutTrailing(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder;
}

// The service entry of the package names this path, and the service check compares against the
// same text.
std::string TestServiceProgram() { return WinePath(QX_BINARY_DIR) + "\\tests\\qx_test_service.exe"; }

// Subkey of HKEY_CURRENT_USER holding the user's environment variables.
const char* const kUserEnvironment = "Environment";

// Everything the package changes outside its folders, removed before and
// after the run.
struct SystemCleanup {
    std::string userKey, extension, fileType, home, path, service, programsFolder, desktopLink, windowsTool;
    // Called before the run to clear leftovers and again from the destructor, so an ASSERT that
    // returns early still leaves the machine cleaned.
    void Remove() const {
        DeleteRegistryKeyTree(HKEY_CURRENT_USER, userKey);
        DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, extension);
        DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, fileType);
        // Only the two named values are deleted; the Environment key itself stays.
        DeleteRegistryValue(HKEY_CURRENT_USER, kUserEnvironment, home);
        DeleteRegistryValue(HKEY_CURRENT_USER, kUserEnvironment, path);
        RemoveService(service);
        RemoveFolderTree(programsFolder);
        DeleteFileA(desktopLink.c_str());
    }
    ~SystemCleanup() { Remove(); }
};

TEST(SystemChanges, EverySectionInstalledMatchesItsTableAndEveryChangeHasItsLine) {
    const std::string tag = "QxSys" + kPid;
    const std::string programs = ShellFolderPath(CSIDL_COMMON_PROGRAMS);
    const std::string desktop = ShellFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    // Both shell folders are required, because every expected shortcut path below is built from
    // them.
    ASSERT_FALSE(programs.empty());
    ASSERT_FALSE(desktop.empty());
    // The brace list fills the fields in declaration order, and each name carries the pid. For
    // example, with pid 1234 the service is QxE2ESvc1234 and the extension .qxe1234.
    SystemCleanup cleanup{"Software\\" + tag, ".qxe" + kPid, tag + ".Profile", "QX_E2E_HOME_" + kPid,
                          "QX_E2E_PATH_" + kPid, "QxE2ESvc" + kPid, programs + "\\" + tag + "\\",
                          desktop + "\\" + tag + " Trombela.lnk"};
    // Clears anything an earlier aborted run left behind before the starting value below is
    // written.
    cleanup.Remove();
    // A variable the package appends to.
    HKEY env = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUserEnvironment, 0, KEY_SET_VALUE, &env), ERROR_SUCCESS);
    const char before[] = "C:\\Bin";
    // Seeds the path variable with C:\Bin so the package's Append action has something to extend.
    // sizeof counts the terminating null, as REG_SZ needs.
    RegSetValueExA(env, cleanup.path.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(before), sizeof before);
    RegCloseKey(env);

    EnginePackage pkg;
    pkg.name = "syschanges";
    // Extra APPINFO keys. The uninstall program, its command line, the icon, the comment and the
    // address reappear in the uninstall-entry table at the end.
    pkg.appinfoExtra =
        "a9=Yes\r\na10=Yes\r\na11=remove.exe\r\na12=/x <ProductName>\r\na13=No\r\na15=Yes\r\n"
        "a18=product.ico\r\na20=Addresses envelopes\r\na21=http://morvaine.example/\r\n";
    pkg.dataInf = Entry("trombela.exe", "<InstallDir>");
    // Each content is a short text. That keeps the estimated size small and lets remove.exe be
    // recognised later by its content.
    pkg.payload = {{"F0_trombela.exe", "the program"}, {"trombela.ico", "shortcut icon"},
                   {"profile.ico", "profile icon"},     {"product.ico", "product icon"},
                   {"remove.exe", "remover"},           {"pendrik.exe", "update tool"},
                   {"pendrik.inf", "update settings"}};
    // Root of every key and value the package writes, in the long HKEY_CURRENT_USER form the log
    // lines also use.
    const std::string u = "HKEY_CURRENT_USER\\Software\\" + tag;
    // Sections in the package's own format: three folder entries (two shortcuts and one web link),
    // an INI file with two values, one key with three typed values, a file association, two
    // environment variables, a service and the update tool's settings.
    pkg.extraSections =
        "[FOLDERQX]\r\nTOTAL=3\r\n"
        "A0=Start Menu\\Programs Menu\\" + tag + "\\Trombela\r\nB0=Trombela\r\nC0=<InstallDir>trombela.exe\r\n"
        "D0=Addresses envelopes\r\nE0=Maximized\r\nF0=<InstallDir>\r\nG0=/profile default.pro\r\n"
        "H0=C:\\Build\\trombela.ico\r\nI0=0\r\nJ0=Program Files\r\n"
        "A1=Desktop\\" + tag + " Trombela\r\nB1=" + tag + " Trombela\r\nC1=<InstallDir>trombela.exe\r\n"
        "F1=<InstallDir>\r\nJ1=\r\n"
        "A2=Start Menu\\Programs Menu\\" + tag + "\\Morvaine Online\r\nB2=Morvaine Online\r\n"
        "C2=http://morvaine.example/\r\n"
        "DEFAULTFOLDER=Start Menu\\Programs Menu\\" + tag + "\r\n"
        "[INIINFO]\r\nTOTAL=1\r\nA0=INI Files\\trombela.ini\r\nB0=\r\nC0=<InstallDir>\r\n"
        "[INIDATA]\r\nTOTAL=2\r\nA0=INI Files\\trombela.ini\\Paths\\Data\r\nC0=<InstallDir>Admini\r\n"
        "A1=INI Files\\trombela.ini\\Paths\\Product\r\nC1=<ProductName> <ProductVersion>\r\n"
        "[REGISTRYKEYS]\r\nTOTAL=1\r\n0=" + u + "\\Trombela\\\r\n"
        "[REGISTRY]\r\nTOTAL=3\r\n"
        "A0=" + u + "\\Trombela\\\r\nB0=Path\r\nC0=<InstallDir>\r\nD0=String\r\n"
        "A1=" + u + "\\Trombela\\\r\nB1=Envelopes\r\nC1=4 sizes\r\nD1=DWORD\r\n"
        "A2=" + u + "\\Trombela\\\r\nB2=Key\r\nC2=AB\r\nD2=Binary\r\n"
        "[EXTQX]\r\nTOTAL=1\r\nB0=<InstallDir>trombela.exe\r\nC0=" + cleanup.extension + "\r\nD0=" + cleanup.fileType +
        "\r\nE0=Envelope profile\r\nF0=\r\nG0=/open \"%1\"\r\nH0=profile.ico\r\n"
        "[ENVIRQX]\r\nTOTAL=2\r\nA0=" + cleanup.home + "\r\nB0=Program Files\r\nC0=<InstallDir>\r\nF0=Remove\r\n"
        "G0=User\r\nA1=" + cleanup.path + "\r\nC1=<InstallDir>\r\nE1=Append\r\nF1=Remove\r\nG1=User\r\n"
        "[NTSERVICE]\r\nTOTAL=1\r\nA0=" + cleanup.service + "\r\nB0=Trombela Agent\r\n"
        "C0=SERVICE_WIN32_OWN_PROCESS\r\nD0=SERVICE_AUTO_START\r\nE0=SERVICE_ERROR_NORMAL\r\nF0=" +
        TestServiceProgram() + "\r\n"
        "[PENDRIK]\r\n1=Yes\r\n2=quiet\r\n3=http://morvaine.example/pk\r\n4=No\r\n5=\r\n";
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    ASSERT_TRUE(run.Started());
    // Drives the wizard to its complete page; the test stops if it never gets there.
    auto complete = WalkToComplete(run);
    ASSERT_TRUE(complete);
    // Comparing against the known texts tells success from the not-installed outcome, which shares
    // the same page.
    EXPECT_EQ(PageTextAmong(complete->hwnd, {"Setup completed", "Trombela was not installed."}), "Setup completed");

    // The product's Start-menu folder is shown when the script asks.
    const std::string shownFolder = programs + "\\" + tag;
    HWND shell = nullptr;
    // The shell window is found by its title, the folder name tag, for up to 30 s.
    EXPECT_TRUE(ui::WaitUntil([&] { return (shell = FindWindowA(nullptr, tag.c_str())) != nullptr; },
                              milliseconds(30000)))
        << "a shell window shows " << shownFolder;
    if (shell) {
        // A condition that never holds turns WaitUntil into a plain 1 s pause, giving the folder
        // window time to draw before it is captured.
        ui::WaitUntil([] { return false; }, milliseconds(1000));
        ui::SaveWindowImage(shell, ArtifactFolder("system-changes") + "start-menu-folder.bmp");
        // Closed so the shell window does not outlive the test.
        PostMessageA(shell, WM_CLOSE, 0, 0);
    }
    // Finish is pressed only after the capture. The exit code is not checked here, only that setup
    // ends within 15 s.
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));

    // The install folder ends in a backslash, so file names are appended directly, as in d +
    // "trombela.exe".
    const std::string d = built.installDir;
    // The folder keeps its trailing backslash to match the DIR= and SHORTCUT= log lines. The log
    // has a REGVAL line for the home variable the run created, but none for the path variable,
    // which already held a value.
    const std::string folder = programs + "\\" + tag + "\\";
    // Every change and only those, in the order the run made them.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built.logPath)),
              (Lines{"TOTALFILE=1", "DIR=" + d, "DIR=" + d, "RUN3RD=remove.exe", "RUN3RDCMD=/x Trombela",
                     "REMOVEALL=Yes", "FILE=" + d + "trombela.exe", "DIR=" + folder, "FILE=" + d + "trombela.ico",
                     "SHORTCUT=" + folder + "Trombela.lnk", "SHORTCUT=" + desktop + "\\" + tag + " Trombela.lnk",
                     "SHORTCUT=" + folder + "Morvaine Online.url", "FILE=" + d + "trombela.ini",
                     "REGKEY=" + u, "REGKEY=" + u + "\\Trombela", "REGVAL=" + u + "\\Trombela\\Path",
                     "REGVAL=" + u + "\\Trombela\\Envelopes", "REGVAL=" + u + "\\Trombela\\Key",
                     "REMKEY=HKEY_CLASSES_ROOT\\" + cleanup.fileType, "REMKEY=HKEY_CLASSES_ROOT\\" + cleanup.extension,
                     "FILE=" + d + "profile.ico", "REGVAL=HKEY_CURRENT_USER\\Environment\\" + cleanup.home,
                     "NTSERVICE=" + cleanup.service, "FILE=" + d + "pendrik.exe", "FILE=" + d + "pendrik.inf",
                     "FILE=" + d + "remove.exe", "FILE=" + d + "product.ico"}));

    // Shortcuts.
    const ShellLinkRead main = ReadLink(folder + "Trombela.lnk");
    // Stops the shortcut checks if the link cannot be read, since every field would then be empty.
    ASSERT_TRUE(main.loaded);
    EXPECT_EQ(main.target, d + "trombela.exe");
    EXPECT_EQ(main.arguments, "/profile default.pro");
    EXPECT_EQ(main.workingFolder, d);
    // The icon was given as a path on the build machine (C:\Build\trombela.ico). The shortcut
    // points at the copy in the install folder, which the log's FILE line for trombela.ico also
    // shows.
    EXPECT_EQ(main.iconFile, d + "trombela.ico");
    EXPECT_EQ(main.description, "Addresses envelopes");
    // The desktop entry sets no icon, description or arguments, so only target and working folder
    // are compared.
    const ShellLinkRead onDesktop = ReadLink(desktop + "\\" + tag + " Trombela.lnk");
    EXPECT_EQ(onDesktop.target, d + "trombela.exe");
    EXPECT_EQ(onDesktop.workingFolder, d);
    // The third folder entry has a web address as its command, so it becomes a .url file, read
    // back as that address.
    EXPECT_EQ(ReadUrl(folder + "Morvaine Online.url"), "http://morvaine.example/");

    // INI file.
    char ini[MAX_PATH] = "";
    // INI values are written with their placeholders replaced: the install folder plus Admini,
    // then the built package's name and version.
    GetPrivateProfileStringA("Paths", "Data", "", ini, sizeof ini, (d + "trombela.ini").c_str());
    EXPECT_EQ(std::string(ini), d + "Admini");
    GetPrivateProfileStringA("Paths", "Product", "", ini, sizeof ini, (d + "trombela.ini").c_str());
    EXPECT_EQ(std::string(ini), "Trombela 2.0");

    // Registry and association.
    const std::string key = "Software\\" + tag + "\\Trombela";
    // value_or with an empty RegistryRead turns a missing value into empty text, so the check
    // fails with a readable mismatch.
    EXPECT_EQ(ReadRegistryValue(HKEY_CURRENT_USER, key, "Path").value_or(RegistryRead{}).Text(), d);
    auto envelopes = ReadRegistryValue(HKEY_CURRENT_USER, key, "Envelopes");
    ASSERT_TRUE(envelopes);
    EXPECT_EQ(envelopes->type, static_cast<DWORD>(REG_DWORD));
    // The entry was given as "4 sizes". The test expects a REG_DWORD holding only the leading
    // number, 4.
    EXPECT_EQ(envelopes->Number(), 4u);
    auto binary = ReadRegistryValue(HKEY_CURRENT_USER, key, "Key");
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->type, static_cast<DWORD>(REG_BINARY));
    // A Binary value of AB is expected as the two characters plus a terminating zero byte, three
    // bytes in all.
    EXPECT_EQ(binary->bytes, std::string("AB") + '\0');
    // Reads the default value of a HKEY_CLASSES_ROOT key, or empty text when it is missing.
    auto hkcr = [](const std::string& k) { return ReadRegistryValue(HKEY_CLASSES_ROOT, k, "").value_or(RegistryRead{}).Text(); };
    EXPECT_EQ(hkcr(cleanup.extension), cleanup.fileType);
    EXPECT_EQ(hkcr(cleanup.fileType), "Envelope profile");
    EXPECT_EQ(hkcr(cleanup.fileType + "\\DefaultIcon"), d + "profile.ico");
    EXPECT_EQ(hkcr(cleanup.fileType + "\\shell\\Open\\Command"), "\"" + d + "trombela.exe\" /open \"%1\"");

    // Environment.
    auto user = [](const std::string& n) {
        return ReadRegistryValue(HKEY_CURRENT_USER, kUserEnvironment, n).value_or(RegistryRead{}).Text();
    };
    EXPECT_EQ(user(cleanup.home), d);
    // The seeded C:\Bin stays first, and the install folder follows after a semicolon.
    EXPECT_EQ(user(cleanup.path), "C:\\Bin;" + d) << "appended; not recorded for removal, it held a value";

    // Service.
    const ServiceRead service = ReadService(cleanup.service);
    ASSERT_TRUE(service.exists);
    // The service must be running after setup ends, not just registered.
    EXPECT_EQ(service.state, static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(service.startType, static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_EQ(service.program, TestServiceProgram());

    // The entry in the list of installed programs.
    const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + built.productCode;
    auto text = [&](const char* name) {
        auto v = ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, name);
        // A missing value reads as <missing>, which lets the table below expect a value to be
        // absent.
        return v ? v->Text() : std::string("<missing>");
    };
    const struct {
        const char* name;
        std::string value;
    } expected[] = {
        {"DisplayName", "Trombela"},
        {"DisplayVersion", "2.0"},
        {"Publisher", "Morvaine Software"},
        {"Comments", "Addresses envelopes"},
        {"URLInfoAbout", "http://morvaine.example/"},
        {"LastInstallationPath", d},
        {"InstallLocation", d},
        {"ModifyPath", "qxexec.exe /M " + built.productCode},
        {"UninstallString", "qxexec.exe /R " + built.productCode},
        {"QuietUninstallString", "qxexec.exe /S " + built.productCode},
        {"InstallSource", WithoutTrailing(built.folder)},
        // The program Modify may start again: the one that ran.
        {"SetupSha256", Sha256Hex(Sha256Of(ReadFileOrEmpty(built.folder + "setup.exe")))},
        {"UninstallExecute", d + "remove.exe"},
        {"UninstallCmdLine", "/x <ProductName>"},
        {"UninstallRemoveAll", "No"},
        {"DisplayIcon", d + "product.ico"},
        {"PKmode", "quiet"},
        {"PKurl", "http://morvaine.example/pk"},
        {"PKsilent", "No"},
        {"URLUpdateInfo", "<missing>"},
        {"HelpLink", "<missing>"},
    };
    // Streaming the name makes each failed row report which value differs.
    for (const auto& e : expected) EXPECT_EQ(text(e.name), e.value) << e.name;
    auto noModify = ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, "NoModify");
    // NoModify must exist as the number 1, while NoRemove must not exist at all.
    ASSERT_TRUE(noModify);
    EXPECT_EQ(noModify->Number(), 1u);
    EXPECT_FALSE(ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, "NoRemove"));
    auto size = ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, "EstimatedSize");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->type, static_cast<DWORD>(REG_DWORD));
    // The program, the two icons of the shortcuts and the file type, the INI
    // file, the tool and its settings, the uninstall program and the
    // product's icon: all small, each well below 1 KiB.
    EXPECT_GE(size->Number(), 1u);
    EXPECT_LE(size->Number(), 9u);
    // Setup keeps copies in a folder named by the product code under the Windows Installer folder:
    // a non-empty language file, the theme's welcome page, and the uninstall program with the
    // payload's content.
    EXPECT_EQ(ReadFileOrEmpty(WindowsFolder() + "\\Installer\\" + built.productCode + "\\language.lan").empty(), false);
    EXPECT_TRUE(FileExists(WindowsFolder() + "\\Installer\\" + built.productCode + "\\theme\\welcome.lcd"));
    EXPECT_EQ(ReadFileOrEmpty(WindowsFolder() + "\\Installer\\" + built.productCode + "\\remove.exe"), "remover");
    // Removes the install folder and log again. Registry, shortcuts, variables and service go
    // through cleanup's destructor when the test returns.
    CleanUp(built);
}

TEST(SystemChanges, CancelInTheServiceQuestionEndsTheRunUndoneWithoutAnEntryInTheList) {
    // A different name from the first test's service, so the two tests never share one.
    const std::string service = "QxE2EFail" + kPid;
    // Removed first in case an earlier run left it registered.
    RemoveService(service);
    EnginePackage pkg;
    pkg.name = "servicecancel";
    pkg.dataInf = Entry("trombela.exe", "<InstallDir>");
    pkg.payload = {{"F0_trombela.exe", "the program"}};
    // The service program gets --fail, so the service cannot start and setup asks what to do.
    pkg.extraSections = "[NTSERVICE]\r\nTOTAL=1\r\nA0=" + service +
                   "\r\nB0=Trombela Agent\r\nC0=SERVICE_WIN32_OWN_PROCESS\r\nD0=SERVICE_AUTO_START\r\n"
                   "E0=SERVICE_ERROR_NORMAL\r\nF0=" + TestServiceProgram() + " --fail\r\n";
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    ASSERT_TRUE(run.Started());
    // Taken once; every wait below filters windows by this id.
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // Waits up to 60 s, which leaves setup time to unpack and reach the service step.
    auto box = WaitForCopyBox(pid, milliseconds(60000));
    ASSERT_TRUE(box) << "the service question shows";
    auto text = ui::FindChildById(box->hwnd, 1000);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Quendrix can't start Trombela Agent service. What do you want to do ?");
    ui::SaveWindowImage(box->hwnd, ArtifactFolder("system-changes") + "service-question.bmp");
    auto cancel = ui::FindChildByText(box->hwnd, "Cancel");
    ASSERT_TRUE(cancel);
    ui::ClickButton(cancel->hwnd);
    // Passing the welcome page's handle keeps that stale page from matching; the complete page
    // must be a new window.
    auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(60000));
    ASSERT_TRUE(complete);
    const std::string undone = "The installation of Trombela was cancelled. Your computer was left unchanged.";
    EXPECT_EQ(PageTextAmong(complete->hwnd, {"Setup completed", "Trombela was not installed.", undone}), undone);
    // The run is undone: the service it made goes with its files, and no log stays.
    EXPECT_FALSE(FileExists(built.logPath));
    EXPECT_FALSE(FileExists(built.installDir + "trombela.exe"));
    EXPECT_FALSE(ReadService(service).exists);
    EXPECT_FALSE(RegistryKeyPresent(HKEY_LOCAL_MACHINE,
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + built.productCode));
    const auto texts = run.Monitor().Texts();
    // No "Finishing settings..." trace text means the cancel stopped the run before its finishing
    // step.
    EXPECT_EQ(CountOf(texts, "Finishing settings..."), 0);
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is removed";
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    // Repeated at the end because failed EXPECTs above do not stop the test, so the service may
    // still exist.
    RemoveService(service);
    CleanUp(built);
}

}  // namespace
}  // namespace qx::e2e
