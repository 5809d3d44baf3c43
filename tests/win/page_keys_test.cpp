// The wizard pages by keyboard alone, with real key events through the
// system's input queue (SendInput), on the demo's own page layouts: where
// the focus starts, the Tab order, Enter, Escape, the radio buttons and the
// feature tree.
#include "setup/pages/page_window.h"

#include "setup/pages/feature_lookup.h"
#include "support/page_test_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qx::pages::CImageWindow;
using pagetest::PageTestHost;

// Joins the demo's theme folder with a trailing backslash, so that Open can hand it to
// CImageWindow::Create as the folder that a layout name such as "customer.lcd" is read from.
std::string Theme() { return pagetest::SourcePath("demo/package/theme") + "\\"; }

// The program's message loop: the page sees its keys before the dialog
// manager, as CMainFrame::TranslatePageMessage does.
void Pump(CImageWindow& page, int milliseconds) {
    // The deadline wraps with the 32-bit tick count. The loop compares the signed difference, so a
    // wrap during the wait still ends on time: with end = 50 after a wrap and now = 4294967290,
    // the difference is 56, which is above zero, so pumping goes on.
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    // The do-while makes at least one pass over the queue, even for zero milliseconds.
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message that TranslatePageMessage takes is neither translated nor dispatched, so
            // the page sees keys before the dialog manager. The Handle check skips the page once
            // its window is gone.
            if (page.Handle() && page.TranslatePageMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Sleeping between passes keeps the loop from spinning while it waits for SendInput's
        // events and timer messages to arrive.
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

// Builds one keyboard event for SendInput. It carries both the virtual key and the scan code that
// MapVirtualKeyA maps it to.
INPUT Key(WORD key, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // The arrows' scan codes are the keypad's unless marked extended.
    if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

// One key pressed and released (with Shift held when asked), then the page
// is given time to act on it.
void Press(CImageWindow& page, WORD key, bool shift = false) {
    // The order is Shift down, key down, key up, Shift up, so the key is seen with Shift held. A
    // single SendInput call queues all of them together.
    std::vector<INPUT> events;
    if (shift) events.push_back(Key(VK_SHIFT, false));
    events.push_back(Key(key, false));
    events.push_back(Key(key, true));
    if (shift) events.push_back(Key(VK_SHIFT, true));
    SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
    // 80 ms of pumping lets the page act on the key before the caller reads the focus, the check
    // state or host.commands.
    Pump(page, 80);
}

// Each test gets a fresh PageTestHost. The host records the commands the page sends, the feature
// states and the user's entries that the tests check.
class PageKeysTest : public ::testing::Test {
protected:
    void SetUp() override { host.windowsFolder = pagetest::ScratchFolder("page_keys"); }

    // index and count default to 3 and 10 and are passed unchanged to Create. A null result is
    // returned as is, so every test asserts on it.
    std::unique_ptr<CImageWindow> Open(const std::string& layout, int index = 3, int count = 10) {
        auto page = CImageWindow::Create(host, nullptr, Theme(), layout, index, count, SW_SHOWNORMAL);
        if (page) {
            // Events from SendInput go to the foreground window, so the page is brought forward
            // first. The 200 ms pump then lets it settle its first focus.
            SetForegroundWindow(page->Handle());
            Pump(*page, 200);
        }
        return page;
    }

    // The id name of the control that has the focus ("" when none of the page's).
    static std::string Focused(const CImageWindow& page) {
        // Compares the focused window with each control's window, found through its windowId. The
        // first match's idName is returned, and "" when the focus is elsewhere.
        HWND focus = GetFocus();
        for (int i = 0; i < page.ControlCount(); ++i)
            if (page.ControlHandle(page.Control(i).windowId) == focus) return page.Control(i).idName;
        return "";
    }

    static bool Checked(CImageWindow& page, const char* name) {
        // Only BST_CHECKED counts, so an indeterminate button reads as unchecked.
        return SendMessageA(page.ControlHandle(page.FindControlByIdName(name)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    PageTestHost host;
};

TEST_F(PageKeysTest, TabFollowsThePageTopToBottomAndStartsOnTheFirstBox) {
    auto page = Open("customer.lcd");
    ASSERT_TRUE(page);
    // The layout lists the buttons first; the page is read from the top.
    EXPECT_EQ(Focused(*page), "IDC_USERNAME");
    // Six Tabs from IDC_USERNAME cover the five other stops and wrap back to the first box. This
    // shows that the order runs top to bottom and cycles.
    const std::vector<std::string> expected = {"IDC_ORGANIZATION", "IDC_ANYONE", "IDC_BACK",
                                               "IDC_NEXT",         "IDCANCEL",   "IDC_USERNAME"};
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Press(*page, VK_TAB);
        visited.push_back(Focused(*page));
    }
    EXPECT_EQ(visited, expected);
    Press(*page, VK_TAB, true);
    EXPECT_EQ(Focused(*page), "IDCANCEL") << "Shift+Tab goes back";
    // Moving around by Tab and Shift+Tab must never reach the host as a command.
    EXPECT_TRUE(host.commands.empty());
}

TEST_F(PageKeysTest, LettersTypedAfterTabGoIntoTheNextBoxNotAShortcut) {
    auto page = Open("customer.lcd");
    ASSERT_TRUE(page);
    // Shift is not held, so the letters arrive lowercase. 'A' lands in the user name box, and 'N'
    // and 'B' land in the organisation box after Tab, rather than acting as Next's access key.
    for (WORD key : {WORD('A'), WORD(VK_TAB), WORD('N'), WORD('B')}) Press(*page, key);
    auto text = [&](const char* name) {
        char buffer[64] = {};
        GetWindowTextA(page->ControlHandle(page->FindControlByIdName(name)), buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text("IDC_USERNAME"), "a");
    EXPECT_EQ(text("IDC_ORGANIZATION"), "nb");
    EXPECT_TRUE(host.commands.empty()) << "N must not press Next";
}

TEST_F(PageKeysTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    {
        auto page = Open("customer.lcd");
        ASSERT_TRUE(page);
        // 'Z' goes into the focused user name box. The host's userName of "z" after Enter shows
        // that the page stored its input before it sent IDC_NEXT.
        Press(*page, 'Z');
        Press(*page, VK_RETURN);
        EXPECT_EQ(host.commands, std::vector<std::string>{"IDC_NEXT"});
        EXPECT_EQ(host.userName, "z") << "the customer page commits before it moves on";
    }
    // Cleared so that the second page's check sees only its own command.
    host.commands.clear();
    {
        auto page = Open("welcome.lcd", 1);
        ASSERT_TRUE(page);
        EXPECT_EQ(Focused(*page), "IDC_NEXT") << "a page without input starts on its default button";
        Press(*page, VK_TAB, true);  // onto Back
        EXPECT_EQ(Focused(*page), "IDC_BACK");
        Press(*page, VK_RETURN);
        EXPECT_EQ(host.commands, std::vector<std::string>{"IDC_BACK"});
    }
}

TEST_F(PageKeysTest, LicenceIsAcceptedByArrowKeysAndTheChoiceStaysOnReturn) {
    {
        auto page = Open("license.lcd", 1);
        ASSERT_TRUE(page);
        EXPECT_EQ(Focused(*page), "IDC_NOTACCEPTLICENSE");
        // The page opens with the decline button focused and Next disabled, so Enter must send
        // nothing.
        Press(*page, VK_RETURN);
        EXPECT_TRUE(host.commands.empty()) << "Next is disabled until the licence is accepted";
        // Up moves within the radio group and checks the button it lands on, which should also
        // enable Next.
        Press(*page, VK_UP);
        EXPECT_EQ(Focused(*page), "IDC_ACCEPTLICENSE");
        EXPECT_TRUE(Checked(*page, "IDC_ACCEPTLICENSE"));
        EXPECT_FALSE(Checked(*page, "IDC_NOTACCEPTLICENSE"));
        // Shift+Tab from the radio group reaches the licence text, which takes
        // the arrow keys itself.
        Press(*page, VK_TAB, true);
        EXPECT_EQ(Focused(*page), "IDC_LICENSE");
        // Down stays on the licence text, because the text control keeps the arrow keys, and it
        // does not return to the radio group.
        Press(*page, VK_DOWN);
        EXPECT_EQ(Focused(*page), "IDC_LICENSE");
        // Enter from the licence text still presses the default button, which is now enabled.
        Press(*page, VK_RETURN);
        EXPECT_EQ(host.commands, std::vector<std::string>{"IDC_NEXT"});
    }
    // Back on the licence page: still accepted.
    auto again = Open("license.lcd", 1);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Checked(*again, "IDC_ACCEPTLICENSE"));
    EXPECT_TRUE(IsWindowEnabled(again->ControlHandle(again->FindControlByIdName("IDC_NEXT"))));
    EXPECT_EQ(Focused(*again), "IDC_ACCEPTLICENSE");
}

// g_question holds the dialog found by FindQuestion. g_questionOwner is the page whose own window
// must not be mistaken for it.
HWND g_question = nullptr;
CImageWindow* g_questionOwner = nullptr;

BOOL CALLBACK FindQuestion(HWND hwnd, LPARAM) {
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    // Matches the first visible window of the standard dialog class "#32770" other than the page.
    // Returning FALSE stops EnumThreadWindows at that match.
    if (IsWindowVisible(hwnd) && std::string(cls) == "#32770" && hwnd != g_questionOwner->Handle()) {
        g_question = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Declines the cancel question as soon as it shows.
void CALLBACK AnswerNo(HWND, UINT, UINT_PTR, DWORD) {
    // The timer fires every 100 ms. Once a question has been found, later ticks do nothing, so
    // IDCANCEL is posted only once.
    if (g_question) return;
    EnumThreadWindows(GetCurrentThreadId(), FindQuestion, 0);
    if (g_question) PostMessageA(g_question, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(PageKeysTest, EscapeAsksTheCancelQuestionOnlyWhereCancelIsEnabled) {
    struct Case {
        const char* layout;
        int index, count;
        bool asks;
    } cases[] = {{"welcome.lcd", 0, 10, true}, {"complete.lcd", 9, 10, false}};
    for (const Case& c : cases) {
        auto page = Open(c.layout, c.index, c.count);
        ASSERT_TRUE(page);
        g_question = nullptr;
        g_questionOwner = page.get();
        // A timer with no window calls AnswerNo from whichever message loop dispatches WM_TIMER on
        // this thread. That includes the question's modal loop, which runs while Escape is being
        // handled.
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerNo);
        Press(*page, VK_ESCAPE);
        // Gives the question time to appear and to be declined before the timer is killed.
        Pump(*page, 600);
        KillTimer(nullptr, timer);
        // welcome.lcd opens as the first of ten pages and must ask. complete.lcd, as the last
        // page, has Cancel disabled and must not ask. In both cases nothing is cancelled and the
        // page stays shown.
        EXPECT_EQ(g_question != nullptr, c.asks) << c.layout;
        EXPECT_FALSE(host.cancelRequested) << c.layout;
        EXPECT_TRUE(IsWindowVisible(page->Handle())) << c.layout;
    }
}

// Set by ChooseSkip once it sees a visible window of the menu class "#32768".
bool g_menuSeen = false;
// Chooses the second entry of the feature menu (do not install).
void CALLBACK ChooseSkip(HWND, UINT, UINT_PTR, DWORD) {
    // Remembers the menu window that was already answered, so that later ticks do not send the
    // keys to it again.
    static HWND answered = nullptr;
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu) || menu == answered) return;
    answered = menu;
    g_menuSeen = true;
    // Presses Down twice, then Enter, to choose the second entry as the comment states. The keys
    // go through SendInput while the menu's own loop is running.
    std::vector<INPUT> keys = {Key(VK_DOWN, false), Key(VK_DOWN, true), Key(VK_DOWN, false), Key(VK_DOWN, true),
                               Key(VK_RETURN, false), Key(VK_RETURN, true)};
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

TEST_F(PageKeysTest, FeatureTreeIsReachedAndChosenByKeys) {
    // Two features for the tree; the [SETUPTYPE] section adds a description for each.
    host.script = qx::IniText(
        "[SETUPFEATURES]\nTOTAL=2\n0=Program\n1=Samples\n"
        "[SETUPTYPE]\nTOTAL=2\nFeatureName0=Program\nDescription0=The envelope program\n"
        "FeatureName1=Samples\nDescription1=Sample envelopes\n");
    g_menuSeen = false;
    auto page = Open("customsetup.lcd");
    ASSERT_TRUE(page);
    // The timer has not started yet, so a menu here would mean the page asked while opening.
    EXPECT_FALSE(g_menuSeen) << "opening the page asks nothing";
    EXPECT_EQ(Focused(*page), "IDC_FEATURES");
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, ChooseSkip);
    // Down on the focused tree opens the feature menu. The timer then answers it while the 800 ms
    // pump runs.
    Press(*page, VK_DOWN);
    Pump(*page, 800);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_menuSeen);
    ASSERT_FALSE(host.featureStates.empty());
    // The last state that the host recorded must be the "not selected" choice from the menu.
    EXPECT_EQ(host.featureStates.back().second, qx::pages::kFeatureNotSelected);
}

}  // namespace
