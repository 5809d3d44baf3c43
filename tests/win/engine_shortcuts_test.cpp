// FOLDERQX on Wine's shell: shell links read back through the shell's link
// object (target, arguments, working folder, icon, show state, comment),
// Internet shortcuts, the folders made below the shortcut folders and their
// DIR lines, the feature test, the entries that make nothing, and the
// default folder opened in a shell window.
#include "support/system_bench.h"

#include "setup/controller/feature_table.h"
#include "setup/controller/globals.h"
#include "tools/ui_driver/ui_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <future>

namespace {

using namespace enginetest;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// The phase runs on a thread of its own with the object library started,
// as on the installation worker.
template <class F>
void OnWorker(F f) {
    // The future's get blocks until the worker thread has ended, so every file and log line the
    // phase makes exists before the caller checks it, and an exception thrown inside f is rethrown
    // here.
    std::async(std::launch::async, [&] {
        // The object library is started and stopped on the worker thread itself, because it is
        // started for each thread and the shell link objects are made on this one.
        CoInitialize(nullptr);
        f();
        CoUninitialize();
    }).get();
}

// Builds one numbered script entry, for example Entry(1, "X", "Y", "Z") gives
// "A1=X\r\nB1=Y\r\nC1=Z\r\n"; rest is appended as it is, so its keys must carry the same number
// and their own line ends.
std::string Entry(int i, const std::string& a, const std::string& b, const std::string& c,
                  const std::string& rest = "") {
    const std::string n = std::to_string(i);
    return "A" + n + "=" + a + "\r\nB" + n + "=" + b + "\r\nC" + n + "=" + c + "\r\n" + rest;
}

// Twelve entries, matching TOTAL=12; entries 7, 8 and 9 are expected to make no file and no log
// line, and the others each log one SHORTCUT line.
TEST(EngineShortcuts, LinksUrlsFoldersAndTheirLines) {
    EngineBench bench;
    const ShellFolderBench f = UseTestShellFolders(bench);
    qx::AddFeature("Program Files");
    qx::AddFeature("Help");
    // The Help feature exists but is not selected, so entry 7, whose J7 names it, must be skipped.
    qx::FindFeature("Help")->state = qx::kFeatureNotSelected;
    // Only the work folder holds the icon, while H0 names a build path, so the expectations below
    // show that the icon is found there by its file name and copied into the install folder.
    WriteBytes(bench.install + "trombela.exe", "program");
    WriteBytes(bench.work + "trombela.ico", "icon");
    const std::string script =
        "[FOLDERQX]\r\nTOTAL=12\r\n" +
        Entry(0, "Start Menu\\Programs Menu\\Trombela\\Trombela\\", "<ProductName>", "<InstallDir>trombela.exe",
              "D0=Addresses envelopes\r\nE0=Maximized\r\nF0=<InstallDir>\r\nG0=/profile default.pro\r\n"
              "H0=C:\\Build\\trombela.ico\r\nI0=2\r\nJ0=Program Files\r\n") +
        Entry(1, "Start Menu\\Programs Menu\\Readme", "Readme", "<InstallDir>trombela.exe", "E1=Minimized\r\n") +
        Entry(2, "Desktop\\Trombela", "Trombela", "<InstallDir>trombela.exe") +
        Entry(3, "Desktop\\Tools\\Trombela", "Trombela", "<InstallDir>trombela.exe") +
        Entry(4, "Active Desktop\\Trombela", "Trombela", "<InstallDir>trombela.exe") +
        Entry(5, "Start Menu\\StartUp\\Agent", "Agent", "<InstallDir>trombela.exe") +
        Entry(6, "Favorites\\Morvaine\\Morvaine Online", "Morvaine Online", "http://www.morvaine.example/") +
        Entry(7, "Start Menu\\Programs Menu\\Trombela\\Help", "Help", "<InstallDir>trombela.exe", "J7=Help\r\n") +
        Entry(8, "Links\\Trombela", "Trombela", "<InstallDir>trombela.exe") +
        Entry(9, "Desktop\\Bad", "a/b", "<InstallDir>trombela.exe") +
        Entry(10, "Start Menu\\Programs Menu\\Morvaine\\Trombela\\Tool", "Tool", "<InstallDir>trombela.exe") +
        Entry(11, "Start Menu\\Programs Menu\\Desktop Tools\\Trombela", "Trombela", "<InstallDir>trombela.exe");
    WriteScript(bench, script);
    OnWorker([&] { bench.engine.CreateShortcuts(); });

    const std::string programs = f.programs + "\\";
    const std::string quickLaunch = f.appData + "\\Microsoft\\Internet Explorer\\Quick Launch\\";
    // ASSERT stops the test when the link cannot be read, so the field checks below never run on
    // empty facts.
    const LinkFacts main = ReadShellLink(programs + "Trombela\\Trombela.lnk");
    ASSERT_TRUE(main.loaded);
    EXPECT_EQ(main.target, bench.install + "trombela.exe");
    EXPECT_EQ(main.arguments, "/profile default.pro");
    EXPECT_EQ(main.workingFolder, bench.install);
    EXPECT_EQ(main.iconFile, bench.install + "trombela.ico");
    EXPECT_EQ(main.iconIndex, 2);
    // E0=Maximized maps to SW_SHOWMAXIMIZED.
    EXPECT_EQ(main.showCommand, SW_SHOWMAXIMIZED);
    EXPECT_EQ(main.description, "Addresses envelopes");
    EXPECT_EQ(ReadBytes(bench.install + "trombela.ico"), "icon");
    const LinkFacts readme = ReadShellLink(programs + "Readme.lnk");
    ASSERT_TRUE(readme.loaded);
    // Minimized maps to SW_SHOWMINNOACTIVE, the minimized state that does not take focus, not to
    // SW_SHOWMINIMIZED.
    EXPECT_EQ(readme.showCommand, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(readme.iconFile, "") << "no icon named, none set";
    EXPECT_EQ(ReadShellLink(f.desktop + "\\Trombela.lnk").target, bench.install + "trombela.exe");
    EXPECT_TRUE(ReadShellLink(f.desktop + "\\Tools\\Trombela.lnk").loaded);
    // Entry 4's "Active Desktop" folder resolves to the Quick Launch folder under the application
    // data folder.
    EXPECT_TRUE(ReadShellLink(quickLaunch + "Trombela.lnk").loaded);
    EXPECT_TRUE(ReadShellLink(f.startup + "\\Agent.lnk").loaded);
    // A web address as target gives an Internet shortcut holding the address and no shell link.
    EXPECT_EQ(ReadInternetShortcut(f.favorites + "\\Morvaine\\Morvaine Online.url"), "http://www.morvaine.example/");
    EXPECT_FALSE(IsFile(f.favorites + "\\Morvaine\\Morvaine Online.lnk")) << "no link to a web address";
    EXPECT_FALSE(IsFile(programs + "Trombela\\Help.lnk")) << "its feature is not selected";
    EXPECT_TRUE(ReadShellLink(programs + "Morvaine\\Trombela\\Tool.lnk").loaded);
    EXPECT_TRUE(ReadShellLink(programs + "Desktop Tools\\Trombela.lnk").loaded)
        << "a folder name that holds a shortcut folder's name is the product's";

    // The lines follow the script's entry order. A DIR line is written once for each folder the
    // run makes, parent before child as entry 10 shows, and before that folder's first file. The
    // icon's FILE line comes before the shortcut that uses it. Existing shell folders get no DIR
    // line.
    EXPECT_EQ(bench.LogLines(),
              (Lines{"DIR=" + programs + "Trombela\\", "FILE=" + bench.install + "trombela.ico",
                     "SHORTCUT=" + programs + "Trombela\\Trombela.lnk", "SHORTCUT=" + programs + "Readme.lnk",
                     "SHORTCUT=" + f.desktop + "\\Trombela.lnk", "DIR=" + f.desktop + "\\Tools\\",
                     "SHORTCUT=" + f.desktop + "\\Tools\\Trombela.lnk", "SHORTCUT=" + quickLaunch + "Trombela.lnk",
                     "SHORTCUT=" + f.startup + "\\Agent.lnk", "DIR=" + f.favorites + "\\Morvaine\\",
                     "SHORTCUT=" + f.favorites + "\\Morvaine\\Morvaine Online.url", "DIR=" + programs + "Morvaine\\",
                     "DIR=" + programs + "Morvaine\\Trombela\\", "SHORTCUT=" + programs + "Morvaine\\Trombela\\Tool.lnk",
                     "DIR=" + programs + "Desktop Tools\\", "SHORTCUT=" + programs + "Desktop Tools\\Trombela.lnk"}));
    RemoveTree(f.root);
}

// Entry 0's folder cannot be made because a file has its name, and entry 1 lies outside the
// shortcut folders; neither may leave a line.
TEST(EngineShortcuts, ALinkThatCannotBeSavedIsNotLogged) {
    EngineBench bench;
    const ShellFolderBench f = UseTestShellFolders(bench);
    // A file where the link's folder should be: the folder cannot be made.
    WriteBytes(f.desktop + "\\Blocked", "a file");
    WriteScript(bench, "[FOLDERQX]\r\nTOTAL=2\r\n" + Entry(0, "Desktop\\Blocked\\Trombela", "Trombela", "C:\\x.exe") +
                           Entry(1, "<InstallDir>Links\\Trombela", "Trombela", "C:\\x.exe"));
    OnWorker([&] { bench.engine.CreateShortcuts(); });
    EXPECT_TRUE(bench.LogLines().empty());
    EXPECT_FALSE(IsFolder(bench.install + "Links")) << "a folder outside the shortcut folders is not made";
    RemoveTree(f.root);
}

// A value from outside the package with a line break or another control
// character would become part of a shortcut's command line or a line of an
// Internet shortcut's file: such a shortcut is not made.
TEST(EngineShortcuts, AShortcutWhoseTextsHoldAControlCharacterIsNotMade) {
    EngineBench bench;
    const ShellFolderBench f = UseTestShellFolders(bench);
    WriteBytes(bench.install + "trombela.exe", "program");
    // The variable's value holds a CR LF pair followed by text shaped like an Internet shortcut
    // key; expanded into entry 1's URL, it must stop that shortcut.
    EXPECT_TRUE(bench.engine.AddVariable("<Lines>", "", "x\r\nIconFile=\\\\server\\share\\icon.ico"));
    // A tab inside the arguments stops entry 2 in the same way.
    EXPECT_TRUE(bench.engine.AddVariable("<Tab>", "", "/a\t/b"));
    WriteScript(bench, "[FOLDERQX]\r\nTOTAL=3\r\n" +
                           Entry(0, "Desktop\\Clean", "Clean", "<InstallDir>trombela.exe", "G0=/profile\r\n") +
                           Entry(1, "Desktop\\Web", "Web", "http://www.morvaine.example/<Lines>") +
                           Entry(2, "Desktop\\Arguments", "Arguments", "<InstallDir>trombela.exe", "G2=<Tab>\r\n"));
    OnWorker([&] { bench.engine.CreateShortcuts(); });
    EXPECT_TRUE(ReadShellLink(f.desktop + "\\Clean.lnk").loaded);
    EXPECT_FALSE(IsFile(f.desktop + "\\Web.url"));
    EXPECT_FALSE(IsFile(f.desktop + "\\Arguments.lnk"));
    // Only the clean entry is logged, so a shortcut that was refused leaves no SHORTCUT line.
    EXPECT_EQ(bench.LogLines(), (Lines{"SHORTCUT=" + f.desktop + "\\Clean.lnk"}));
    RemoveTree(f.root);
}

// Carries the wanted name into the enumeration callback through its LPARAM and the first matching
// handle back out.
struct ShellWindowSearch {
    std::string name;
    HWND found = nullptr;
};

// A window procedure of the system's calling convention: a lambda is none on
// the 32-bit build.
BOOL CALLBACK MatchShellWindow(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<ShellWindowSearch*>(p);
    char title[512] = "";
    // The title is cut to 511 characters plus its terminator, and it stays empty when the window
    // has none.
    GetWindowTextA(w, title, sizeof title);
    // A substring match, so any visible window whose title contains the name counts. Returning
    // FALSE stops EnumWindows at the first match, and TRUE goes on to the next window.
    if (IsWindowVisible(w) && std::string(title).find(s->name) != std::string::npos) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// Top-level windows of any process whose title names the folder.
std::optional<HWND> ShellWindowFor(const std::string& folderName) {
    ShellWindowSearch search{folderName};
    // EnumWindows' own result is not read, because found alone tells whether a match was seen.
    EnumWindows(MatchShellWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return std::nullopt;
    return search.found;
}

TEST(EngineShortcuts, TheDefaultFolderIsOpenedInAShellWindowWhenAsked) {
    EngineBench bench;
    const ShellFolderBench f = UseTestShellFolders(bench);
    // The process id in the folder name keeps a shell window left by another run from matching.
    const std::string name = "QxDefault" + std::to_string(GetCurrentProcessId());
    WriteScript(bench, "[FOLDERQX]\r\nTOTAL=1\r\n" +
                           Entry(0, "Start Menu\\Programs Menu\\" + name + "\\Trombela", "Trombela", "C:\\x.exe") +
                           "DEFAULTFOLDER=Start Menu\\Programs Menu\\" + name + "\r\n");
    // With the flag off, no window may appear within three seconds even though the script names a
    // DEFAULTFOLDER.
    qx::g_UseDefaultFolder = 0;
    OnWorker([&] { bench.engine.CreateShortcuts(); });
    EXPECT_FALSE(qx::ui::WaitUntil([&] { return ShellWindowFor(name).has_value(); }, milliseconds(3000)))
        << "not opened unless the script asks";
    qx::g_UseDefaultFolder = qx::kFlagOn;
    OnWorker([&] { bench.engine.CreateShortcuts(); });
    std::optional<HWND> window;
    // The assignment inside the predicate keeps the handle that was found, for the screenshot and
    // the close below.
    EXPECT_TRUE(qx::ui::WaitUntil([&] { return (window = ShellWindowFor(name)).has_value(); }, milliseconds(30000)))
        << "a shell window shows " << name;
    // Set back to zero, as the first run had it, before any check that could end the block.
    qx::g_UseDefaultFolder = 0;
    if (window) {
        // A predicate that is never true turns WaitUntil into a plain one-second pause.
        qx::ui::WaitUntil([] { return false; }, milliseconds(1000));  // let it paint
        EXPECT_TRUE(qx::ui::SaveWindowImage(*window, ArtifactPath("system-changes", "default-folder.bmp")));
        // Closed through its own window; the shell program is the test's doing.
        PostMessageA(*window, WM_CLOSE, 0, 0);
        // Waits up to ten seconds for the window to disappear before its folder tree is removed.
        qx::ui::WaitUntil([&] { return !ShellWindowFor(name).has_value(); }, milliseconds(10000));
    }
    RemoveTree(f.root);
}

}  // namespace
