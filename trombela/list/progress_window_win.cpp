/*
 * Shows a small owned popup with "Koperta n z total", a progress bar and a cancel button while a
 * list prints, and lets the print loop ask between envelopes whether to go on. The constructor
 * registers the window class once, builds the window centred over the owner, disables the owner
 * and shows envelope 1. The caller then calls Next for each envelope, which pumps pending messages
 * and redraws. Proc routes messages to Handle through the object pointer kept in the window's user
 * data, and Handle only sets cancelled_, never closing the window. The destructor enables the
 * owner, destroys the window and re-posts any quit request that Next took off the queue.
 */
#include "trombela/list/progress_window_win.h"

#include "trombela/control_ids.h"
#include "trombela/controls_win.h"
#include "trombela/cp1250.h"
#include "trombela/dpi_scale.h"
#include "trombela/polish_texts.h"

#include <commctrl.h>

#include <string>

namespace trombela {
namespace {

// Client-area size in design pixels; S scales it, and every child position below, by dpi_.
constexpr int kWidth = 360, kHeight = 124;
// The bar counts in steps of this many; a job of any length fits its range.
constexpr int kBarSteps = 1000;

// The screen's vertical DPI, or kDesignDpi if the device reports none, so scaling never works from
// zero.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

// The control ID travels in the menu parameter, as child windows require; a null font leaves the
// control's own font.
HWND Child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h,
           int id, HFONT font) {
    HWND c = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (c && font) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

}  // namespace

int Tpostep_f::S(int value) const { return ScaleForDpi(value, dpi_); }

Tpostep_f::Tpostep_f(HWND owner, std::size_t total) : owner_(owner), total_(total), dpi_(ScreenDpi()) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Registers the class only the first time; later windows reuse the registered class.
    if (!GetClassInfoExW(instance, ids::kProgressClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = FormBrush();
        wc.lpszClassName = ids::kProgressClass;
        RegisterClassExW(&wc);
    }
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
    RECT frame{0, 0, S(kWidth), S(kHeight)};
    // Grows the client rectangle to the outer size for this style, so the client area itself is
    // the scaled 360 by 124.
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    RECT around{};
    GetWindowRect(owner ? owner : GetDesktopWindow(), &around);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int x = around.left + ((around.right - around.left) - w) / 2;
    const int y = around.top + ((around.bottom - around.top) - h) / 2;
    // Passing this as the creation parameter lets Proc attach the object at WM_NCCREATE, before
    // CreateWindowExW returns.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, ids::kProgressClass, Cp1250ToWide(texts::kProgressTitle).c_str(),
                            style, x, y, w, h, owner, nullptr, instance, this);
    if (!hwnd_) return;  // the job goes on without showing its progress
    // An 8-point font: at 96 DPI MulDiv(8, 96, 72) rounds 10.67 to 11, and the minus sign asks for
    // character height rather than cell height.
    font_.reset(CreateFontW(-MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                            L"Tahoma"));
    text_ = Child(hwnd_, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, S(16), S(14), S(328), S(18), ids::kPostepText,
                  font_.get());
    bar_ = Child(hwnd_, PROGRESS_CLASSW, L"", 0, S(16), S(38), S(328), S(18), ids::kPostepBar, nullptr);
    SendMessageW(bar_, PBM_SETRANGE32, 0, kBarSteps);
    cancel_ = Child(hwnd_, L"BUTTON", Cp1250ToWide(texts::kAnuluj), WS_TABSTOP | BS_DEFPUSHBUTTON, S(132), S(74),
                    S(96), S(30), ids::kPostepCancel, font_.get());
    // The owner is disabled only once the window exists.
    if (owner_) EnableWindow(owner_, FALSE);
    Show(1);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    SetFocus(cancel_);
}

Tpostep_f::~Tpostep_f() {
    // The owner is enabled before the window goes, so it becomes active again.
    if (owner_) EnableWindow(owner_, TRUE);
    if (hwnd_) {
        // Detaching the object first sends the messages of the destruction to DefWindowProcW
        // instead of to this object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (owner_) SetActiveWindow(owner_);
    // A WM_QUIT that Next took off the queue is posted again only now, after the window is gone
    // and the owner restored.
    if (quit_) PostQuitMessage(int(quit_code_));
}

void Tpostep_f::Show(std::size_t number) {
    if (!hwnd_) return;
    const std::wstring text = Cp1250ToWide(texts::kProgressEnvelope) + std::to_wstring(number) +
                              Cp1250ToWide(texts::kProgressOf) + std::to_wstring(total_);
    SetWindowTextW(text_, text.c_str());
    // The bar shows the envelopes finished before this one: number 3 of 10 gives done 2 and
    // position 2 * 1000 / 10 = 200, a fifth of the range; a total of 0 keeps it at 0 rather than
    // dividing by zero.
    const std::size_t done = number > 0 ? number - 1 : 0;
    SendMessageW(bar_, PBM_SETPOS, total_ ? WPARAM(done * kBarSteps / total_) : 0, 0);
    // Paints at once, since the caller is busy printing and the queue is pumped only in the next
    // call.
    UpdateWindow(hwnd_);
}

bool Tpostep_f::Next(std::size_t number) {
    // What the user did while the last envelope was printed: the click on
    // "Anuluj" among it. Other windows of the program are disabled, so only
    // painting and the clock reach them.
    MSG msg;
    // Stops at an empty queue; once a quit has been seen, later calls pump nothing.
    while (!quit_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Passed on once the job has ended.
            quit_ = true;
            quit_code_ = msg.wParam;
            cancelled_ = true;
            break;
        }
        // IsDialogMessageW turns Escape into IDCANCEL and Enter into the default button, both of
        // which Handle treats as cancel.
        if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // A cancelled job leaves the last shown envelope on screen.
    if (!cancelled_) Show(number);
    return !cancelled_;
}

LRESULT CALLBACK Tpostep_f::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The object pointer arrives with WM_NCCREATE; messages before it, and after the destructor
    // clears the user data, go to DefWindowProcW. hwnd_ is set there so Handle has it during
    // creation.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Tpostep_f*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
    return self->Handle(msg, wp, lp);
}

LRESULT Tpostep_f::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wp) == ids::kPostepCancel || LOWORD(wp) == IDCANCEL) {
            cancelled_ = true;
            // Disabling the button shows the request was taken; the job stops only when the caller
            // sees Next return false.
            if (cancel_) EnableWindow(cancel_, FALSE);
        }
        return 0;
    case WM_CLOSE:
        // Not passed on, since DefWindowProcW would destroy the window.
        cancelled_ = true;
        return 0;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        // Static text is painted on the form's colour and brush instead of the system default.
        SetBkColor(dc, kFormColour);
        return reinterpret_cast<LRESULT>(FormBrush());
    }
    case WM_NCDESTROY: {
        // If the window is destroyed by anything else, hwnd_ becomes null, so Show, Next and the
        // destructor skip it.
        HWND gone = hwnd_;
        hwnd_ = nullptr;
        return DefWindowProcW(gone, msg, wp, lp);
    }
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace trombela
