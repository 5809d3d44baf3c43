// What follows the installation run: silent packages that show
// no page and end by themselves, and merge modules run while the 3rdparty page
// shows.
#include "support/engine_package.h"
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

// True only when both texts were recorded and the first a comes before the first b. A missing text
// gives false, so an EXPECT_FALSE on Before also passes when the later text never appears.
bool Before(const std::vector<std::string>& texts, const std::string& a, const std::string& b) {
    auto ia = std::find(texts.begin(), texts.end(), a), ib = std::find(texts.begin(), texts.end(), b);
    return ia != texts.end() && ib != texts.end() && ia < ib;
}

TEST(AfterRun, SilentPackageShowsNoPageAndEndsByItself) {
    std::string inf = WithPages(MinimalSetupInf(), {"welcome.lcd", "complete.lcd"});
    inf.replace(inf.find("[BUILDING]\r\n"), 12, "[BUILDING]\r\n2=Yes\r\n");
    PlainPackage plain{inf, MinimalDataInf(), {}};
    // Theme files are made for progress.lcd too, though WithPages does not list it, because the
    // hidden progress page still runs.
    for (const char* page : {"welcome.lcd", "complete.lcd", "progress.lcd"})
        plain.files[std::string("theme\\") + page] = LayoutText(page, WizardButtons());
    SetupRun run(BuildTestPackage("silent", plain));
    ASSERT_TRUE(run.Started());
    // The process must end within 20 seconds with nothing pressed; an empty result stops the test
    // at the next assertion.
    auto code = run.Process().WaitForExit(milliseconds(20000));
    ASSERT_TRUE(code) << "a silent run ends without help";
    EXPECT_EQ(*code, 0u);
    auto texts = run.Monitor().Texts();
    // The hidden progress page starts the run; the finish actions follow at once.
    EXPECT_TRUE(Before(texts, "14", "f1"));
    // Together these pin the order of the recorded texts from the first one to the timer, and the
    // last text must be "SAI".
    EXPECT_TRUE(Before(texts, "f3", "z1"));
    EXPECT_TRUE(Before(texts, "z2", "f4"));
    EXPECT_TRUE(Before(texts, "f5", "timer 4"));
    EXPECT_EQ(texts.back(), "SAI");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "z1"), 1) << "the finish actions run once";
    // No page of the list is opened: neither welcome.lcd nor the page after the run.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "HERE NO SHOW NEXT DIALOG"), 0);
}

TEST(AfterRun, MergeModulesRunWhileTheThirdPartyPageShows) {
    std::string inf = WithPages(MinimalSetupInf("[MERGEMODULES]\r\nTOTAL=1\r\nC0=<ResourceDir>\\touch_marker.exe\r\n"
                                                "D0=\r\nE0=65535\r\nF0=\r\nG0=No Condition\r\n"),
                                {"welcome.lcd", "progress.lcd", "complete.lcd"});
    // The module's program is shipped under SupportFiles. When it runs, it leaves
    // touch_marker.exe.ran beside itself, and the test reads that file once "w3" has been
    // recorded.
    PlainPackage plain{inf, MinimalDataInf(), {{"SupportFiles\\touch_marker.exe", TouchMarkerProgram()}}};
    for (const char* page : {"welcome.lcd", "progress.lcd", "complete.lcd", "3rdparty.lcd"})
        plain.files[std::string("theme\\") + page] =
            LayoutText(std::string(page).substr(0, std::string(page).size() - 4), WizardButtons());
    std::string package = BuildTestPackage("mergemodules", plain);
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    ASSERT_TRUE(WaitForPage(run.Process().Id(), "3rdparty", page->hwnd)) << "the merge-module page shows";
    // The marker file is read only after this text appears, so the module has had time to write
    // it.
    ASSERT_TRUE(run.Monitor().WaitForText("w3", milliseconds(15000)));
    EXPECT_EQ(ReadFileBytes(package + "SupportFiles\\touch_marker.exe.ran"), "ran\n");
    auto texts = run.Monitor().Texts();
    EXPECT_TRUE(Before(texts, "f2", "w1"));
    EXPECT_FALSE(Before(texts, "f2", "f3")) << "the run hands over to the modules";
    EXPECT_TRUE(Before(texts, "w1", "w2"));
    EXPECT_TRUE(Before(texts, "w2", "w3"));
    // Then the next page of the list.
    EXPECT_TRUE(WaitForPage(run.Process().Id(), "complete"));
}

