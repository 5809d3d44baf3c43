// Every way out of setup ends the process or leaves a visible window. Each
// case below once left setup running hidden (or moved the wizard twice); the
// watchdog fails a run that is hidden and silent for 10 s.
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
// Upper limit for every watched wait in this file. A hidden and silent run already fails after 10
// s, well within it.
constexpr milliseconds kBound{30000};

int CountOf(const std::vector<std::string>& texts, const std::string& text) {
    // Counts exact matches among the trace texts, not substrings.
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// A condition that always holds, entered with the named page, with these actions.
std::string Condition(const std::string& trigger, const std::vector<std::string>& actions) {
    // The fields compare 1 with 1 under ==. E0 names the trigger page, and F0 gives the number of
    // actions that follow.
    std::string text = "[CONDITIONS]\r\nTOTAL=1\r\nA0=Stop\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=" + trigger +
                       "\r\nF0=" + std::to_string(actions.size()) + "\r\n";
    // Action keys are "0" plus the index, so two actions give 00= and 01=.
    for (std::size_t i = 0; i < actions.size(); ++i) text += "0" + std::to_string(i) + "=" + actions[i] + "\r\n";
    return text;
}

// Waits (under the watchdog) for a visible page of that name other than `notThis`.
std::optional<PageView> WatchForPage(SetupRun& run, const std::string& name, HWND notThis = nullptr) {
    std::optional<PageView> page;
    // The lambda refreshes page on each pass, so when WatchRun returns, page holds the last page
    // seen.
    WatchResult r = WatchRun(run, kBound, [&] {
        page = CurrentPage(run.Process().Id());
        return page && page->name == name && page->hwnd != notThis;
    });
    EXPECT_TRUE(r.Ok()) << r.failure;
    // An exited process yields no page even though r is Ok, and the caller's ASSERT then stops the
    // test.
    if (!r.Ok() || r.exitCode) return std::nullopt;
    return page;
}

std::optional<ui::MessageBoxInfo> WatchForMessage(SetupRun& run, const std::string& text) {
    std::optional<ui::MessageBoxInfo> box;
    WatchResult r = WatchRun(run, kBound, [&] {
        // A zero timeout makes this a single look per watchdog pass instead of a blocking wait.
        box = ui::WaitForMessageBox(run.Process().Id(), milliseconds(0));
        return box && box->text == text;
    });
    EXPECT_TRUE(r.Ok()) << r.failure;
    if (!r.Ok() || r.exitCode) return std::nullopt;
    return box;
}

DWORD WatchExit(SetupRun& run) {
    WatchResult r = WatchUntilExit(run, kBound);
    EXPECT_TRUE(r.Ok()) << r.failure;
    // Without an exit code this returns 0xFFFFFFFF, which none of the exit-code comparisons below
    // expect.
    return r.exitCode ? *r.exitCode : 0xFFFFFFFFu;
}

TEST(WaysOut, CancelAndAMessageOnOneClickLeaveTheCompletePage) {
    // The message box's own loop runs while the page's click handler is
    // still on the stack; the page must outlive it.
    std::string package = FlowPackage("cancelmessage", {"welcome.lcd", "ready.lcd"}, {},
                                      Condition("ready.lcd", {"CancelInstall();", "ShowMessage(Stopped here.);"}));
    SetupRun run(package);
    auto page = WatchForPage(run, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    auto box = WatchForMessage(run, "Stopped here.");
    ASSERT_TRUE(box);
    // Answering lets the page's click handler return. The run must then reach the complete page,
    // not leave setup hidden.
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    auto complete = WatchForPage(run, "complete");
    ASSERT_TRUE(complete);
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_EQ(WatchExit(run), static_cast<DWORD>(kExitCancelled));
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "z1"), 1);
}

TEST(WaysOut, ASecondClickWhileAnEntryMessageShowsMovesOnlyOnce) {
    std::string package = FlowPackage("secondclick", {"welcome.lcd", "ready.lcd", "other.lcd"}, {},
                                      Condition("ready.lcd", {"ShowMessage(Entering ready.);"}));
    SetupRun run(package);
    auto page = WatchForPage(run, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    auto box = WatchForMessage(run, "Entering ready.");
    ASSERT_TRUE(box);
    // The old page's Next again while the message is up.
    ASSERT_TRUE(Press(*page, "Next >"));
    // Gives the second click time to reach the old page before the message is answered.
    Sleep(800);
    ASSERT_TRUE(ui::AnswerMessageBox(*box, "OK"));
    auto ready = WatchForPage(run, "ready");
    ASSERT_TRUE(ready) << "the wizard moved one page";
    // The pause lets a late second move show before the current page is checked again.
    Sleep(500);
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still);
    EXPECT_EQ(still->name, "ready");
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "HERE NO SHOW NEXT DIALOG"), 2);
    // And it goes on from there as usual.
    ASSERT_TRUE(Press(*ready, "Next >"));
    // notThis is the ready page, so the wait needs a new window named other.
    EXPECT_TRUE(WatchForPage(run, "other", ready->hwnd));
}

TEST(WaysOut, CancelInstallOnTheStartPageShowsTheCompletePage) {
    // No DiskImage1 folder: the start page would open for the payload step.
    std::string package = FlowPackage("startcancel", {"welcome.lcd", "ready.lcd"}, {},
                                      Condition("start.lcd", {"CancelInstall();"}));
    SetupRun run(package);
    // Nothing is pressed: the condition on the start page cancels, and the run goes straight to
    // the complete page.
    auto complete = WatchForPage(run, "complete");
    ASSERT_TRUE(complete);
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "START INSTALL NOW"), 0) << "nothing to unpack for a stopped install";
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_EQ(WatchExit(run), static_cast<DWORD>(kExitCancelled));
}

