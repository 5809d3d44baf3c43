/*
 * Window queries and input helpers of the UI driver. Enumerations collect handles through the
 * callbacks below, and Describe turns each handle into a WindowInfo snapshot of class, text, id,
 * screen rectangle and state. The Find and Wait functions filter those snapshots, and
 * WaitForWindow repeats its search through WaitUntil every 50 ms until the deadline. Message boxes
 * are found as top-level "#32770" windows and answered by posting BM_CLICK to one of their
 * buttons. Mouse and key helpers post messages to the window, except TypeKey, which goes through
 * SendInput.
 */
#include "tools/ui_driver/ui_driver.h"

#include <thread>

namespace qx::ui {

namespace {

std::string ClassOf(HWND hwnd) {
    // The buffer starts empty, so a failed call yields an empty class name; longer names are cut
    // to 255 characters.
    char buf[256] = "";
    GetClassNameA(hwnd, buf, sizeof buf);
    return buf;
}

// WM_GETTEXT crosses processes for every window class, unlike GetWindowText
// on controls of another process.
std::string TextOf(HWND hwnd) {
    LRESULT length = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return std::string();
    // The extra character leaves room for the terminator WM_GETTEXT writes. The string is then cut
    // to the count actually copied, which may be shorter if the text changed between the two
    // messages.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    LRESULT got = SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

struct TopLevelSearch {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
};

// Named callbacks: on 32-bit Windows a lambda cannot become a stdcall pointer.
BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lp) {
    auto* c = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // EnumWindows lists top-level windows of every process, so windows are kept by their owning
    // process. Returning TRUE continues the enumeration.
    if (pid == c->pid && (!c->visibleOnly || IsWindowVisible(hwnd))) c->found.push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    // EnumChildWindows also reaches grandchildren, so controls inside nested containers are found
    // as well.
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

}  // namespace

WindowInfo Describe(HWND hwnd) {
    WindowInfo w;
    w.hwnd = hwnd;
    w.className = ClassOf(hwnd);
    w.text = TextOf(hwnd);
    w.id = static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_ID));
    GetWindowRect(hwnd, &w.rect);
    w.enabled = IsWindowEnabled(hwnd) != FALSE;
    w.visible = IsWindowVisible(hwnd) != FALSE;
    return w;
}

std::vector<WindowInfo> TopLevelWindows(DWORD processId, bool visibleOnly) {
    TopLevelSearch ctx{processId, visibleOnly, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&ctx));
    std::vector<WindowInfo> out;
    for (HWND h : ctx.found) out.push_back(Describe(h));
    return out;
}

std::vector<WindowInfo> Children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&found));
    std::vector<WindowInfo> out;
    for (HWND h : found) out.push_back(Describe(h));
    return out;
}

std::optional<WindowInfo> FindChild(HWND parent, const std::function<bool(const WindowInfo&)>& match) {
    for (const auto& w : Children(parent))
        if (match(w)) return w;
    return std::nullopt;
}

std::optional<WindowInfo> FindChildById(HWND parent, int id) {
    return FindChild(parent, [id](const WindowInfo& w) { return w.id == id; });
}

std::optional<WindowInfo> FindChildByText(HWND parent, const std::string& text) {
    return FindChild(parent, [&text](const WindowInfo& w) { return w.text == text; });
}

bool WaitUntil(const std::function<bool()>& condition, milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        // The condition is tried before the deadline is checked, so a zero timeout still tests it
        // once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

std::optional<WindowInfo> WaitForWindow(DWORD processId, const std::function<bool(const WindowInfo&)>& match,
                                        milliseconds timeout) {
    std::optional<WindowInfo> found;
    // The result of WaitUntil is not needed: on timeout found is still empty.
    WaitUntil(
        [&] {
            for (const auto& w : TopLevelWindows(processId))
                if (match(w)) {
                    found = w;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

std::optional<MessageBoxInfo> WaitForMessageBox(DWORD processId, milliseconds timeout) {
    // This takes the first visible dialog-class window of the process, whether or not it is a
    // message box.
    auto box = WaitForWindow(processId, [](const WindowInfo& w) { return w.className == "#32770"; }, timeout);
    if (!box) return std::nullopt;
    MessageBoxInfo info;
    info.hwnd = box->hwnd;
    info.caption = box->text;
    for (const auto& child : Children(box->hwnd)) {
        if (child.className == "Button") info.buttons.push_back(child);
        else if (child.className == "Static" && child.text.size() > info.text.size()) info.text = child.text;
    }
    return info;
}

bool AnswerMessageBox(const MessageBoxInfo& box, const std::string& buttonText, int fallbackId) {
    for (const auto& b : box.buttons) {
        // Texts must match exactly, ampersand included: "&Yes" does not match "Yes". The id is
        // tried only after no text matched.
        if (b.text == buttonText) {
            ClickButton(b.hwnd);
            return true;
        }
    }
    for (const auto& b : box.buttons) {
        if (b.id == fallbackId) {
            ClickButton(b.hwnd);
            return true;
        }
    }
    return false;
}

// PostMessageA returns at once, so the click takes effect only later; callers wait for its result.
void ClickButton(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void ClickAt(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    // These are client coordinates of the centre: a 200 by 100 client area gives (100, 50).
    LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
}

void PressKey(HWND window, UINT virtualKey) {
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1);
    // The lParam of the release is a repeat count of 1 with the previous-state and transition bits
    // set, as a real key release carries.
    PostMessageA(window, WM_KEYUP, virtualKey, 0xC0000001);
}

void TypeKey(HWND window, UINT virtualKey) {
    SetForegroundWindow(window);
    // If the window has not come to the front within 2 seconds, the keys are sent anyway to
    // whatever window is in the foreground.
    WaitUntil([&] { return GetForegroundWindow() == window; }, milliseconds(2000));
    INPUT events[2] = {};
    for (int i = 0; i < 2; ++i) {
        events[i].type = INPUT_KEYBOARD;
        events[i].ki.wVk = static_cast<WORD>(virtualKey);
        events[i].ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
        // The first event presses the key and the second releases it.
        events[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, events, sizeof(INPUT));
}

}  // namespace qx::ui
