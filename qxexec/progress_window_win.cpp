/*
 * Shows a borderless-to-the-user, uncloseable window with a title line, the current item and a bar
 * that the window paints itself. Create registers the class once, sizes and centres the window,
 * and passes the object pointer through creation so that Proc can find it again. Callers then call
 * SetTitle and SetStep. SetStep stores the step numbers and invalidates only the bar, so Paint
 * redraws just that area. Proc ignores WM_CLOSE. On WM_NCDESTROY it clears hwnd_, so the
 * destructor only destroys a window that still exists.
 */
#include "qxexec/progress_window_win.h"

#include "qxexec/resources/qxexec_resource.h"
#include "setup/base/wide_text.h"

namespace qx {

namespace {

// A Unicode window, so a language file's letters show on any system.
constexpr const wchar_t* kClassName = L"QxexecProgress";
constexpr int kWidth = 460, kHeight = 150;

// The flag is set only when RegisterClassW succeeds, so a failed registration is tried again on
// the next Create.
bool RegisterOnce(HINSTANCE instance, WNDPROC proc) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_QXEXEC));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    registered = RegisterClassW(&wc) != 0;
    return registered;
}

}  // namespace

// hwnd_ is null here when the window was never created or when WM_NCDESTROY already ran, so the
// window is never destroyed twice.
ProgressWindow::~ProgressWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool ProgressWindow::Create(const std::string& caption, const std::string& title, unsigned textCodePage) {
    textCodePage_ = textCodePage;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterOnce(instance, Proc)) return false;
    RECT frame = {0, 0, kWidth, kHeight};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER;
    // This grows the rectangle by the caption and border, so the client area stays 460 by 150 and
    // the child controls' fixed coordinates fit.
    AdjustWindowRect(&frame, style, FALSE);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    // The last argument reaches Proc as lpCreateParams at WM_NCCREATE. This is how Proc gets the
    // object for later messages.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, WideFromCodePage(caption, textCodePage).c_str(), style,
                            x, y, w, h, nullptr, nullptr, instance, this);
    if (!hwnd_) return false;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    title_ = CreateWindowExW(0, L"STATIC", WideFromCodePage(title, textCodePage).c_str(),
                             WS_CHILD | WS_VISIBLE | SS_LEFT, 16, 16, kWidth - 32, 20, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PROGRESS_TITLE)), instance, nullptr);
    // SS_PATHELLIPSIS shortens a long path in the middle to fit the 428-pixel width, and
    // SS_NOPREFIX shows an '&' in a path as it is.
    item_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX, 16, 44,
                            kWidth - 32, 20, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PROGRESS_ITEM)),
                            instance, nullptr);
    SendMessageA(title_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(item_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    UpdateWindow(hwnd_);
    return true;
}

void ProgressWindow::SetTitle(const std::string& title) { SetWindowTextInCodePage(title_, title, textCodePage_); }

void ProgressWindow::SetStep(int index, int total, const std::string& item) {
    index_ = index;
    total_ = total;
    // Items are paths, so they are converted from the system's code page (0), not from the
    // language file's.
    SetWindowTextInCodePage(item_, item, 0);
    const RECT bar = BarRect();
    // FALSE skips erasing the background, because Paint fills the whole bar anyway.
    InvalidateRect(hwnd_, &bar, FALSE);
}

RECT ProgressWindow::BarRect() const {
    RECT r = {16, 84, kWidth - 16, 104};
    return r;
}

void ProgressWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT bar = BarRect();
    // BF_ADJUST shrinks bar to the inside of the sunken edge, so the fill below does not paint
    // over the edge.
    DrawEdge(dc, &bar, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    RECT filled = bar;
    const int width = bar.right - bar.left;
    // The step under way counts as begun: the bar fills as steps start.
    const int done = total_ > 0 ? MulDiv(width, index_ + 1, total_) : 0;
    // With bar 16..444 the inner width is 424. Step 0 of 4 fills MulDiv(424, 1, 4) = 106 pixels.
    // The clamp keeps an index at or past total from drawing beyond the bar.
    filled.right = bar.left + (done < width ? done : width);
    FillRect(dc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
    RECT rest = bar;
    rest.left = filled.right;
    FillRect(dc, &rest, GetSysColorBrush(COLOR_WINDOW));
    EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK ProgressWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Messages that arrive before WM_NCCREATE find no pointer stored yet, which is why the
        // handlers below check self for null.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT:
        if (self) {
            self->Paint();
            return 0;
        }
        break;
    case WM_CLOSE:
        return 0;  // the removal is not stopped half way
    case WM_NCDESTROY:
        if (self) self->hwnd_ = nullptr;
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace qx
