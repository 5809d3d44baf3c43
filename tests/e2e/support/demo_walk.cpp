/*
 * Drives the demo package's wizard window by window. VisiblePage finds a dialog of class #32770
 * titled "Trombela Setup" other than the page just left, and WalkDemo takes up to 20 such pages in
 * turn. On each page WalkDemo saves a picture, picks Typical and accepts the licence where
 * present, then presses the first visible, enabled forward button. A page with no forward button
 * must hide on its own within 30 seconds. The walk ends after Finish, after 20 pages, or on the
 * first page that does not come or does not leave, with the reason in failure.
 */
#include "support/demo_walk.h"

#include "tools/ui_driver/ui_driver.h"

#include <cstdio>
#include <optional>

namespace qx::e2e {

namespace {

using std::chrono::milliseconds;

std::optional<ui::WindowInfo> ForwardButton(HWND page) {
    // The labels are tried in this order, and the first button that is visible and enabled wins.
    // "&" marks the keyboard accelerator in the label.
    for (const char* label : {"&Install", "&Next >", "&Finish"}) {
        auto b = ui::FindChildByText(page, label);
        if (b && b->visible && b->enabled) return b;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ui::WindowInfo> VisiblePage(DWORD pid, HWND notThis) {
    for (const auto& w : ui::TopLevelWindows(pid))
        if (w.className == "#32770" && w.hwnd != notThis && w.text == "Trombela Setup") return w;
    return std::nullopt;
}

DemoWalk WalkDemo(SetupRun& run, const std::string& shots, bool launch) {
    DemoWalk walk;
    HWND last = nullptr;
    // The 20-step limit ends the walk even if Finish never appears.
    for (int step = 0; step < 20 && !walk.finished; ++step) {
        std::optional<ui::WindowInfo> page;
        // Waits up to 15 seconds for a page other than the one just left.
        if (!ui::WaitUntil([&] { return (page = VisiblePage(run.Process().Id(), last)).has_value(); },
                           milliseconds(15000))) {
            walk.failure = "no new page after page " + std::to_string(walk.pages);
            return walk;
        }
        ++walk.pages;
        last = page->hwnd;
        // A predicate that is never true makes this a plain 500-millisecond pause.
        ui::WaitUntil([] { return false; }, milliseconds(500));  // let it paint
        char name[32];
        // Names run page01.bmp, page02.bmp and so on, numbered by pages seen.
        std::snprintf(name, sizeof name, "page%02d.bmp", walk.pages);
        // The progress page ends itself once the run is over; it may be gone already.
        if (IsWindowVisible(page->hwnd)) ui::SaveWindowImage(page->hwnd, shots + name);
        if (auto typical = ui::FindChildByText(page->hwnd, "Typical")) ui::ClickButton(typical->hwnd);
        // The licence page keeps Next disabled until the licence is accepted.
        if (auto accept = ui::FindChildByText(page->hwnd, "I accept the terms in the license agreement"))
            ui::ClickButton(accept->hwnd);
        auto forward = ForwardButton(page->hwnd);
        // A page without a forward button, such as the progress page, is waited out rather than
        // pressed. Once it hides, the loop looks for the next page.
        if (!forward) {
            if (!ui::WaitUntil([&] { return !IsWindowVisible(page->hwnd); }, milliseconds(30000))) {
                walk.failure = "page " + std::to_string(walk.pages) + " has no way forward and stays";
                return walk;
            }
            continue;
        }
        // Set before the click, so the loop ends once Finish is pressed.
        walk.finished = forward->text == "&Finish";
        if (walk.finished) {
            auto box = ui::FindChild(page->hwnd, [](const ui::WindowInfo& w) {
                return w.className == "Button" && w.visible && w.text == "Launch the program";
            });
            walk.launchOffered = box.has_value();
            // Clicking toggles the box, so it is clicked only when it is checked and no launch is
            // wanted.
            if (box && !launch && SendMessageA(box->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                ui::ClickButton(box->hwnd);
        }
        ui::ClickButton(forward->hwnd);
    }
    return walk;
}

}  // namespace qx::e2e
