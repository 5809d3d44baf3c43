/*
 * Locates the wizard pages of a setup process and drives them. A page is a visible #32770 dialog
 * window with a visible child whose text starts with "page:"; the rest of that text is the page
 * name. WaitForPage polls CurrentPage until the named page shows in a window other than notThis.
 * Press clicks a child found by its text.
 */
#include "wizard_driver.h"

#include "package_fixture.h"

namespace qx::e2e {

std::optional<PageView> CurrentPage(DWORD processId) {
    for (const auto& w : ui::TopLevelWindows(processId)) {
        if (w.className != "#32770") continue;
        for (const auto& c : ui::Children(w.hwnd)) {
            // rfind at position 0 is a prefix test, so "page:welcome" yields the name "welcome".
            // The first matching dialog wins.
            if (c.text.rfind("page:", 0) == 0 && c.visible) return PageView{w.hwnd, c.text.substr(5)};
        }
    }
    return std::nullopt;
}

std::optional<PageView> WaitForPage(DWORD processId, const std::string& name, HWND notThis,
                                    ui::milliseconds timeout) {
    std::optional<PageView> found;
    ui::WaitUntil(
        [&] {
            found = CurrentPage(processId);
            return found && found->name == name && found->hwnd != notThis;
        },
        timeout);
    // WaitUntil may give up while found holds some other page, so the last value is checked again
    // before it is returned.
    if (found && (found->name != name || found->hwnd == notThis)) return std::nullopt;
    return found;
}

bool Press(const PageView& page, const std::string& text) {
    auto control = ui::FindChildByText(page.hwnd, text);
    if (!control) return false;
    ui::ClickButton(control->hwnd);
    return true;
}

HWND WaitForCancelQuestion(DWORD processId, ui::milliseconds timeout) {
    auto w = ui::WaitForWindow(
        processId, [](const ui::WindowInfo& i) { return i.className == "#32770" && i.text == "Morvaine Quendrix"; },
        timeout);
    return w ? w->hwnd : nullptr;
}

// Both helpers return file contents, not paths, read from the tests folder of the build tree.
std::string TouchMarkerProgram() { return ReadFileBytes(WinePath(QX_BINARY_DIR) + "\\tests\\touch_marker.exe"); }

std::string LaunchRecorderProgram() {
    return ReadFileBytes(WinePath(QX_BINARY_DIR) + "\\tests\\launch_recorder.exe");
}

}  // namespace qx::e2e