// The number of exact matches of the text, as an int for EXPECT_EQ against literal counts.
int CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// One module: the stand-in program from SupportFiles, under the given condition.
std::string OneModule(const std::string& condition) {
    // The same one-module section as the inline one in the test above, except that the condition
    // is the caller's; "Stop" names the condition defined in the next test.
    return "[MERGEMODULES]\r\nTOTAL=1\r\nC0=<ResourceDir>\\touch_marker.exe\r\nD0=\r\nE0=65535\r\nF0=\r\nG0=" +
           condition + "\r\n";
}

// Always appends 3rdparty.lcd and complete.lcd to the page list, so callers pass only the pages
// before them.
PlainPackage ModulePackage(std::string inf, const std::vector<std::string>& pages) {
    PlainPackage plain{inf, MinimalDataInf(), {{"SupportFiles\\touch_marker.exe", TouchMarkerProgram()}}};
    std::vector<std::string> all = pages;
    all.push_back("3rdparty.lcd");
    all.push_back("complete.lcd");
    for (const auto& page : all) {
        std::vector<ControlLine> controls = WizardButtons();
        // Only the complete page gets the Finish button that the tests press to end the run.
        if (page == "complete.lcd") controls.push_back({"IDC_FINISH", "BUTTON", 20, 170, 75, 23, "Finish"});
        plain.files["theme\\" + page] = LayoutText(page.substr(0, page.size() - 4), controls);
    }
    return plain;
}

TEST(AfterRun, AModuleConditionThatCancelsLeavesTheCompletePage) {
    // A single condition named Stop, whose script calls CancelInstall(); OneModule("Stop") makes
    // the module depend on it.
    const std::string stop = "[CONDITIONS]\r\nTOTAL=1\r\nA0=Stop\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=\r\nF0=1\r\n"
                             "00=CancelInstall();\r\n";
    // other.lcd follows progress in the list. The same list goes to ModulePackage, so every listed
    // page has a theme file.
    std::string inf = WithPages(MinimalSetupInf(OneModule("Stop") + stop), {"welcome.lcd", "progress.lcd", "other.lcd"});
    SetupRun run(BuildTestPackage("modulecancel", ModulePackage(inf, {"welcome.lcd", "progress.lcd", "other.lcd"})));
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    std::optional<PageView> complete;
    // Passes once the complete page is current and "w3" is already recorded; the wait of 0 only
    // checks and does not block.
    WatchResult r = WatchRun(run, milliseconds(30000), [&] {
        complete = CurrentPage(run.Process().Id());
        return complete && complete->name == "complete" && run.Monitor().WaitForText("w3", milliseconds(0));
    });
    ASSERT_TRUE(r.Ok()) << r.failure;
    // The process must still be running when the watch ends, because the cancelled run waits on
    // the complete page.
    ASSERT_FALSE(r.exitCode);
    // After half a second the complete page must still be current, so the module step did not
    // close it by itself.
    Sleep(500);
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still) << "the Complete page stays after the module step";
    EXPECT_EQ(still->name, "complete");
    ASSERT_TRUE(Press(*still, "Finish"));
    r = WatchUntilExit(run, milliseconds(20000));
    ASSERT_TRUE(r.Ok()) << r.failure;
    // Finish after a cancelled module step ends with the cancelled code, not the finished one.
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitCancelled));
}