TEST(WaysOut, EnterOnTheCompletePageAfterACutShortRunFinishes) {
    std::string package = FlowPackage("entercut", {"welcome.lcd", "ready.lcd"}, {},
                                      Condition("ready.lcd", {"CancelInstall();"}));
    SetupRun run(package);
    auto page = WatchForPage(run, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // The welcome page's handle makes sure the match is a window other than the page that was
    // pressed.
    auto complete = WatchForPage(run, "complete", page->hwnd);
    ASSERT_TRUE(complete);
    // The dialog manager turns Enter into the page's OK command.
    PostMessageA(complete->hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WatchExit(run), static_cast<DWORD>(kExitCancelled));
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "z1"), 1);
}

TEST(WaysOut, NextOnTheCompletePageOfAStoppedRunKeepsThePage) {
    std::string package = FlowPackage("nextcut", {"welcome.lcd", "ready.lcd"}, {},
                                      Condition("ready.lcd", {"CancelInstall();"}));
    SetupRun run(package);
    auto page = WatchForPage(run, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    auto complete = WatchForPage(run, "complete", page->hwnd);
    ASSERT_TRUE(complete);
    ASSERT_TRUE(Press(*complete, "Next >"));
    // Next must do nothing here. After 1 s the same window is still current and still enabled.
    Sleep(1000);
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still) << "the page the controller ignored stays";
    EXPECT_EQ(still->hwnd, complete->hwnd);
    EXPECT_TRUE(IsWindowEnabled(complete->hwnd));
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_EQ(WatchExit(run), static_cast<DWORD>(kExitCancelled));
}

// The text of the setup-type radio button each case clicks.
struct LastTypeCase {
    const char* radio;
};

class SetupTypeLast : public ::testing::TestWithParam<LastTypeCase> {};

TEST_P(SetupTypeLast, NextOnTheLastPageFinishes) {
    // Setup type is the last page listed, so its Next ends the run with the finished code instead
    // of moving on.
    std::string package = FlowPackage(std::string("typelast_") + GetParam().radio, {"welcome.lcd", "setuptype.lcd"});
    SetupRun run(package);
    auto page = WatchForPage(run, "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    ASSERT_TRUE(page = WatchForPage(run, "setuptype", page->hwnd));
    ASSERT_TRUE(Press(*page, GetParam().radio));
    // A short pause lets the radio click take effect before Next.
    Sleep(300);
    ASSERT_TRUE(Press(*page, "Next >"));
    EXPECT_EQ(WatchExit(run), static_cast<DWORD>(kExitFinished));
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "z1"), 1);
}

// Cases are named by the radio text, e.g. Cases/SetupTypeLast.NextOnTheLastPageFinishes/Minimal.
INSTANTIATE_TEST_SUITE_P(Cases, SetupTypeLast,
                         ::testing::Values(LastTypeCase{"Typical"}, LastTypeCase{"Minimal"}, LastTypeCase{"Custom"}),
                         [](const auto& info) { return std::string(info.param.radio); });

std::string BackgroundSections() {
    return "[BACKGROUND]\r\n0=1\r\n1=Trombela 2.0 Setup\r\n2=Morvaine Software\r\n3=Navy@0x00,0x00,0x80\r\n"
           "4=Navy@0x00,0x00,0x80\r\n5=C:\\Build\\missing.bmp\r\n";
}

std::optional<ui::WindowInfo> WaitForFrame(SetupRun& run) {
    // The cancel question has the same title. Excluding the #32770 dialog class keeps the question
    // from matching as the frame.
    return ui::WaitForWindow(
        run.Process().Id(), [](const ui::WindowInfo& w) { return w.text == "Morvaine Quendrix" && w.className != "#32770"; },
        milliseconds(20000));
}

TEST(WaysOut, ClosingTheBackgroundFrameAsksTheCancelQuestion) {
    // The background picture is missing on purpose: the frame shows its colours.
    std::string package =
        FlowPackage("frameclose", {"welcome.lcd", "ready.lcd"}, {}, BackgroundSections(), {}, "", /*lint=*/false);
    SetupRun run(package);
    auto page = WatchForPage(run, "welcome");
    ASSERT_TRUE(page);
    auto frame = WaitForFrame(run);
    ASSERT_TRUE(frame);

    // The close box: asked, declined, nothing changes.
    PostMessageA(frame->hwnd, WM_CLOSE, 0, 0);
    HWND question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    // IDCANCEL declines the question, so the run must go on.
    ui::ClickButton(ui::FindChildById(question, IDCANCEL)->hwnd);
    // Waits until the question is gone, then 500 ms more, so a late close of the frame or page
    // would show in the checks below.
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(question); }, milliseconds(5000)));
    Sleep(500);
    EXPECT_TRUE(IsWindowVisible(frame->hwnd));
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still);
    EXPECT_EQ(still->hwnd, page->hwnd);

    // Alt+F4: asked again, confirmed, the process ends as cancelled.
    PostMessageA(frame->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    // IDOK confirms, and the process must then end with the cancelled code.
    ui::ClickButton(ui::FindChildById(question, IDOK)->hwnd);
    EXPECT_EQ(WatchExit(run), static_cast<DWORD>(kExitCancelled));
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder goes with the process";
}

}  // namespace
}  // namespace qx::e2e
