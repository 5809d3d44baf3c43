// Installation runs of setup.exe on packages made by the builder, with the
// payload on the first disk: the uninstall log line by line, the phases in
// order, the work folder, two runs in a row, preview and silent packages, a
// file list the installer refuses, and which files a run installs on which
// system, with which features and set-up type.
#include "support/engine_package.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
using Lines = std::vector<std::string>;

// The Complete page's text when the installation failed; kOutcomes lists all three page texts
// PageTextAmong chooses from.
const std::string kFailedText = "The installation of Trombela failed. Your computer was left unchanged.";
const std::vector<std::string> kOutcomes = {"Setup completed", "Trombela was not installed.", kFailedText};

TEST(EngineRun, LogsEveryChangeInOrderShowsEveryPhaseAndRemovesTheWorkFolder) {
    EnginePackage pkg;
    pkg.name = "logorder";
    // The entries cover a file with the "Help" feature, an "rcsemptyfolder" entry that only makes
    // the cache folder, a file with flag 64 and a file in a subfolder.
    pkg.dataInf = Entry("app.exe", "<InstallDir>") + Entry("guide.txt", "<InstallDir>docs\\", 0, 0, "Help") +
                   Entry("rcsemptyfolder", "<InstallDir>cache\\") + Entry("state.cfg", "<InstallDir>", 64) +
                   Entry("tool.dll", "<InstallDir>bin\\");
    // No F2 payload: entry 2 is the folder-only entry.
    pkg.payload = {{"F0_app.exe", "app"},
                    {"F1_guide.txt", "guide"},
                    {"F3_state.cfg", "state"},
                    {"F4_tool.dll", "tool"}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    ASSERT_TRUE(run.Started());
    auto complete = WalkToComplete(run);
    ASSERT_TRUE(complete) << "the run leads to the Complete page";
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is removed after the run";

    const std::string d = built.installDir;
    // TOTALFILE counts all five entries. The install folder is logged twice, then each subfolder
    // in list order, then FILE lines for app.exe, guide.txt and tool.dll only: state.cfg (flag 64)
    // and the folder entry get no FILE line.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built.logPath)),
              (Lines{"TOTALFILE=5", "DIR=" + d, "DIR=" + d, "DIR=" + d + "docs", "DIR=" + d + "cache",
                     "DIR=" + d + "bin", "FILE=" + d + "app.exe", "FILE=" + d + "docs\\guide.txt",
                     "FILE=" + d + "bin\\tool.dll"}));
    EXPECT_EQ(ReadFileOrEmpty(d + "app.exe"), "app");
    EXPECT_EQ(ReadFileOrEmpty(d + "docs\\guide.txt"), "guide");
    EXPECT_EQ(ReadFileOrEmpty(d + "state.cfg"), "state") << "installed though not logged";
    EXPECT_EQ(ReadFileOrEmpty(d + "bin\\tool.dll"), "tool");
    // The cache entry leaves an empty directory and no file named after the entry.
    EXPECT_EQ(GetFileAttributesA((d + "cache").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(FileExists(d + "cache\\rcsemptyfolder"));

    const auto texts = run.Monitor().Texts();
    EXPECT_TRUE(InOrder(texts, PhaseTexts()));
    // Each of these phase texts appears exactly once, so no phase runs twice.
    for (const char* t : {"Loading data information...", "Please Wait, Copying Files...", "Finishing settings..."})
        EXPECT_EQ(CountOf(texts, t), 1) << t;
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    CleanUp(built);
}

TEST(EngineRun, TwoRunsInARowLeaveOnlyTheSecondRunsLog) {
    EnginePackage first;
    first.name = "tworuns1";
    first.dataInf = Entry("one.txt", "<InstallDir>") + Entry("two.txt", "<InstallDir>more\\");
    first.payload = {{"F0_one.txt", "1"}, {"F1_two.txt", "2"}};
    const BuiltPackage a = BuildEnginePackage(first);
    EnginePackage second;
    second.name = "tworuns2";
    second.productCode = a.productCode;
    second.dataInf = Entry("three.txt", "<InstallDir>");
    second.payload = {{"F0_three.txt", "3"}};
    const BuiltPackage b = BuildEnginePackage(second);
    // Runs a, then b, with no CleanUp in between, so the second run starts with the first run's
    // files and log still present.
    for (const BuiltPackage* built : {&a, &b}) {
        SetupRun run(built->folder);
        auto complete = WalkToComplete(run);
        ASSERT_TRUE(complete);
        ASSERT_TRUE(Press(*complete, "Finish"));
        ASSERT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    }
    ASSERT_EQ(a.logPath, b.logPath);
    // The log holds only the second run's lines: one file, with no trace of one.txt or two.txt.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(b.logPath)),
              (Lines{"TOTALFILE=1", "DIR=" + b.installDir, "DIR=" + b.installDir, "FILE=" + b.installDir + "three.txt"}));
    CleanUp(a);
    CleanUp(b);
}

TEST(EngineRun, PreviewShowsEveryPhaseButInstallsNothing) {
    EnginePackage pkg;
    pkg.name = "preview";
    // PREVIEW=255 makes the run show every phase but write no files.
    pkg.appinfoExtra = "PREVIEW=255\r\n";
    pkg.dataInf = Entry("app.exe", "<InstallDir>") + Entry("guide.txt", "<InstallDir>docs\\");
    pkg.payload = {{"F0_app.exe", "app"}, {"F1_guide.txt", "guide"}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    auto complete = WalkToComplete(run);
    ASSERT_TRUE(complete);
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");
    EXPECT_FALSE(FileExists(built.installDir + "app.exe"));
    EXPECT_FALSE(FileExists(built.installDir + "docs\\guide.txt"));
    // The folders and the log's folder lines are still made.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built.logPath)),
              (Lines{"TOTALFILE=2", "DIR=" + built.installDir, "DIR=" + built.installDir,
                     "DIR=" + built.installDir + "docs"}));
    const auto texts = run.Monitor().Texts();
    // The phases run in the same order as a real run.
    EXPECT_TRUE(InOrder(texts, {"Loading data information...", "Please Wait, Copying Files...",
                                "Please Wait, Creating Shortcuts...", "Please Wait, Setting system...",
                                "Finishing settings...", "m1", "m2"}));
    // In preview there is no temporary-file removal phase, so the single new work folder is still
    // there.
    EXPECT_EQ(CountOf(texts, "Removing temporary files..."), 0);
    EXPECT_EQ(run.NewWorkFolders().size(), 1u) << "the work folder stays in preview mode";
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    CleanUp(built);
}

TEST(EngineRun, ASilentPackageInstallsAndEndsByItself) {
    EnginePackage pkg;
    pkg.name = "silent";
    // The hidden progress page runs the installation; after it the next page
    // of the list shows while the program closes.
    pkg.pages = {"welcome.lcd", "complete.lcd"};
    pkg.buildingExtra = "2=Yes\r\n";
    pkg.dataInf = Entry("app.exe", "<InstallDir>");
    pkg.payload = {{"F0_app.exe", "silent app"}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    // No page is pressed, so the run ends on its own or the 60 s wait fails.
    auto code = run.Process().WaitForExit(milliseconds(60000));
    ASSERT_TRUE(code) << "a silent run ends without help";
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "app.exe"), "silent app");
    // The last log line is the app's FILE line.
    EXPECT_EQ(CrLfLines(ReadFileOrEmpty(built.logPath)).back(), "FILE=" + built.installDir + "app.exe");
    EXPECT_TRUE(InOrder(run.Monitor().Texts(), PhaseTexts()));
    CleanUp(built);
}

