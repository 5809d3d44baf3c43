// The wizard walked through setup.exe's real page windows: Next and Back with
// the set-up types, the first page, the cancel question, Enter on a
// page, a Run App button, and controls beyond the command range.
#include "support/flow_package.h"
#include "support/layout_text.h"
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/wizard_driver.h"

#include "setup/controller/exit_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

// Counts the entries of the monitor's texts that equal text exactly, so the tests can check how
// often setup reported a given message.
int CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// One set-up type to try: radio is the caption of the button pressed on setuptype.lcd, and skips
// says whether Next from there jumps over the page that follows it.
struct TypeCase {
    const char* radio;
    bool skips;
};

class SetupTypes : public ::testing::TestWithParam<TypeCase> {};

// With skips the forward path is welcome, setuptype, customsetup, ready; without it, it is
// welcome, setuptype, other, customsetup. Either way two Back presses end on other and then
// setuptype, and the expected count of four is the welcome page plus the three Next steps, with
// neither Back step adding one.
TEST_P(SetupTypes, NextSkipsOnePageAfterSetupTypeAndBackSkipsOnlyCustomSetup) {
    const bool skips = GetParam().skips;
    // "other.lcd" follows the set-up type page: Next skips it whatever its name.
    std::string package = FlowPackage(std::string("types_") + GetParam().radio,
                                      {"welcome.lcd", "setuptype.lcd", "other.lcd", "customsetup.lcd", "ready.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // The window just left is passed along, so only a new page window counts as arriving; the
    // first-page test relies on this too.
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "setuptype", page->hwnd));
    ASSERT_TRUE(Press(*page, GetParam().radio));
    // The predicate is never true, so this is a plain 300 ms pause between choosing the radio
    // button and pressing Next.
    ui::WaitUntil([] { return false; }, milliseconds(300));
    ASSERT_TRUE(Press(*page, "Next >"));
    // Typical and Minimal land on customsetup, while Custom lands on other.
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), skips ? "customsetup" : "other", page->hwnd));
    ASSERT_TRUE(Press(*page, "Next >"));
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), skips ? "ready" : "customsetup", page->hwnd));
    // Both branches expect other. With skips, Back leaves ready and passes over customsetup. For
    // Custom, Back simply steps from customsetup to the page before it.
    if (skips) {
        // Back from ready passes over customsetup.lcd only.
        ASSERT_TRUE(Press(*page, "< Back"));
        ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "other", page->hwnd));
    } else {
        ASSERT_TRUE(Press(*page, "< Back"));
        ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "other", page->hwnd));
    }
    ASSERT_TRUE(Press(*page, "< Back"));
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "setuptype", page->hwnd));
    // Page entries are announced only on the way forward.
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "HERE NO SHOW NEXT DIALOG"), 4);
}

// The name generator uses the radio caption, so the instances end in Typical, Minimal and Custom.
INSTANTIATE_TEST_SUITE_P(Cases, SetupTypes,
                         ::testing::Values(TypeCase{"Typical", true}, TypeCase{"Minimal", true},
                                           TypeCase{"Custom", false}),
                         [](const auto& info) { return std::string(info.param.radio); });

// The page's own Back button is disabled, so an added control drives Back on the first page. The
// page must come back as a new window, and Next must still move on.
TEST(WizardFlow, BackOnTheFirstPageShowsItAgain) {
    std::vector<ControlLine> first = WizardButtons();
    // Code 2 from any control means Back; the first page's own Back is disabled.
    first.push_back({"IDC_PREVIOUS", "BUTTON", 20, 170, 75, 23, "Previous", "[Do Nothing]", "", "2-Back"});
    std::string package = FlowPackage("firstback", {"welcome.lcd", "ready.lcd"},
                                      {{"welcome.lcd", LayoutText("welcome", first)}});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    auto back = ui::FindChildByText(page->hwnd, "< Back");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->enabled);
    // Pressing Previous is what sends code 2.
    ASSERT_TRUE(Press(*page, "Previous"));
    auto again = WaitForPage(run.Process().Id(), "welcome", page->hwnd);
    ASSERT_TRUE(again) << "a new window of the first page";
    ASSERT_TRUE(Press(*again, "Next >"));
    EXPECT_TRUE(WaitForPage(run.Process().Id(), "ready", again->hwnd));
}

