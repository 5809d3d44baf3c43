// setup.exe against machines and packages that it must refuse or adapt to:
// requirements, upgrade detection, a web variable served by this test, a
// page-entry program, and a language picked from the system.
#include "tests/win/support/mc_http_server.h"

#include "support/layout_text.h"
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/wizard_driver.h"

#include "setup/controller/exit_codes.h"
#include "setup/controller/language_rules.h"
#include "setup/probes/os_version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <fstream>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
// The limit for the waits on trace texts and message boxes in these tests: thirty seconds.
constexpr milliseconds kStartTimeout{30000};

// Given to this test program as a parameter: the rest of the command line after it is taken as a
// file path, so the flag has to come last in the parameters.
constexpr const char* kAppendFlag = "--qx-append=";

// Started as a page-entry program, this test program appends one line to the
// file it is given and ends.
// Copied in as the maintenance program, it records the command line that the
// previous-version removal gives it.
constexpr const char* kRemovalMarker = "\"/S\" {QX-MC-";

// A fixed name in the temp folder, so the copy started by setup and the test that checks it agree
// on the file.
std::string RemovalRecord() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "qxmc_removal.txt";
}

// A namespace-scope initializer runs before any test does, so when setup starts this executable as
// a child it does its one job and ends through ExitProcess(0) before the test framework starts; in
// a normal test run neither text is on the command line and the value is false.
const bool kActedAsChild = [] {
    std::string line = GetCommandLineA();
    if (line.find(kRemovalMarker) != std::string::npos) {
        // FreshProductCode codes start with "{QX-MC-", so a command line that carries the marker
        // names one of these tests' products; the whole line is appended to the record.
        std::ofstream(RemovalRecord(), std::ios::app | std::ios::binary) << line << "\n";
        ExitProcess(0);
    }
    const std::size_t at = line.find(kAppendFlag);
    if (at == std::string::npos) return false;
    // For example "... --qx-append=C:\T\x.txt" appends "ran\n" to "C:\T\x.txt"; each run adds one
    // line, which is how the tests count runs.
    std::ofstream(line.substr(at + std::strlen(kAppendFlag)), std::ios::app | std::ios::binary) << "ran\n";
    ExitProcess(0);
}();

// A product code of its own per test, so registry entries never leak between runs.
std::string FreshProductCode(const char* tag) {
    // The process id and the tick count set the code apart from earlier runs; for example tag
    // "mem", process 4200 and tick 123456 give "{QX-MC-mem-4200-123456}".
    return std::string("{QX-MC-") + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount()) + "}";
}

// The setup script: a fixed APPINFO for product Trombela 2.0 with code as a3, then appinfoExtra,
// an empty dialog list, and sections; appinfoExtra must end with "\r\n" because "[DIALOGLIST]"
// follows it directly.
std::string SetupInf(const std::string& appinfoExtra, const std::string& sections, const std::string& code) {
    return "[APPINFO]\r\na1=Trombela\r\na2=2.0\r\na3=" + code +
           "\r\na4=<ProgramFilesFolder>\\Morvaine\\Trombela\r\na19=Morvaine Software\r\nLanguage=English\r\n" +
           appinfoExtra + "[DIALOGLIST]\r\nTOTAL1=0\r\n[BUILDING]\r\nCURRENTBUILD=Disk Image\r\n" + sections;
}

std::vector<std::string> Texts(SetupRun& run) { return run.Monitor().Texts(); }
// Brackets each trace text for failure messages; for example {"2", "3"} gives "[2][3]".
std::string Joined(SetupRun& run) {
    std::string all;
    for (const auto& t : Texts(run)) all += "[" + t + "]";
    return all;
}
// Whole-text match: "15" is not seen in "a15".
bool Saw(SetupRun& run, const std::string& text) {
    auto t = Texts(run);
    return std::find(t.begin(), t.end(), text) != t.end();
}

// A refusal: exactly one box with the text, no page, and the end after it.
void ExpectRefusal(SetupRun& run, const std::string& text, const std::string& lastStep, const std::string& notReached) {
    // The refusal must come before kStartTimeout runs out; the trace is printed when no box shows.
    auto box = ui::WaitForMessageBox(run.Process().Id(), kStartTimeout);
    ASSERT_TRUE(box) << "no refusal box; trace: " << Joined(run);
    EXPECT_EQ(box->text, text);
    EXPECT_EQ(box->caption, "Morvaine Quendrix");
    // Only the visible buttons count, since the box's button list can hold hidden ones as well.
    std::vector<ui::WindowInfo> visibleButtons;
    for (const auto& b : box->buttons)
        if (b.visible) visibleButtons.push_back(b);
    EXPECT_EQ(visibleButtons.size(), 1u) << "an error report has one button";
    EXPECT_EQ(ui::TopLevelWindows(run.Process().Id()).size(), 1u) << "no page besides the box";
    // lastStep must be in the trace and notReached not; notReached is checked again after the box
    // closes, which shows the run stopped rather than merely paused.
    EXPECT_TRUE(Saw(run, lastStep));
    EXPECT_FALSE(Saw(run, notReached));
    // The size check above is an EXPECT and does not stop the test, so this guards the index
    // below.
    ASSERT_FALSE(visibleButtons.empty());
    ui::ClickButton(visibleButtons[0].hwnd);
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code) << "the program ends after a refusal";
    EXPECT_EQ(*code, static_cast<DWORD>(kExitRefused));
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "no decrypted script stays behind";
    EXPECT_FALSE(Saw(run, notReached));
}