TEST(EngineRun, AFileListBeyondItsLimitsIsRefusedWithAMessageAndInstallsNothing) {
    EnginePackage pkg;
    pkg.name = "badlist";
    pkg.dataInf = Entry("app.exe", "<InstallDir>");
    // The shipped file list adds a second entry whose folder is "<InstallDir>" plus 456
    // characters, one over the 455 limit that the message names, so setup refuses the list as soon
    // as it loads it.
    pkg.shippedDataInf = pkg.dataInf + Entry("far.txt", "<InstallDir>" + std::string(456, 'x') + "\\");
    pkg.payload = {{"F0_app.exe", "app"}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    std::string text;
    // Waits for a dialog (class #32770) that has a child whose text starts with "Error Number:".
    // That text is kept for the checks below.
    auto box = ui::WaitForWindow(
        pid,
        [&](const ui::WindowInfo& w) {
            if (w.className != "#32770") return false;
            auto t = ui::FindChild(w.hwnd, [](const ui::WindowInfo& c) { return c.text.rfind("Error Number:", 0) == 0; });
            if (t) text = t->text;
            return t.has_value();
        },
        milliseconds(30000));
    ASSERT_TRUE(box) << "the run says why it stops";
    // The message must start with error 1 from LoadFileData and go on to name the entry and the
    // limit.
    EXPECT_EQ(text.rfind("Error Number: 1\r\nMessage: LoadFileData() - Error\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("entry 2 of the file list has a destination folder longer than 455"), std::string::npos)
        << text;
    auto ok = ui::FindChildById(box->hwnd, IDOK);
    ASSERT_TRUE(ok);
    ui::ClickButton(ok->hwnd);
    auto complete = WaitForPage(pid, "complete", page->hwnd, milliseconds(30000));
    ASSERT_TRUE(complete);
    // Nothing was changed, so the computer is as it was.
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), kFailedText);
    EXPECT_FALSE(FileExists(built.installDir + "app.exe"));
    // No log file is written, and the copy phase is never shown, because the list is refused
    // before any change is made.
    EXPECT_FALSE(FileExists(built.logPath));
    const auto texts = run.Monitor().Texts();
    EXPECT_EQ(CountOf(texts, "Please Wait, Copying Files..."), 0);
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder is still removed";
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    // Even though nothing was changed, a refused list ends with kExitFailed.
    EXPECT_EQ(*code, static_cast<DWORD>(kExitFailed)) << "a refused file list fails the installation";
    CleanUp(built);
}

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = "";
    // FALSE asks the shell not to create the folder. If the call fails, the result is empty.
    return SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) ? path : "";
}

