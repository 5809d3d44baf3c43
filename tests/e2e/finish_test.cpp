// After Finish: the product started with its parameters in its own folder,
// the read-me opened, the restart question and its absence after a run cut
// short; and the merge-module installer runs, one per module, with the
// package file beside setup preferred.
#include "support/flow_package.h"
#include "support/layout_text.h"
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/watchdog.h"
#include "support/wizard_driver.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;
// The limit each test gives WatchUntilExit for setup to end after Finish or after a cut-short run:
// thirty seconds.
constexpr milliseconds kBound{30000};

// The Complete page layout the tests put in place of complete.lcd: two check boxes that the tests
// find by their texts, a status line and the Finish button that Press looks up by its caption.
std::vector<ControlLine> CompleteControls() {
    return {{"IDC_LAUNCHFILE", "CHECKBOX", 20, 60, 250, 18, "Launch the program"},
            {"IDC_LAUNCHREADME", "CHECKBOX", 20, 90, 250, 18, "Show the read-me"},
            {"IDC_INSTALLSTATUS", "TEXT", 20, 120, 300, 18, "All done."},
            {"IDC_FINISH", "BUTTON", 210, 170, 75, 23, "Finish"}};
}

// Only text that ends in '\n' counts as a line, so a record whose line is not yet finished gives
// no line at all; for example "a|b\nc" gives {"a|b"}, and "" or a missing file's empty text gives
// {}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Puts one recorder program in the package under two names, so each copy writes its own
// "<path>.launch" record beside itself; dialogKeys and extra are passed through to FlowPackage
// unchanged.
std::string LaunchPackage(const std::string& name, const std::vector<std::string>& pages,
                          const std::string& dialogKeys, const std::string& extra = "") {
    const std::string recorder = LaunchRecorderProgram();
    return FlowPackage(name, pages, {{"complete.lcd", LayoutText("complete", CompleteControls())}}, extra,
                       {{"app\\product.exe", recorder}, {"docs\\readme.exe", recorder}}, dialogKeys);
}

// CT10 and CT13 name the product and the read-me under <CurrentDirectory>, and CT11 carries a
// quoted two-word argument that must reach the product intact; CT14 is absent from the second
// test's keys, and that test ends without a restart question.
const char kLaunchKeys[] =
    "CT10=<CurrentDirectory>app\\product.exe\r\nCT11=--from-finish \"two words\"\r\n"
    "CT13=<CurrentDirectory>docs\\readme.exe\r\nCT14=Yes\r\n";

TEST(Finish, StartsTheProductInItsFolderOpensTheReadMeAndAsksToRestart) {
    std::string package = LaunchPackage("launch", {"welcome.lcd", "complete.lcd"}, kLaunchKeys);
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // From here page is the Complete page, so Finish is pressed there and not on the welcome page.
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "complete", page->hwnd));
    ASSERT_TRUE(Press(*page, "Finish"));
    // The restart question is found with the cancel-question helper, waiting up to twenty seconds
    // for it to show.
    HWND question = WaitForCancelQuestion(run.Process().Id(), milliseconds(20000));
    ASSERT_NE(question, nullptr) << "the restart question after a completed run";
    // The recorder makes its file before it writes its line: wait for the line.
    ASSERT_TRUE(ui::WaitUntil([&] { return !Lines(ReadFileBytes(package + "app\\product.exe.launch")).empty(); },
                              milliseconds(10000)));
    ASSERT_TRUE(ui::WaitUntil([&] { return !Lines(ReadFileBytes(package + "docs\\readme.exe.launch")).empty(); },
                              milliseconds(10000)));
    // The record is read again after both waits: exactly one line means the product was started
    // once, not once per finish action.
    const auto product = Lines(ReadFileBytes(package + "app\\product.exe.launch"));
    ASSERT_EQ(product.size(), 1u);
    EXPECT_NE(product[0].find("--from-finish \"two words\""), std::string::npos) << product[0];
    std::string folder = package + "app";
    // The recorder writes "<command line>|<current directory>", so the text after the last '|' is
    // the directory; a line ending in "|<package>app" shows the product was started in its own
    // folder, with no trailing backslash.
    EXPECT_EQ(product[0].substr(product[0].rfind('|') + 1), folder) << "started in its own folder";
    EXPECT_EQ(Lines(ReadFileBytes(package + "docs\\readme.exe.launch")).size(), 1u);
    // No: the computer keeps running and setup ends as usual.
    ui::ClickButton(ui::FindChildById(question, IDCANCEL)->hwnd);
    // Declining the restart does not change the outcome: setup still ends with the finished code.
    WatchResult r = WatchUntilExit(run, kBound);
    ASSERT_TRUE(r.Ok()) << r.failure;
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
}