TEST(MachineChecks, RefusesAMachineWithTooLittleMemory) {
    // Every system mask says Yes and only the memory requirement is out of reach, so memory is the
    // only reason left to refuse.
    const std::string system =
        "[SYSTEM]\r\nos0=Yes\r\nos1=Yes\r\nos2=Yes\r\nos3=Yes\r\nos4=Yes\r\nos5=Yes\r\nos6=Yes\r\nos7=Yes\r\n"
        "1=All Processors\r\n2=999999 MB\r\n3=checkSCREEN\r\n4=Any colors\r\n";
    std::string package =
        BuildTestPackage("memory", PlainPackage{SetupInf("", system, FreshProductCode("mem")), MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ExpectRefusal(run, "The amount of RAM is not adequate for running Trombela.", "2", "3");
}

TEST(MachineChecks, RefusesASystemTheScriptDoesNotList) {
    const std::string name = ShortSystemName(RunningOsVersion());
    // The test needs a name for the running system: with no name, no mask can exclude it, so the
    // test is skipped.
    if (name.empty()) GTEST_SKIP() << "this system is none of the named ones, so no mask can refuse it";
    // Every system mask says No, so whichever named system runs the test is not listed.
    const std::string system = "[SYSTEM]\r\nos0=No\r\nos1=No\r\nos2=No\r\nos3=No\r\nos4=No\r\nos5=No\r\nos6=No\r\n"
                               "os7=No\r\n1=All Processors\r\n2=Any\r\n3=checkSCREEN\r\n4=Any colors\r\n";
    std::string package =
        BuildTestPackage("nosystem", PlainPackage{SetupInf("", system, FreshProductCode("os")), MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ExpectRefusal(run, "The operating system is not adequate for running Trombela.", "256 0", "3");
}

TEST(MachineChecks, TakesRefusalTextsFromTheLanguageFile) {
    const std::string system = "[SYSTEM]\r\n1=All Processors\r\n2=Any\r\n3=99999x99999\r\n4=Any colors\r\n"
                               "os0=Yes\r\nos1=Yes\r\nos2=Yes\r\nos3=Yes\r\nos4=Yes\r\nos5=Yes\r\nos6=Yes\r\nos7=Yes\r\n";
    // A language file with only the refusal texts: the checker wants the dialog texts too.
    PlainPackage plain{SetupInf("", system, FreshProductCode("scr")), MinimalDataInf(),
                       {{"language.lan", "[REQ]\r\n2=Screen too small for <ProductName> <ProductVersion>\r\n"}}};
    // The checker is turned off for this package: its language file holds only the refusal texts.
    plain.lint = false;
    std::string package = BuildTestPackage("screen", plain);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    // The placeholders in the language file's text are filled from a1 and a2 of SetupInf:
    // "<ProductName> <ProductVersion>" becomes "Trombela 2.0".
    ExpectRefusal(run, "Screen too small for Trombela 2.0", "2", "3");
}

TEST(MachineChecks, UpgradeWithoutAPreviousVersionRefuses) {
    // An upgrade that looks for its previous version, under a fresh code nobody has registered.
    std::string package = BuildTestPackage(
        "noprevious", PlainPackage{SetupInf("a26=Upgrade\r\na27=Auto-Detect\r\n", "", FreshProductCode("none")),
                                   MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ExpectRefusal(run, "Sorry, previous version not found. Installation aborted.", "5", "6");
}

// Registers a product under the Uninstall key of HKEY_LOCAL_MACHINE for one test's lifetime: the
// constructor creates the key named by the code and sets one string value, and the destructor
// deletes the key; Ok() is false when creating the key or setting the value failed.
class UninstallEntry {
public:
    UninstallEntry(const std::string& code, const std::string& value, const char* name = "LastInstallationPath") {
        key_ = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code;
        HKEY h = nullptr;
        ok_ = RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr) ==
              ERROR_SUCCESS;
        if (!ok_) return;
        // The size includes the terminating zero, as REG_SZ data expects.
        ok_ = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
        RegCloseKey(h);
    }
    // The key holds values only, no subkeys, so RegDeleteKeyA can remove it.
    ~UninstallEntry() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_.c_str()); }
    bool Ok() const { return ok_; }

private:
    std::string key_;
    bool ok_ = false;
};

TEST(MachineChecks, UpgradeTakesTheFolderOfThePreviousVersion) {
    const std::string code = FreshProductCode("prev");
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // A folder per process, with a space in its name, that the registry entry points to as the
    // previous installation.
    const std::string previous = std::string(temp) + "qxmc old " + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(previous.c_str(), nullptr);
    // Registered under the same code the package uses, so the upgrade finds it.
    UninstallEntry entry(code, previous);
    ASSERT_TRUE(entry.Ok());
    // The found folder is read by a later variable through <InstallDir>.
    const std::string variables =
        "[VARIABLES]\r\nTOTAL=1\r\nA0=<Where>\r\nD0=Find File/Folder\r\nL0=<InstallDir>\r\n";
    std::string package = BuildTestPackage(
        "previous", PlainPackage{SetupInf("a26=Upgrade\r\na27=Auto-Detect\r\n", variables, code), MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    // The trace reaching "15" shows the run went on instead of refusing.
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout)) << "an upgrade that finds its folder goes on; trace: " << Joined(run);
    // The found folder becomes the install folder with a trailing backslash added.
    EXPECT_TRUE(Saw(run, "InstallDir " + previous + "\\"));
    EXPECT_TRUE(Saw(run, "VAR <Where>=TRUE")) << "expansions use the found folder";
    RemoveDirectoryA(previous.c_str());
}

TEST(MachineChecks, UpgradeFromARegistryValueKeepsTheDefaultWhenNothingIsThere) {
    const std::string code = FreshProductCode("reg");
    std::string package = BuildTestPackage(
        "registry", PlainPackage{SetupInf("a26=Upgrade\r\na27=Registry\r\na28=HKEY_CURRENT_USER\\Software\\QxNone\\" +
                                              code + "\\Folder\r\n", "", code),
                                 MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    // No trace text may start with "InstallDir ": the default folder is kept and no found folder
    // is announced.
    for (const auto& t : Texts(run)) EXPECT_NE(t.rfind("InstallDir ", 0), 0u) << t;
}

TEST(MachineChecks, FetchesAWebVariableWhileTheWaitWindowShows) {
    // Atomics because the server's handler runs on another thread than the test body.
    std::atomic<bool> waitWindowSeen{false};
    std::atomic<DWORD> setupId{0};
    testing_http::LocalHttpServer server;
    // The handler holds back its answer for up to eight seconds until a window of setup's process
    // shows the wait text; setupId is read again on each poll, so a request that arrives before it
    // is set still finds the window.
    ASSERT_TRUE(server.Start([&](const std::string&) {
        // Answer only once the wait window is up, to see it while the fetch waits.
        waitWindowSeen = ui::WaitUntil(
            [&] {
                for (const auto& w : ui::TopLevelWindows(setupId.load()))
                    if (ui::FindChildByText(w.hwnd, "Please Wait, Retrieving System Information...")) return true;
                return false;
            },
            milliseconds(8000));
        // The body has text after the version, and the variable is expected to hold "3.1.4" only.
        return testing_http::Response("3.1.4 and trailing text", 5);
    }));
    // Latest asks this test's server, Offline asks an address where nothing answers, and Both has
    // no source and keeps its default as written; "Retrive" is the spelling of the source type,
    // which the later test contrasts with "Retrieve".
    const std::string variables =
        "[VARIABLES]\r\nTOTAL=3\r\n"
        "A0=<Latest>\r\nB0=none\r\nD0=Retrive from Web\r\nO0=http://127.0.0.1/trombela/latest.txt\r\n"
        "A1=<Offline>\r\nB1=offline\r\nD1=Retrive from Web\r\nO1=http://127.0.0.2/nothing.txt\r\n"
        "A2=<Both>\r\nB2=<Latest>/<Offline>\r\nD2=Nowhere\r\n";
    std::string package =
        BuildTestPackage("web", PlainPackage{SetupInf("", variables, FreshProductCode("web")), MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    setupId = run.Process().Id();
    ASSERT_TRUE(run.Monitor().WaitForText("15", milliseconds(60000)));
    EXPECT_TRUE(Saw(run, "VAR <Latest>=3.1.4"));
    EXPECT_TRUE(Saw(run, "VAR <Offline>=offline")) << "an unreachable server gives the default";
    EXPECT_TRUE(Saw(run, "VAR <Both>=<Latest>/<Offline>")) << "defaults are taken as written";
    EXPECT_TRUE(waitWindowSeen.load());
    auto requests = server.Requests();
    // Exactly one request: the one for Offline never reached this server.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /trombela/latest.txt HTTP/1.1");
    // The wait window is closed once the variables are read.
    EXPECT_TRUE(ui::WaitUntil(
        [&] {
            for (const auto& w : ui::TopLevelWindows(run.Process().Id()))
                if (ui::FindChildByText(w.hwnd, "Please Wait, Retrieving System Information...")) return false;
            return true;
        },
        milliseconds(5000)));
}

// Setup is given this executable as the program to run, so kActedAsChild does the work in the
// child.
std::string SelfPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A missing file reads as "", which is how a program that never ran shows.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MachineChecks, RunsAPageEntryProgramAndWaitsForIt) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string once = std::string(temp) + "qxmc_once_" + std::to_string(GetCurrentProcessId()) + ".txt";
    const std::string blocked = std::string(temp) + "qxmc_blocked_" + std::to_string(GetCurrentProcessId()) + ".txt";
    // Leftovers from an earlier run are deleted so they cannot pass for a run.
    DeleteFileA(once.c_str());
    DeleteFileA(blocked.c_str());
    // Entry 0 runs at Installation Start with no condition; entry 1 is the same under "Never",
    // which compares 1 with 2 using "==" and so cannot hold; entry 2 belongs to Setup Complete, a
    // page not entered at start.
    const std::string actions = "[FILEACTION]\r\nTOTAL=3\r\n"
                                "B0=" + SelfPath() + "\r\nC0=" + kAppendFlag + once +
                                "\r\nE0=Installation Start\r\nG0=Yes\r\nH0=Yes\r\nL0=255\r\nM0=No Condition\r\n"
                                // The same program under a condition that does not hold.
                                "B1=" + SelfPath() + "\r\nC1=" + kAppendFlag + blocked +
                                "\r\nE1=Installation Start\r\nG1=Yes\r\nH1=Yes\r\nL1=255\r\nM1=Never\r\n"
                                // Another page: not entered at start.
                                "B2=" + SelfPath() + "\r\nC2=" + kAppendFlag + blocked +
                                "\r\nE2=Setup Complete\r\nH2=Yes\r\nL2=255\r\n"
                                "[CONDITIONS]\r\nTOTAL=1\r\nA0=Never\r\nB0=1\r\nC0===\r\nD0=2\r\nE0=\r\nF0=0\r\n";
    std::string package =
        BuildTestPackage("fileaction", PlainPackage{SetupInf("", actions, FreshProductCode("fa")), MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Monitor().WaitForText("a10", kStartTimeout));
    // Waited for: the line is there by the time the next step is announced.
    EXPECT_EQ(ReadAll(once), "ran\n");
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    // Still one line at "15": the unconditional action ran only once.
    EXPECT_EQ(ReadAll(once), "ran\n");
    // Both the blocked action and the other page's action write to this file, so it being empty
    // shows that neither ran.
    EXPECT_EQ(ReadAll(blocked), "");
    DeleteFileA(once.c_str());
}

// Layout with the welcome page's buttons and title.
std::string WelcomeLayout() {
    // Four controls with Name and Caption properties; the captions "shipped 0" to "shipped 3" show
    // whether a language file rewrote them.
    const char* ids[] = {"IDC_BACK", "IDC_NEXT", "IDCANCEL", "IDC_STATIC1"};
    std::string text = "[INFO]\r\nTOTAL=4\r\n[DADOS]\r\n";
    for (int i = 0; i < 4; ++i) {
        text += LayoutPropertyKey(i, 0) + "=Name|" + ids[i] + "|0\r\n";
        text += LayoutPropertyKey(i, 1) + "=Caption|shipped " + std::to_string(i) + "|0\r\n";
    }
    return text;
}

std::string ProfileValue(const std::string& path, const char* section, const char* key) {
    char buf[512] = "";
    // An empty default, so a missing section or key reads as ""; values are limited to what fits
    // in the 512-byte buffer.
    GetPrivateProfileStringA(section, key, "", buf, sizeof buf, path.c_str());
    return buf;
}

TEST(MachineChecks, AutoDetectRewritesTheLayoutsFromTheSystemLanguage) {
    // The system's UI language picks the language file's name; a language with no name cannot be
    // tested.
    const std::string name = LanguageNameForId(GetSystemDefaultUILanguage());
    if (name.empty()) GTEST_SKIP() << "the system's language has no file name";
    // The Polish texts are shipped under the system language's name, so Polish captions prove that
    // file was the one chosen.
    const std::string polish = ReadFileBytes(WinePath(QX_SOURCE_DIR) + "\\demo\\package\\languages\\Polish.lan");
    ASSERT_FALSE(polish.empty());
    // The Polish texts under the system language's name show which file was used.
    std::string package = BuildTestPackage(
        "autodetect", PlainPackage{SetupInf("METHOD=Auto-Detect\r\n", "", FreshProductCode("lang")), MinimalDataInf(),
                                   {{"theme\\welcome.lcd", WelcomeLayout()}, {"languages\\" + name + ".lan", polish}}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    // The layout is rewritten in place in the package folder, before the wizard goes on.
    const std::string layout = package + "theme\\welcome.lcd";
    EXPECT_EQ(ProfileValue(layout, "DADOS", "3000,1"), "Caption|< &Wstecz|0");
    EXPECT_EQ(ProfileValue(layout, "DADOS", "3001,1"), "Caption|&Dalej >|0");
    EXPECT_EQ(ProfileValue(layout, "DADOS", "3002,1"), "Caption|Anuluj|0");
    EXPECT_EQ(ProfileValue(layout, "DADOS", "3003,1"), "Caption|Witamy w instalatorze programu <ProductName>|0");
}

TEST(MachineChecks, AutoDetectWithoutItsLanguageFileKeepsTheShippedCaptions) {
    // No language file to choose from is the point; the checker refuses that.
    PlainPackage plain{SetupInf("METHOD=Auto-Detect\r\n", "", FreshProductCode("nolang")), MinimalDataInf(),
                       {{"theme\\welcome.lcd", WelcomeLayout()}}};
    plain.lint = false;
    std::string package = BuildTestPackage("nolanguage", plain);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout)) << "the wizard still starts";
    // Byte for byte the same as shipped: nothing was rewritten.
    EXPECT_EQ(ReadFileBytes(package + "theme\\welcome.lcd"), WelcomeLayout());
}


// A package with these wizard pages (test layouts) and extra files.
PlainPackage PagesPackage(const std::string& appinfoExtra, const std::vector<std::string>& pages,
                          const std::string& sections, const std::string& code) {
    // For example {"welcome.lcd", "ready.lcd"} gives
    // "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=ready.lcd", which takes the place of the
    // empty list SetupInf writes; the "\r\n" that followed the old list keeps the next section on
    // its own line.
    std::string list = "[DIALOGLIST]\r\nTOTAL1=" + std::to_string(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) list += "\r\nW" + std::to_string(i) + "=" + pages[i];
    std::string inf = SetupInf(appinfoExtra, sections, code);
    inf.replace(inf.find("[DIALOGLIST]\r\nTOTAL1=0"), std::string("[DIALOGLIST]\r\nTOTAL1=0").size(), list);
    PlainPackage plain{inf, MinimalDataInf(), {}};
    for (const auto& page : pages)
        plain.files["theme\\" + page] = LayoutText(page.substr(0, page.size() - 4), WizardButtons());
    return plain;
}

TEST(MachineChecks, RunOnceActionsRunOnTheFirstEntryOnly) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string pid = std::to_string(GetCurrentProcessId());
    const std::string once = std::string(temp) + "qxmc_ready_once_" + pid + ".txt";
    const std::string every = std::string(temp) + "qxmc_ready_every_" + pid + ".txt";
    DeleteFileA(once.c_str());
    DeleteFileA(every.c_str());
    // Both entries belong to the same page, once by its name and once by its layout file; the
    // assertions below show G=Yes runs on the first entry only and G=No on every entry.
    const std::string actions = "[FILEACTION]\r\nTOTAL=2\r\n"
                                "B0=" + SelfPath() + "\r\nC0=" + kAppendFlag + once +
                                "\r\nE0=Ready to Install\r\nG0=Yes\r\nH0=Yes\r\nL0=255\r\n"
                                "B1=" + SelfPath() + "\r\nC1=" + kAppendFlag + every +
                                "\r\nE1=ready.lcd\r\nG1=No\r\nH1=Yes\r\nL1=255\r\n";
    std::string package = BuildTestPackage(
        "runonce", PagesPackage("", {"welcome.lcd", "ready.lcd"}, actions, FreshProductCode("once")));
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    const DWORD id = run.Process().Id();
    auto welcome = WaitForPage(id, "welcome");
    ASSERT_TRUE(welcome);
    EXPECT_EQ(ReadAll(every), "") << "not entered yet";
    ASSERT_TRUE(Press(*welcome, "Next >"));
    auto ready = WaitForPage(id, "ready", welcome->hwnd);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ReadAll(once), "ran\n");
    EXPECT_EQ(ReadAll(every), "ran\n");
    // Back and then Next again enter the ready page a second time.
    ASSERT_TRUE(Press(*ready, "< Back"));
    auto again = WaitForPage(id, "welcome", ready->hwnd);
    ASSERT_TRUE(again);
    ASSERT_TRUE(Press(*again, "Next >"));
    ASSERT_TRUE(WaitForPage(id, "ready", again->hwnd));
    EXPECT_EQ(ReadAll(once), "ran\n") << "run once: not on the second entry";
    EXPECT_EQ(ReadAll(every), "ran\nran\n") << "every entry of the page";
    DeleteFileA(once.c_str());
    DeleteFileA(every.c_str());
}

// The demo theme's language page: a combo box named IDC_LANGUAGE and nothing
// more, as the layout format has it (no list file of its own).
std::string AskUserLayout() {
    // The demo layout is used only in the form the test expects, with a control named IDC_LANGUAGE
    // and no list of its own; otherwise the empty text fails the test's first assertion.
    std::string layout = ReadFileBytes(WinePath(QX_SOURCE_DIR) + "\\demo\\package\\theme\\askuser.lcd");
    if (layout.find("|IDC_LANGUAGE|") == std::string::npos || layout.find("|List|") != std::string::npos)
        return std::string();
    return layout;
}

TEST(MachineChecks, AskUserOffersTheLanguagesAndTheChoiceRewritesThePages) {
    const std::string layout = AskUserLayout();
    ASSERT_FALSE(layout.empty());
    const std::string demo = WinePath(QX_SOURCE_DIR) + "\\demo\\package\\";
    PlainPackage plain = PagesPackage("METHOD=Ask User\r\n", {"welcome.lcd", "ready.lcd"}, "", FreshProductCode("ask"));
    plain.files["theme\\askuser.lcd"] = layout;
    plain.files["languages\\English.lan"] = ReadFileBytes(demo + "languages\\English.lan");
    plain.files["languages\\Polish.lan"] = ReadFileBytes(demo + "languages\\Polish.lan");
    std::string package = BuildTestPackage("askuser", plain);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    const DWORD id = run.Process().Id();

    std::optional<ui::WindowInfo> combo;
    // Waits for any top-level window of setup's process with a combo box child; the predicate
    // keeps the combo box it found for the checks below.
    auto page = ui::WaitForWindow(
        id,
        [&](const ui::WindowInfo& w) {
            combo = ui::FindChild(w.hwnd, [](const ui::WindowInfo& c) { return c.className == "ComboBox"; });
            return combo.has_value();
        },
        kStartTimeout);
    ASSERT_TRUE(page) << "the language page";
    // The trace has no "1" yet: the wizard waits until a language is chosen.
    EXPECT_FALSE(Saw(run, "1")) << "the wizard waits for the choice";
    // Two entries, one for each language file in the package.
    ASSERT_EQ(SendMessageA(combo->hwnd, CB_GETCOUNT, 0, 0), 2);
    // One entry per language file, in the directory search's order; the
    // package's language is chosen at first.
    const LRESULT english = SendMessageA(combo->hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("English"));
    const LRESULT polish = SendMessageA(combo->hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>("Polish"));
    ASSERT_NE(english, CB_ERR);
    ASSERT_NE(polish, CB_ERR);
    // English is selected at first, matching Language=English in SetupInf.
    EXPECT_EQ(SendMessageA(combo->hwnd, CB_GETCURSEL, 0, 0), english);
    ui::SaveWindowImage(page->hwnd, ArtifactFolder("e2e") + "language_page.bmp");
    // CB_SETCURSEL sends no selection-change notification, so the choice counts only through the
    // selection as it stands when OK is clicked.
    SendMessageA(combo->hwnd, CB_SETCURSEL, static_cast<WPARAM>(polish), 0);
    auto ok = ui::FindChildByText(page->hwnd, "OK");
    ASSERT_TRUE(ok);
    ui::ClickButton(ok->hwnd);

    auto welcome = WaitForPage(id, "welcome");
    ASSERT_TRUE(welcome) << "the wizard starts after the choice";
    EXPECT_TRUE(ui::FindChildByText(welcome->hwnd, "&Dalej >"));
    EXPECT_TRUE(ui::FindChildByText(welcome->hwnd, "< &Wstecz"));
    EXPECT_TRUE(ui::FindChildByText(welcome->hwnd, "Anuluj"));
    EXPECT_FALSE(ui::FindChildByText(welcome->hwnd, "Next >"));
    Sleep(300);
    ui::SaveWindowImage(welcome->hwnd, ArtifactFolder("e2e") + "language_welcome_polish.bmp");
    // The ready page has not been shown yet, but its layout on disk already has the Polish
    // caption.
    EXPECT_EQ(ProfileValue(package + "theme\\ready.lcd", "DADOS", LayoutPropertyKey(1, 1).c_str()),
              "Caption|< &Wstecz|0") << "every standard layout is rewritten";
}

TEST(MachineChecks, WorksOutEverySourceOfVariablesInTableOrder) {
    char tempBuf[MAX_PATH];
    GetTempPathA(MAX_PATH, tempBuf);
    // GetTempPathA returns the folder with a trailing backslash, so names are appended to it
    // directly.
    const std::string temp = tempBuf, pid = std::to_string(GetCurrentProcessId());
    // Registry, INI file, files and a window that the variables look for.
    const std::string key = "Software\\QxMachineChecks\\" + pid;
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    const char value[] = "from the registry";
    // The size includes the terminating zero, as REG_SZ data expects.
    RegSetValueExA(h, "Edition", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(h);
    const std::string ini = temp + "qxmc_vars_" + pid + ".ini";
    // Channel has a value and Empty has none, so an empty value and a missing one can be compared.
    WriteFileBytes(ini, "[Product]\r\nChannel=beta\r\nEmpty=\r\n");
    const std::string folder = temp + "qxmc_find_" + pid;
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFileBytes(folder + "\\data.bin", "x");
    // A window of this process with a known class and title for Find Window; it is created without
    // WS_VISIBLE, so it never shows.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QxMachineChecksWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowA(wc.lpszClassName, "Trombela 1.0", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    // TOTAL says sixty entries, and sixty are written below.
    std::string v = "[VARIABLES]\r\nTOTAL=60\r\n";
    // Only a one-letter key at the start of a line gets the number before its '='; for example
    // add(3, "A=x\r\nB=y\r\n") gives "A3=x\r\nB3=y\r\n".
    auto add = [&](int k, const std::string& keys) {
        std::string text = keys;
        std::string n = std::to_string(k), out;
        // Each "X=" of the list becomes "X<k>=".
        for (std::size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (i + 1 < text.size() && text[i + 1] == '=' && (i == 0 || text[i - 1] == '\n')) out += n;
        }
        v += out;
    };
    add(0, "A=<Edition>\r\nB=none\r\nD=Registry\r\nE=HKEY_CURRENT_USER\r\nF=" + key + "\r\nG=Edition\r\n");
    add(1, "A=<NoValue>\r\nB=fallback\r\nD=Registry\r\nE=HKEY_CURRENT_USER\r\nF=" + key + "\r\nG=Missing\r\n");
    // "HKCU" is not taken as a root name, so the default is used.
    add(2, "A=<BadRoot>\r\nB=fallback\r\nD=Registry\r\nE=HKCU\r\nF=" + key + "\r\nG=Edition\r\n");
    add(3, "A=<Channel>\r\nB=stable\r\nD=INI Files\r\nH=" + ini + "\r\nI=Product\r\nJ=Channel\r\n");
    // An empty INI value gives the default, the same as a missing file.
    add(4, "A=<EmptyIni>\r\nB=stable\r\nD=INI Files\r\nH=" + ini + "\r\nI=Product\r\nJ=Empty\r\n");
    add(5, "A=<NoIni>\r\nB=stable\r\nD=INI Files\r\nH=" + temp + "qxmc_none.ini\r\nI=Product\r\nJ=Channel\r\n");
    add(6, "A=<HasFolder>\r\nD=Find File/Folder\r\nL=" + folder + "\\\r\n");
    add(7, "A=<HasPattern>\r\nD=Find File/Folder\r\nL=" + folder + "\\*.bin\r\n");
    // A default of TRUE is set, but a search that finds nothing still gives FALSE.
    add(8, "A=<NoPattern>\r\nB=TRUE\r\nD=Find File/Folder\r\nL=" + folder + "\\*.txt\r\n");
    add(9, "A=<Window>\r\nD=Find Window\r\nP=QxMachineChecksWindow\r\nQ=Trombela 1.0\r\n");
    // Same class, different title: no match.
    add(10, "A=<OtherTitle>\r\nD=Find Window\r\nP=QxMachineChecksWindow\r\nQ=Trombela 2.0\r\n");
    // This spelling of the source type is not the one that fetches, and the result is empty, not
    // the default.
    add(11, "A=<Typo>\r\nB=default\r\nD=Retrieve from Web\r\nO=http://127.0.0.1/x\r\n");
    // A later entry's texts see the earlier values.
    add(12, "A=<IniDir>\r\nB=" + temp + "\r\nD=Nowhere\r\n");
    // The path is built from <IniDir>, set by the entry before it, and reads "beta".
    add(13, "A=<Uses>\r\nB=missed\r\nD=INI Files\r\nH=<IniDir>qxmc_vars_" + pid + ".ini\r\nI=Product\r\nJ=Channel\r\n");
    // Entries 14 to 59 each take their own number as their value.
    for (int k = 14; k < 60; ++k) add(k, "A=<V" + std::to_string(k) + ">\r\nB=" + std::to_string(k) + "\r\nD=Nowhere\r\n");
    // Sixty variables, a bad root and a misspelt source are the point; the checker refuses them.
    PlainPackage plain{SetupInf("", v, FreshProductCode("src")), MinimalDataInf(), {}};
    plain.lint = false;
    std::string package = BuildTestPackage("sources", plain);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    const std::vector<std::string> expected = {
        "VAR <Edition>=from the registry", "VAR <NoValue>=fallback",  "VAR <BadRoot>=fallback",
        "VAR <Channel>=beta",              "VAR <EmptyIni>=stable",   "VAR <NoIni>=stable",
        "VAR <HasFolder>=TRUE",            "VAR <HasPattern>=TRUE",   "VAR <NoPattern>=FALSE",
        "VAR <Window>=TRUE",               "VAR <OtherTitle>=FALSE",  "VAR <Typo>=",
        "VAR <IniDir>=" + temp,            "VAR <Uses>=beta",
    };
    std::vector<std::string> vars;
    for (const auto& t : Texts(run))
        if (t.rfind("VAR ", 0) == 0) vars.push_back(t);
    // Only fifty entries are read, so the last one announced is V49.
    ASSERT_EQ(vars.size(), 50u) << "the table holds 50 variables; the rest are ignored";
    // The first fourteen are compared position by position, which also checks that they are worked
    // out in table order.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(vars[i], expected[i]);
    EXPECT_EQ(vars.back(), "VAR <V49>=49");

    // The cleanup runs only when every ASSERT above has passed.
    DestroyWindow(window);
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    DeleteFileA(ini.c_str());
    DeleteFileA((folder + "\\data.bin").c_str());
    RemoveDirectoryA(folder.c_str());
}

std::string WindowsFolder() {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, MAX_PATH);
    return folder;
}

// The removal itself, when the run starts, is the upgrade test's: here, that
// nothing is removed while the pages show, whether or not a previous version
// is registered.
TEST(MachineChecks, NewInstallationLeavesTheRemovalOfAPreviousVersionToTheRun) {
    // Deletes its file when the test ends, including when an ASSERT returns early.
    struct RemovedAtEnd {
        std::string path;
        ~RemovedAtEnd() { DeleteFileA(path.c_str()); }
    } qxexec{WindowsFolder() + "\\qxexec.exe"}, record{RemovalRecord()};
    // A copy of this test program put in the Windows folder under the name setup would run for a
    // removal; if it were started with the marker it would write to the record.
    ASSERT_TRUE(CopyFileA(SelfPath().c_str(), qxexec.path.c_str(), FALSE));
    DeleteFileA(record.path.c_str());
    const std::string code = FreshProductCode("new");
    // A previous version registered under the first product's code, so the loop runs once with a
    // registered version and once without.
    UninstallEntry entry(code, "Trombela 1.0", "DisplayName");
    ASSERT_TRUE(entry.Ok());
    for (const std::string& product : {code, FreshProductCode("fresh")}) {
        std::string package = BuildTestPackage(
            "removal", PlainPackage{SetupInf("a26=New Installation\r\na29=Yes\r\n", "", product), MinimalDataInf(), {}});
        SetupRun run(package);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
        // Half a second more for a removal that might start late.
        Sleep(500);
        EXPECT_EQ(ReadAll(record.path), "") << product;
    }
}

TEST(MachineChecks, StartPageConditionShowsItsMessageWhenItHolds) {
    // Both conditions belong to start.lcd and compare <ProductVersion>, which is "2.0" from a2:
    // "2.0 >= 2" holds and "2.0 < 2" does not, so only the first message should show.
    const std::string conditions =
        "[CONDITIONS]\r\nTOTAL=2\r\n"
        "A0=Holds\r\nB0=<ProductVersion>\r\nC0=>=\r\nD0=2\r\nE0=start.lcd\r\nF0=1\r\n00=ShowMessage(Welcome back);\r\n"
        "A1=Fails\r\nB1=<ProductVersion>\r\nC1=<\r\nD1=2\r\nE1=start.lcd\r\nF1=1\r\n10=ShowMessage(Never shown);\r\n";
    std::string package =
        BuildTestPackage("condition", PlainPackage{SetupInf("", conditions, FreshProductCode("cond")), MinimalDataInf(), {}});
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto box = ui::WaitForMessageBox(run.Process().Id(), kStartTimeout);
    ASSERT_TRUE(box) << Joined(run);
    EXPECT_EQ(box->text, "Welcome back");
    // "a9" is in the trace but "a10" is not while the box is open.
    EXPECT_TRUE(Saw(run, "a9"));
    EXPECT_FALSE(Saw(run, "a10")) << "the message is modal";
    // After OK the run goes on to "15", and then the box's window has to be gone.
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    ASSERT_TRUE(run.Monitor().WaitForText("15", kStartTimeout));
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(box->hwnd); }, milliseconds(5000)));
    // Pages are dialogs too, so look for the text itself.
    EXPECT_FALSE(ui::WaitUntil(
        [&] {
            for (const auto& w : ui::TopLevelWindows(run.Process().Id()))
                if (ui::FindChildByText(w.hwnd, "Never shown")) return true;
            return false;
        },
        milliseconds(1500)))
        << "the failing condition shows nothing";
}

}  // namespace
}  // namespace qx::e2e