// Reads a string value from HKEY_LOCAL_MACHINE. It returns empty when the key cannot be opened,
// and also when the query fails, because the buffer starts empty. size is the buffer's byte count,
// MAX_PATH.
std::string MachineText(const char* key, const char* name) {
    char value[MAX_PATH] = "";
    DWORD size = sizeof value;
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
    RegQueryValueExA(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    return value;
}

// A text file with flag 256 is expanded on its way: every token the engine
// knows, each from the value the controller handed over.
TEST(EngineRun, ExpandsEveryTokenInAFileFromTheControllersValues) {
    // The test reads each expected value itself through the same system calls; the expanded file
    // must match these values line for line.
    const std::vector<std::pair<std::string, std::string>> tokens = [] {
        char system[MAX_PATH] = "", temp[MAX_PATH] = "", user[256] = "";
        GetSystemDirectoryA(system, MAX_PATH);
        GetTempPathA(MAX_PATH, temp);
        DWORD userSize = sizeof user;
        GetUserNameA(user, &userSize);
        const std::string windows = WindowsFolder();
        std::string tempFolder = temp;
        // Adds a trailing backslash if the temp path lacks one, so the value matches the
        // backslash-ended form of the other folders.
        if (tempFolder.back() != '\\') tempFolder += '\\';
        return std::vector<std::pair<std::string, std::string>>{
            {"<ProgramFilesFolder>", ProgramFilesFolder()},
            {"<SystemFolder>", std::string(system) + "\\"},
            {"<WindowsFolder>", windows},
            {"<CommonFilesFolder>", MachineText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir")},
            {"<WindowsVolume>", windows.substr(0, 2)},
            {"<FavoritesFolder>", ShellFolder(CSIDL_COMMON_FAVORITES)},
            {"<PersonalFolder>", ShellFolder(CSIDL_PERSONAL)},
            {"<MyPicturesFolder>", ShellFolder(CSIDL_COMMON_PICTURES)},
            {"<TempFolder>", tempFolder},
            {"<SendToFolder>", ShellFolder(CSIDL_SENDTO)},
            {"<FontsFolder>", ShellFolder(CSIDL_FONTS)},
            {"<AppDataFolder>", ShellFolder(CSIDL_COMMON_APPDATA)},
            {"<ProductName>", "Trombela"},
            {"<UserName>", user},
            {"<CompanyName>", MachineText("Software\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOrganization")},
            {"<Publisher>", "Morvaine Software"},
            {"<ProductVersion>", "2.0"},
        };
    }();
    // One token per CRLF-ended line in content, with its value on the same line in expectedTail,
    // so a wrong value shows up at its own line.
    std::string content, expectedTail;
    for (const auto& t : tokens) {
        content += t.first + "\r\n";
        expectedTail += t.second + "\r\n";
    }
    // These tokens depend on the built package. <CurrentDrive> becomes the first three characters
    // of the package folder, for example "C:\", and <CurrentDirectory> becomes the package folder
    // itself. The spelling with a space expands to the install folder too.
    content += "<InstallDir>|<Install Dir>|<ProductCode>|<CurrentDrive>|<CurrentDirectory>";
    EnginePackage pkg;
    pkg.name = "tokens";
    // Flag 256 makes the engine expand tokens in this file as it installs it.
    pkg.dataInf = Entry("paths.ini", "<InstallDir>", 256);
    pkg.payload = {{"F0_paths.ini", content}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    auto complete = WalkToComplete(run);
    ASSERT_TRUE(complete);
    const std::string expected = expectedTail + built.installDir + "|" + built.installDir + "|" + built.productCode +
                                 "|" + built.folder.substr(0, 3) + "|" + built.folder;
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "paths.ini"), expected);
    // The payload on the disk image is not touched.
    EXPECT_EQ(ReadFileOrEmpty(built.folder + "DiskImage1\\F0_paths.ini"), content);
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    CleanUp(built);
}

// The system Wine pretends to be for setup.exe alone, for one test.
class WineVersionFor {
public:
    // An empty version writes nothing and leaves set_ false, so the destructor deletes nothing.
    explicit WineVersionFor(const std::string& version) {
        if (version.empty()) return;
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            // The size includes the terminating null, as REG_SZ data needs.
            RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                           static_cast<DWORD>(version.size() + 1));
            RegCloseKey(key);
            set_ = true;
        }
    }
    ~WineVersionFor() {
        // Removes the key only if this object set the value, so the setting lasts exactly as long
        // as one test.
        if (set_) RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    }

