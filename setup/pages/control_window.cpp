/*
 * Binds one pooled C++ object to the child window it drives. Create stores the object both in a
 * window property, which FromHandle reads when the page reflects a message, and as subclass data,
 * which SubclassProc reads. Each message of the window reaches OnMessage before the next procedure
 * in the chain. On WM_NCDESTROY both bindings are removed, hwnd_ is cleared, and OnWindowGone runs
 * after the default processing. Free helpers paint the page under a control and convert colours.
 */
#include "setup/pages/control_window.h"

#include <commctrl.h>

namespace qx::pages {

namespace {
constexpr UINT_PTR kSubclassId = 0x5158;  // one subclass per control window
// Finds the object of a child window from the page's message handlers.
constexpr char kObjectProperty[] = "qx.page.control";
}

CControlWindow::~CControlWindow() { Destroy(); }

bool CControlWindow::Create(DWORD exStyle, const char* className, const std::string& text, DWORD style,
                            const Rect& rect, HWND parent, int id) {
    // A pooled object drops its previous window and returns to its fresh state before it is bound
    // again, so nothing from the last page reaches the new window.
    Destroy();
    Reset();
    // Layouts stack controls (a band under texts and buttons); clipping
    // siblings keeps a lower control from painting over the ones above it.
    HWND hwnd = CreateWindowExA(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, rect.left,
                                rect.top, rect.Width(), rect.Height(), parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                nullptr);
    if (!hwnd) return false;
    hwnd_ = hwnd;
    SetPropA(hwnd, kObjectProperty, this);
    // The subclass is installed only after CreateWindowExA returns, so messages sent during
    // creation go to the class procedure alone.
    SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

void CControlWindow::Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);  // WM_NCDESTROY unbinds
    hwnd_ = nullptr;
}

CControlWindow* CControlWindow::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<CControlWindow*>(GetPropA(hwnd, kObjectProperty)) : nullptr;
}

// The next procedure in the subclass chain, for messages an override handles only in part.
LRESULT CControlWindow::Default(UINT msg, WPARAM wp, LPARAM lp) { return DefSubclassProc(hwnd_, msg, wp, lp); }

void CControlWindow::Repaint() const {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK CControlWindow::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                              DWORD_PTR data) {
    auto* self = reinterpret_cast<CControlWindow*>(data);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        RemovePropA(hwnd, kObjectProperty);
        // When the object has meanwhile been bound to another window, that binding and
        // OnWindowGone are left alone; only this window's property and subclass are removed.
        const bool bound = self->hwnd_ == hwnd;
        if (bound) self->hwnd_ = nullptr;
        const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
        // Called after the window's own last processing, so the resources freed here are no longer
        // in use by it.
        if (bound) self->OnWindowGone();
        return result;
    }
    LRESULT result = 0;
    if (self->OnMessage(msg, wp, lp, &result)) return result;
    return DefSubclassProc(hwnd, msg, wp, lp);
}

void PaintPageUnder(HWND control, HDC dc) {
    POINT origin{0, 0};
    // The control's top-left corner in the page's client coordinates.
    MapWindowPoints(control, GetParent(control), &origin, 1);
    POINT old;
    // The negated offset makes the page draw in its own coordinates: a control at (40,100) gets
    // origin (-40,-100), so the page point (40,100) lands at the control's (0,0). The old origin
    // is restored afterwards.
    SetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    SendMessageA(GetParent(control), kMsgPaintPageBackground, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

Rgb ButtonFace() {
    COLORREF c = GetSysColor(COLOR_BTNFACE);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

COLORREF ToColorRef(const Rgb& c) {
    // Each channel is cast to BYTE.
    return RGB(static_cast<BYTE>(c.r), static_cast<BYTE>(c.g), static_cast<BYTE>(c.b));
}

COLORREF ParseColorRef(const std::string& text) { return ToColorRef(ParseColour(text)); }

}  // namespace qx::pages