// After Next from welcome the test waits straight for complete, and by then each of f1 to f5 must
// have been reported exactly once.
TEST(WizardFlow, ProgressRunsThenCompleteAndFinishEndsInOrder) {
    std::string package = FlowPackage("finish", {"welcome.lcd", "progress.lcd", "complete.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // The progress page starts the run by itself and the flow moves on.
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "complete", page->hwnd));
    auto texts = run.Monitor().Texts();
    for (const char* t : {"f1", "f2", "f3", "f4", "f5"}) EXPECT_EQ(CountOf(texts, t), 1) << t;
    ASSERT_TRUE(Press(*page, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    texts = run.Monitor().Texts();
    // This guards the slice below, which starts at texts.end() - 4 and would run before begin on a
    // list shorter than four.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
              (std::vector<std::string>{"z1", "z2", "timer 4", "SAI"}));
}

// With the condition in place, Next from welcome leads straight to complete, and setup exits with
// the cancelled code even though Finish is pressed.
TEST(WizardFlow, ARunCutShortLeadsToCompleteAndFinishEnds) {
    // Entering ready.lcd ends the run: the condition holds and cancels the install.
    const std::string conditions =
        "[CONDITIONS]\r\nTOTAL=1\r\nA0=Stop\r\nB0=1\r\nC0===\r\nD0=1\r\nE0=ready.lcd\r\nF0=1\r\n"
        "00=CancelInstall();\r\n";
    std::string package = FlowPackage("cutshort", {"welcome.lcd", "ready.lcd", "other.lcd"}, {}, conditions);
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    // Next from welcome goes to complete, not to ready.lcd, because the condition fires on
    // entering ready.lcd.
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "complete", page->hwnd));
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "SAINDO"), 1) << "ready.lcd is never shown";
    // Shown past the end of the list (index = count): a last page.
    EXPECT_FALSE(ui::FindChildByText(page->hwnd, "< Back")->enabled);
    EXPECT_FALSE(ui::FindChildByText(page->hwnd, "Cancel")->enabled);
    // Finish is obeyed after the run was cut short.
    ASSERT_TRUE(Press(*page, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled)) << "the package's condition stopped the install";
}

// Posting IDOK straight to the page window stands in for Enter, once on welcome and once on
// complete. The process must then end with code 0 after a single z1.
TEST(WizardFlow, EnterPressesTheDefaultButtonOnEveryPage) {
    std::string package = FlowPackage("enter", {"welcome.lcd", "complete.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    // The dialog manager turns Enter into the page's OK command: Next here.
    PostMessageA(page->hwnd, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(page = WaitForPage(run.Process().Id(), "complete", page->hwnd));
    // On complete the same IDOK stands for Finish.
    PostMessageA(page->hwnd, WM_COMMAND, IDOK, 0);
    // Half a second later the page reports Finish.
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "z1"), 1);
}

// Declining the cancel question must leave the same page window up, with its Cancel button still
// enabled and the process running, and Next must still work.
TEST(WizardFlow, CancelDeclinedChangesNothing) {
    std::string package = FlowPackage("decline", {"welcome.lcd", "ready.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Cancel"));
    HWND question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    // The question's IDCANCEL button is its decline answer here. The test then waits up to 5 s for
    // the question window to close.
    ui::ClickButton(ui::FindChildById(question, IDCANCEL)->hwnd);
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(question); }, milliseconds(5000)));
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still);
    // Equal window handles show that no new page window was made.
    EXPECT_EQ(still->hwnd, page->hwnd);
    EXPECT_TRUE(ui::FindChildByText(page->hwnd, "Cancel")->enabled);
    EXPECT_TRUE(run.Process().Running());
    ASSERT_TRUE(Press(*page, "Next >"));
    EXPECT_TRUE(WaitForPage(run.Process().Id(), "ready", page->hwnd));
}

// Confirming the question must end setup at once with the cancelled code and remove its work
// folder. No finish actions may run, so z1 is never reported.
TEST(WizardFlow, CancelConfirmedEndsTheProcessAtOnce) {
    std::string package = FlowPackage("confirm", {"welcome.lcd", "ready.lcd"});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    // Escape takes the same path as the Cancel button.
    PostMessageA(page->hwnd, WM_COMMAND, IDCANCEL, 0);
    HWND question = WaitForCancelQuestion(run.Process().Id());
    ASSERT_NE(question, nullptr);
    // IDOK on the question confirms the cancel.
    ui::ClickButton(ui::FindChildById(question, IDOK)->hwnd);
    auto code = run.Process().WaitForExit(milliseconds(10000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, static_cast<DWORD>(kExitCancelled)) << "ended at once as cancelled";
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the work folder goes with the process";
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "z1"), 0) << "no finish actions";
}