TEST(Finish, TheCompletePageLaunchesWhatItsBoxesSay) {
    const std::string recorder = LaunchRecorderProgram();
    std::string package = FlowPackage(
        "launchboxes", {"welcome.lcd", "complete.lcd"}, {{"complete.lcd", LayoutText("complete", CompleteControls())}},
        "", {{"app\\product.exe", recorder}, {"docs\\readme.exe", recorder}},
        "CT10=<CurrentDirectory>app\\product.exe\r\nCT11=/first-run\r\nCT13=<CurrentDirectory>docs\\readme.exe\r\n");
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    auto complete = WaitForPage(run.Process().Id(), "complete", page->hwnd);
    ASSERT_TRUE(complete);
    auto file = ui::FindChildByText(complete->hwnd, "Launch the program");
    auto readme = ui::FindChildByText(complete->hwnd, "Show the read-me");
    ASSERT_TRUE(file && readme);
    EXPECT_TRUE(file->visible);
    // Both boxes start out checked, because both a program and a read-me are named in the keys.
    EXPECT_EQ(SendMessageA(file->hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(readme->hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The user clears the read-me box.
    ui::ClickButton(readme->hwnd);
    // Finish is pressed only once the box reads unchecked, so the page reads the cleared state
    // when it acts on the boxes.
    ASSERT_TRUE(ui::WaitUntil([&] { return SendMessageA(readme->hwnd, BM_GETCHECK, 0, 0) == BST_UNCHECKED; },
                              milliseconds(5000)));
    ASSERT_TRUE(Press(*complete, "Finish"));
    WatchResult r = WatchUntilExit(run, kBound);
    ASSERT_TRUE(r.Ok()) << r.failure;
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
    // The product's record can appear after setup has exited, so the test waits for the file
    // before reading it.
    ASSERT_TRUE(ui::WaitUntil([&] { return FileExists(package + "app\\product.exe.launch"); }, milliseconds(10000)));
    const auto product = Lines(ReadFileBytes(package + "app\\product.exe.launch"));
    ASSERT_EQ(product.size(), 1u);
    EXPECT_NE(product[0].find("/first-run"), std::string::npos) << product[0];
    EXPECT_EQ(product[0].substr(product[0].rfind('|') + 1), package + "app");
    // Absence can only be shown by waiting, so a read-me launched late gets a second to leave its
    // record.
    Sleep(1000);
    EXPECT_FALSE(FileExists(package + "docs\\readme.exe.launch")) << "the cleared box opens nothing";
}

TEST(Finish, NoRestartQuestionAfterARunCutShort) {
    // A condition tied to ready.lcd whose action is CancelInstall(); the run is cut short when the
    // wizard reaches that page.
    const std::string stop = "[CONDITIONS]\r\nTOTAL=1\r\nA0=Stop\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=ready.lcd\r\nF0=1\r\n"
                             "00=CancelInstall();\r\n";
    std::string package = LaunchPackage("restartcut", {"welcome.lcd", "ready.lcd"}, kLaunchKeys, stop);
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // After Next the run goes straight to Complete; the ready page never shows.
    auto complete = WaitForPage(run.Process().Id(), "complete", page->hwnd);
    ASSERT_TRUE(complete);
    // On a cut-short run the launch boxes are hidden, although the keys name both programs.
    EXPECT_FALSE(ui::FindChildByText(complete->hwnd, "Launch the program")->visible);
    EXPECT_FALSE(ui::FindChildByText(complete->hwnd, "Show the read-me")->visible);
    ASSERT_TRUE(Press(*complete, "Finish"));
    WatchResult r = WatchUntilExit(run, kBound);
    ASSERT_TRUE(r.Ok()) << r.failure;
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitCancelled));
    // A zero timeout checks only once: the process has already exited, so there is nothing to wait
    // for.
    EXPECT_EQ(WaitForCancelQuestion(run.Process().Id(), milliseconds(0)), nullptr);
    EXPECT_FALSE(FileExists(package + "app\\product.exe.launch")) << "nothing is launched after a cut-short run";
    EXPECT_FALSE(FileExists(package + "docs\\readme.exe.launch"));
}

// rfind(prefix, 0) compares the prefix at position 0 only, so this counts texts that start with
// it; for example {"msiexec a", "x msiexec"} with "msiexec " gives 1.
int CountStarting(const std::vector<std::string>& texts, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
}

TEST(Finish, TwoModulesRunTheInstallerTwiceWithThePackageBesideSetup) {
    // Two entries with the same fields, so the installer command is expected once per entry.
    const std::string modules =
        "[MERGEMODULES]\r\nTOTAL=2\r\nC0=\r\nE0=65535\r\nF0=\r\nG0=No Condition\r\n"
        "C1=\r\nE1=65535\r\nF1=\r\nG1=No Condition\r\n";
    // A file of the same name both beside setup and under SupportFiles; neither is a real package,
    // since only the command lines are checked, not their outcome.
    std::map<std::string, std::string> files = {{"mergemod.msi", "not really an installer package"},
                                                {"SupportFiles\\mergemod.msi", "nor this one"}};
    std::map<std::string, std::string> layouts = {
        {"3rdparty.lcd", LayoutText("3rdparty", WizardButtons())}};
    std::string package = FlowPackage("twomodules", {"welcome.lcd", "progress.lcd", "other.lcd"}, layouts, modules,
                                      files);
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    std::optional<PageView> other;
    // Polls for up to sixty seconds until the current page is "other", which shows that the run
    // got past the progress page where the modules run.
    WatchResult r = WatchRun(run, milliseconds(60000), [&] {
        other = CurrentPage(run.Process().Id());
        return other && other->name == "other";
    });
    ASSERT_TRUE(r.Ok()) << r.failure;
    const auto texts = run.Monitor().Texts();
    EXPECT_EQ(CountStarting(texts, "msiexec "), 2);
    // The quoted path of the copy in the package root; each command naming it shows the file
    // beside setup was taken over the SupportFiles copy.
    const std::string root = "\"" + package + "mergemod.msi\"";
    for (const auto& t : texts)
        if (t.rfind("msiexec ", 0) == 0) {
            EXPECT_NE(t.find(root), std::string::npos) << t;
            // Each recorded command must also start the installer with "/i".
            EXPECT_NE(t.find("msiexec.exe /i "), std::string::npos) << t;
        }
}

}  // namespace
}  // namespace qx::e2e
