// The demo package's Change... button on its destination page: the folder
// chosen in the picker is what the destination page and the Ready summary
// show (browse_test.cpp follows it on into the run).
#include "support/demo_package.h"
#include "support/engine_package.h"
#include "support/package_fixture.h"
#include "support/demo_walk.h"
#include "support/setup_run.h"

#include <gtest/gtest.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

// Matches any child whose text contains `text` anywhere, so a label that holds the folder among
// other words still counts.
std::optional<ui::WindowInfo> ChildContaining(HWND page, const std::string& text) {
    return ui::FindChild(page, [&](const ui::WindowInfo& c) { return c.text.find(text) != std::string::npos; });
}

// Next on the page; the licence is accepted first where it is asked for.
void Forward(HWND page) {
    if (auto accept = ui::FindChildByText(page, "I accept the terms in the license agreement"))
        ui::ClickButton(accept->hwnd);
    // The predicate is never true, so this is a fixed 200 ms pause before the buttons are looked
    // up.
    ui::WaitUntil([] { return false; }, milliseconds(200));
    // Install is tried before Next, and only an enabled button is pressed. If neither is enabled
    // nothing is clicked, and the caller's wait for another page then times out.
    for (const char* label : {"&Install", "&Next >"}) {
        auto b = ui::FindChildByText(page, label);
        if (b && b->enabled) {
            ui::ClickButton(b->hwnd);
            return;
        }
    }
}

TEST(DemoPackage, ChangeOnTheDestinationPageSetsTheFolderOfTheReadySummary) {
    // Clears any earlier run's copy of the chosen folder so the test starts without it.
    RemoveFolderTree("C:\\Qx Demo Browse\\");
    const DemoBuild demo = BuildDemoPackage("browse");
    ASSERT_TRUE(demo.error.empty()) << demo.error;

    SetupRun run(demo.package);
    ASSERT_TRUE(run.Started());
    const DWORD pid = run.Process().Id();
    const std::string shots = ArtifactFolder("demo_browse");
    HWND last = nullptr;
    std::optional<ui::WindowInfo> change;
    std::optional<ui::WindowInfo> page;
    // Walks at most 8 pages. It stops on the first page that has the Change button and presses
    // forward only on pages without it.
    for (int step = 0; step < 8 && !change; ++step) {
        // `last` holds the page just handled and is passed to VisiblePage on each wait.
        ASSERT_TRUE(ui::WaitUntil([&] { return (page = VisiblePage(pid, last)).has_value(); }, milliseconds(15000)));
        last = page->hwnd;
        ui::WaitUntil([] { return false; }, milliseconds(300));
        change = ui::FindChildByText(page->hwnd, "C&hange...");
        if (!change) Forward(page->hwnd);
    }
    ASSERT_TRUE(change) << "the destination page";
    HWND destination = page->hwnd;
    // Before the change, the page shows the default folder.
    ASSERT_TRUE(ChildContaining(destination, "C:\\Program Files\\Morvaine\\Trombela\\"));
    ui::ClickButton(change->hwnd);

    // The picker is told apart by its dialog class, its caption and its control 14148, which is
    // the edit box the path is typed into.
    auto picker = ui::WaitForWindow(
        pid,
        [](const ui::WindowInfo& i) {
            return i.className == "#32770" && i.text == "Morvaine Quendrix" && GetDlgItem(i.hwnd, 14148);
        },
        milliseconds(15000));
    ASSERT_TRUE(picker);
    SetWindowTextA(GetDlgItem(picker->hwnd, 14148), "C:\\Qx Demo Browse\\Trombela");
    SetForegroundWindow(picker->hwnd);
    ui::WaitUntil([] { return false; }, milliseconds(300));
    ui::SaveWindowImage(picker->hwnd, shots + "picker.bmp");
    ui::ClickButton(GetDlgItem(picker->hwnd, IDOK));
    // After OK, a second dialog with the same caption but a different handle follows. The test
    // answers it with Yes.
    auto question = ui::WaitForWindow(
        pid,
        [&](const ui::WindowInfo& i) {
            return i.className == "#32770" && i.text == "Morvaine Quendrix" && i.hwnd != picker->hwnd;
        },
        milliseconds(10000));
    ASSERT_TRUE(question);
    ui::ClickButton(ui::FindChildById(question->hwnd, IDYES)->hwnd);
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(picker->hwnd); }, milliseconds(10000)));

    // The path is typed without a trailing backslash but is expected back with one: C:\Qx Demo
    // Browse\Trombela becomes C:\Qx Demo Browse\Trombela\.
    const std::string chosen = "C:\\Qx Demo Browse\\Trombela\\";
    ASSERT_TRUE(ui::WaitUntil([&] { return ChildContaining(destination, chosen).has_value(); }, milliseconds(5000)));
    ui::WaitUntil([] { return false; }, milliseconds(300));
    ui::SaveWindowImage(destination, shots + "destination.bmp");

    // On to the Ready page: its summary names the chosen folder.
    std::optional<ui::WindowInfo> summary;
    for (int step = 0; step < 4 && !summary; ++step) {
        // On the first pass, `page` is still the destination page.
        Forward(page->hwnd);
        ASSERT_TRUE(ui::WaitUntil([&] { return (page = VisiblePage(pid, last)).has_value(); }, milliseconds(15000)));
        last = page->hwnd;
        ui::WaitUntil([] { return false; }, milliseconds(300));
        summary = ChildContaining(page->hwnd, "Destination Folder:");
    }
    ASSERT_TRUE(summary) << "the Ready page";
    // The summary must hold the label, a blank line, the folder and a blank line, all joined by
    // CRLF.
    EXPECT_NE(summary->text.find("Destination Folder:\r\n\r\n" + chosen + "\r\n\r\n"), std::string::npos)
        << summary->text;
    ui::SaveWindowImage(page->hwnd, shots + "ready.bmp");

    // The run is ended before anything is installed, and the folder tree is removed again.
    run.Process().Kill();
    RemoveFolderTree("C:\\Qx Demo Browse\\");
}

}  // namespace
}  // namespace qx::e2e