// A Run App button must start the named program and leave the wizard where it is. The marker file
// must appear, the page window must stay the same, and only the first page's entry may be
// reported.
TEST(WizardFlow, RunAppButtonStartsTheProgramAndStays) {
    std::vector<ControlLine> controls = WizardButtons();
    // controls[1] is the button captioned "Next >", as the Press below shows, so pressing Next
    // runs the program instead of moving on.
    controls[1].clickAction = "3 - Run App";
    controls[1].actionArgument = "<CurrentDirectory>touch_marker.exe";
    std::string inf = MinimalSetupInf();
    std::string package = FlowPackage("runapp", {"welcome.lcd", "ready.lcd"},
                                      {{"welcome.lcd", LayoutText("welcome", controls)}});
    // The program is written into the package folder before setup starts, and its marker file is
    // looked for in that same folder.
    WriteFileBytes(package + "touch_marker.exe", TouchMarkerProgram());
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Next >"));
    ASSERT_TRUE(ui::WaitUntil([&] { return FileExists(package + "touch_marker.exe.ran"); }, milliseconds(10000)));
    // A plain 800 ms pause after the marker appears, so that a late page change would show in the
    // check below.
    ui::WaitUntil([] { return false; }, milliseconds(800));
    auto still = CurrentPage(run.Process().Id());
    ASSERT_TRUE(still);
    EXPECT_EQ(still->hwnd, page->hwnd);
    EXPECT_EQ(ReadFileBytes(package + "touch_marker.exe.ran"), "ran\n");
    EXPECT_EQ(CountOf(run.Monitor().Texts(), "HERE NO SHOW NEXT DIALOG"), 1);
}

// Only controls inside the command range act on a click. Far Next, given 3031, must leave the page
// in place, while Near Next at 3030 still moves to ready.
TEST(WizardFlow, ControlsBeyondIdentifier3030SendNoCommands) {
    // 32 controls: INFO key 0 is created last and gets 3031, key 1 gets 3030.
    std::vector<ControlLine> controls = {{"IDC_NEXT", "BUTTON", 20, 170, 75, 23, "Far Next"},
                                         {"IDC_NEXT", "BUTTON", 110, 170, 75, 23, "Near Next"},
                                         {"IDC_PAGENAME", "TEXT", 10, 10, 300, 20, "page:welcome"}};
    // Fillers of three kinds, so no kind runs past its 15 objects.
    const char* kinds[] = {"TEXT", "GROUPBOX", "RECT"};
    // The loop adds 29 fillers, with i from 0 to 28, giving 32 controls in all. i % 3 makes 10
    // TEXT, 10 GROUPBOX and 9 RECT fillers, or 11 TEXT counting the page name. i % 10 and i / 10
    // lay them out in three rows of up to ten, 30 apart across and 25 down.
    for (int i = 0; controls.size() < 32; ++i)
        controls.push_back({"IDC_FILL" + std::to_string(i), kinds[i % 3], 10 + (i % 10) * 30, 40 + (i / 10) * 25, 90,
                            25, ""});
    std::string package = FlowPackage("beyond", {"welcome.lcd", "ready.lcd"},
                                      {{"welcome.lcd", LayoutTextExactly(controls)}});
    SetupRun run(package);
    auto page = WaitForPage(run.Process().Id(), "welcome");
    ASSERT_TRUE(page);
    auto farNext = ui::FindChildByText(page->hwnd, "Far Next");
    ASSERT_TRUE(farNext);
    EXPECT_EQ(farNext->id, 3031);
    ui::ClickButton(farNext->hwnd);
    // A plain one-second pause, long enough for any page change from the click to show before the
    // window is compared.
    ui::WaitUntil([] { return false; }, milliseconds(1000));
    EXPECT_EQ(CurrentPage(run.Process().Id())->hwnd, page->hwnd);
    ASSERT_TRUE(Press(*page, "Near Next"));
    EXPECT_TRUE(WaitForPage(run.Process().Id(), "ready", page->hwnd));
}

}  // namespace
}  // namespace qx::e2e