private:
    static constexpr const char* kKey = "Software\\Wine\\AppDefaults\\setup.exe";
    bool set_ = false;
};

struct TableCase {
    const char* name;
    const char* wineVersion;  // empty: Wine's default, which setup names "VIS"
    const char* setupType;    // "Typical", "Minimal", "Custom" (Help skipped)
    const char* installed;    // file names installed, blank-separated, in list order
    const char* logged;       // FILE lines' file names, in list order
    const char* kept;         // FILEKEPT lines' file names: named, not written, never removed
};

// Each TableCase runs the same package with a different system version and set-up type.
class EngineFileTable : public ::testing::TestWithParam<TableCase> {};

// Splits on single spaces and skips empty pieces, so "a  b" gives {"a", "b"} and "" gives an empty
// list; the case strings can be compared directly with lists built in order.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
    }
    return words;
}

TEST_P(EngineFileTable, InstallsExactlyTheExpectedFiles) {
    const TableCase& c = GetParam();
    EnginePackage pkg;
    pkg.name = std::string("table") + c.name;
    // The set-up type and custom set-up pages let WalkToComplete pick c.setupType.
    pkg.pages = {"welcome.lcd", "setuptype.lcd", "customsetup.lcd", "progress.lcd", "complete.lcd"};
    const char* names[] = {"all.txt", "vis.txt", "net.txt", "help.txt", "prog.txt", "keep.txt"};
    // The six entries differ by one setting each: none, second flag 256, second flag 128, the
    // "Help" feature, the "Program Files" feature, and flag 32. The table shows that vis.txt is
    // installed on the default system and net.txt on "win2003".
    pkg.dataInf = Entry("all.txt", "<InstallDir>") + Entry("vis.txt", "<InstallDir>", 0, 256) +
                   Entry("net.txt", "<InstallDir>", 0, 128) + Entry("help.txt", "<InstallDir>", 0, 0, "Help") +
                   Entry("prog.txt", "<InstallDir>", 0, 0, "Program Files") + Entry("keep.txt", "<InstallDir>", 32);
    // Entry i gets payload "F<i>_<name>" with the content "new <name>", so each installed copy can
    // be recognised.
    for (int i = 0; i < 6; ++i) pkg.payload["F" + std::to_string(i) + "_" + names[i]] = std::string("new ") + names[i];
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    MakeFolders(built.installDir);
    WriteFileBytes(built.installDir + "keep.txt", "kept");

    // Set before SetupRun so setup sees the version from its start; it is removed when the test
    // ends.
    WineVersionFor version(c.wineVersion);
    SetupRun run(built.folder);
    auto complete = WalkToComplete(run, c.setupType);
    ASSERT_TRUE(complete);
    EXPECT_EQ(PageTextAmong(complete->hwnd, kOutcomes), "Setup completed");

    std::vector<std::string> installed;
    // A file counts as installed only if it holds its "new " payload, so the pre-written keep.txt
    // never counts.
    for (const char* name : names)
        if (ReadFileOrEmpty(built.installDir + name) == std::string("new ") + name) installed.push_back(name);
    EXPECT_EQ(installed, Words(c.installed));
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "keep.txt"), "kept");
    std::vector<std::string> logged, kept;
    for (const auto& line : CrLfLines(ReadFileOrEmpty(built.logPath))) {
        // Strips "FILE=" (5 characters) and the install folder to leave the file name. "FILEKEPT="
        // lines do not start with "FILE=", so each line lands in one list at most.
        if (line.rfind("FILE=" + built.installDir, 0) == 0) logged.push_back(line.substr(5 + built.installDir.size()));
        if (line.rfind("FILEKEPT=" + built.installDir, 0) == 0)
            kept.push_back(line.substr(9 + built.installDir.size()));
    }
    EXPECT_EQ(logged, Words(c.logged));
    EXPECT_EQ(kept, Words(c.kept));
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    CleanUp(built);
}

// In VistaMinimal only prog.txt is written; the other files are logged as kept, without being
// written. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineFileTable,
    ::testing::Values(
        TableCase{"VistaTypical", "", "Typical", "all.txt vis.txt help.txt prog.txt",
                  "all.txt vis.txt help.txt prog.txt", "keep.txt"},
        TableCase{"Server2003Typical", "win2003", "Typical", "all.txt net.txt help.txt prog.txt",
                  "all.txt net.txt help.txt prog.txt", "keep.txt"},
        TableCase{"VistaMinimal", "", "Minimal", "prog.txt", "prog.txt", "all.txt vis.txt help.txt keep.txt"},
        TableCase{"VistaCustomWithoutHelp", "", "Custom", "all.txt vis.txt prog.txt", "all.txt vis.txt prog.txt",
                  "help.txt keep.txt"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx::e2e