TEST(AfterRun, ASilentRunWithModulesEndsByItselfAndFinishesOnce) {
    std::string inf =
        SilentInf(WithPages(MinimalSetupInf(OneModule("No Condition")), {"welcome.lcd", "complete.lcd"}));
    PlainPackage plain = ModulePackage(inf, {"welcome.lcd", "progress.lcd"});
    std::string package = BuildTestPackage("silentmodules", plain);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    bool pageSeen = false;
    // The check never passes, so the watch lasts until the process ends or 40 seconds pass;
    // meanwhile it notes whether the module page was ever current.
    WatchResult r = WatchRun(run, milliseconds(40000), [&] {
        if (auto p = CurrentPage(run.Process().Id()); p && p->name == "3rdparty") pageSeen = true;
        return false;
    });
    ASSERT_TRUE(r.Ok()) << r.failure;
    ASSERT_TRUE(r.exitCode) << "a silent run ends without help";
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_FALSE(pageSeen) << "the module page stays hidden in a silent run";
    EXPECT_EQ(ReadFileBytes(package + "SupportFiles\\touch_marker.exe.ran"), "ran\n");
    auto texts = run.Monitor().Texts();
    EXPECT_EQ(CountOf(texts, "z1"), 1);
    // The module's last text must come before the single run of the finish actions.
    EXPECT_TRUE(Before(texts, "w3", "z1"));
}

TEST(AfterRun, ASilentRunWhoseModuleCannotStartEndsFailed) {
    const std::string module =
        "[MERGEMODULES]\r\nTOTAL=1\r\nC0=<ResourceDir>\\missing.exe\r\nD0=\r\nE0=65535\r\nF0=\r\nG0=No Condition\r\n";
    std::string inf = SilentInf(WithPages(MinimalSetupInf(module), {"welcome.lcd", "complete.lcd"}));
    PlainPackage plain = ModulePackage(inf, {"welcome.lcd", "progress.lcd"});
    plain.lint = false;  // the module's program is missing on purpose
    const std::string package = BuildTestPackage("silentmodulefails", plain);
    // Its destructor removes the package folder when the test leaves, including when an ASSERT
    // returns early.
    struct Gone {
        std::string folder;
        ~Gone() { RemoveFolderTree(folder); }
    } gone{package};
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    WatchResult r = WatchUntilExit(run, milliseconds(40000));
    ASSERT_TRUE(r.Ok()) << r.failure;
    ASSERT_TRUE(r.exitCode) << "a silent run ends without help";
    // The module's program is missing, so the silent run must end with the failed code.
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFailed)) << "a module that did not run is no success";
}

TEST(AfterRun, ASilentRunStartsEachFinishActionOnce) {
    // The finish action is not run-once: only the single finish run keeps it to one start.
    const std::string action =
        "[FILEACTION]\r\nTOTAL=1\r\nB0=<CurrentDirectory>touch_marker.exe\r\nC0=\r\n"
        "E0=After Click Finish Button\r\nG0=No\r\nH0=Yes\r\nL0=255\r\nM0=No Condition\r\n";
    std::string inf = SilentInf(WithPages(MinimalSetupInf(action), {"welcome.lcd"}));
    // Here the marker program sits at the package root, where <CurrentDirectory>touch_marker.exe
    // points, and its .ran file is read from that root.
    PlainPackage plain{inf, MinimalDataInf(), {{"touch_marker.exe", TouchMarkerProgram()}}};
    for (const char* page : {"welcome.lcd", "progress.lcd"})
        plain.files[std::string("theme\\") + page] = LayoutText(page, WizardButtons());
    std::string package = BuildTestPackage("silentonce", plain);
    SetupRun run(package);
    WatchResult r = WatchUntilExit(run, milliseconds(30000));
    ASSERT_TRUE(r.Ok()) << r.failure;
    EXPECT_EQ(*r.exitCode, static_cast<DWORD>(kExitFinished));
    EXPECT_EQ(ReadFileBytes(package + "touch_marker.exe.ran"), "ran\n");
    // The finish actions ran exactly once, even though the action itself does not limit itself to
    // a single start.
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "z1"), 1);
}

}  // namespace
}  // namespace qx::e2e
