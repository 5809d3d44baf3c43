/*
 * Shows the envelope preview as a modal window: a frame with a toolbar of buttons and labels above
 * a scrolling page child, both served by one object on the caller's stack. FrameProc and PageProc
 * find that object through the pointer passed at creation and hand messages to Frame and Page.
 * Zoom and scroll offsets live in the object; SetZoom, Scroll and resizing refresh the scroll bars
 * and invalidate the page, which Page paints off screen through PaintPage under the same dot
 * mapping the print uses. Printing runs through the supplied action, and closing is refused while
 * it runs.
 */
#include "trombela/preview_window_win.h"

#include "trombela/control_ids.h"
#include "trombela/controls_win.h"
#include "trombela/cp1250.h"
#include "trombela/dpi_scale.h"
#include "trombela/modal_loop_win.h"
#include "trombela/polish_texts.h"

#include <algorithm>

namespace trombela {
namespace {

constexpr wchar_t kPageClass[] = L"TpodgladPage";
constexpr COLORREF kDeskColour = RGB(160, 160, 160);
constexpr COLORREF kShadowColour = RGB(96, 96, 96);
constexpr int kToolbarHeight = 40;
constexpr int kMargin = 16;  // around the sheet, before scaling

// A class registered once stays registered for the module, so a preview opened again finds it and
// keeps the first registration.
void RegisterOnce(const wchar_t* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A device that reports no vertical resolution falls back to kDesignDpi.
    return dpi > 0 ? dpi : kDesignDpi;
}

template <class T>
T* Self(HWND hwnd, UINT msg, LPARAM lp) {
    // The pointer given to CreateWindowExW arrives with WM_NCCREATE and is kept in the window's
    // user data; messages sent before it find null and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

void Tpodglad_f::ShowModal(HWND owner, Content content, PrintAction print) {
    Tpodglad_f preview(std::move(content), std::move(print));
    // The owner is disabled before the window exists and enabled again if creation fails, so a
    // failed creation does not leave it disabled.
    EnableWindow(owner, FALSE);
    if (!preview.Create(owner)) {
        EnableWindow(owner, TRUE);
        return;
    }
    RunModalLoop(owner, preview.hwnd_);
}

Tpodglad_f::Tpodglad_f(Content content, PrintAction print)
    : content_(std::move(content)), print_(std::move(print)), dpi_(ScreenDpi()) {}

int Tpodglad_f::S(int value) const { return ScaleForDpi(value, dpi_); }

bool Tpodglad_f::Create(HWND owner) {
    owner_ = owner;
    RegisterOnce(ids::kPreviewClass, FrameProc, FormBrush());
    RegisterOnce(kPageClass, PageProc, nullptr);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Four fifths of the work area, centred: a 1920 × 1040 area gives 1536 × 832 at (192, 104)
    // from its corner.
    const int w = (work.right - work.left) * 4 / 5, h = (work.bottom - work.top) * 4 / 5;
    const int x = work.left + ((work.right - work.left) - w) / 2, y = work.top + ((work.bottom - work.top) - h) / 2;
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, ids::kPreviewClass, Cp1250ToWide(texts::kPodgladTitle).c_str(),
                            WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX, x, y, w, h, owner, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    // An 8-point Tahoma; at 96 dpi MulDiv(8, 96, 72) rounds 10.67 to a character height of 11
    // pixels.
    font_.reset(CreateFontW(-MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                            L"Tahoma"));
    struct Button {
        int id;
        const char* text;
    } const buttons[] = {{ids::kPodgladPrint, texts::kDrukujKoperte},
                         {ids::kPodgladZoomIn, texts::kPowieksz},
                         {ids::kPodgladZoomOut, texts::kPomniejsz},
                         {ids::kPodgladClose, texts::kZamknij}};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = CreateWindowExW(0, L"BUTTON", Cp1250ToWide(buttons[i].text).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 1, 1, hwnd_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons[i].id)), instance, nullptr);
    }
    zoom_label_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 1, 1,
                                  hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kPodgladZoom)), instance,
                                  nullptr);
    info_label_ = CreateWindowExW(0, L"STATIC", content_.description.c_str(),
                                  WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 1, 1, hwnd_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kPodgladInfo)), instance, nullptr);
    page_ = CreateWindowExW(WS_EX_CLIENTEDGE, kPageClass, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0,
                            1, 1, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kPodgladPage)), instance,
                            this);
    for (HWND child : {buttons_[0], buttons_[1], buttons_[2], buttons_[3], zoom_label_, info_label_})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // Layout must run first: the fitting zoom is measured against the page child's client area,
    // less the margin on each side.
    Layout();
    RECT area;
    GetClientRect(page_, &area);
    zoom_ = FitZoom(content_.page, dpi_, area.right - 2 * S(kMargin), area.bottom - 2 * S(kMargin));
    SetZoom(zoom_);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    SetFocus(buttons_[0]);
    return true;
}

void Tpodglad_f::Layout() {
    RECT r;
    GetClientRect(hwnd_, &r);
    const int top = S(6), height = S(28);
    MoveWindow(buttons_[0], S(8), top, S(130), height, TRUE);
    MoveWindow(buttons_[1], S(146), top, S(90), height, TRUE);
    MoveWindow(buttons_[2], S(242), top, S(90), height, TRUE);
    MoveWindow(zoom_label_, S(338), S(12), S(56), S(18), TRUE);
    // The close button keeps 98 scaled pixels from the right edge but never goes left of 400, and
    // the info label takes the room between; at 96 dpi and a 1000-pixel client, close_x is 902 and
    // the label is 494 wide.
    const int close_x = std::max(S(400), int(r.right) - S(98));
    MoveWindow(info_label_, S(400), S(12), std::max(0, close_x - S(408)), S(18), TRUE);
    MoveWindow(buttons_[3], close_x, top, S(90), height, TRUE);
    const int toolbar = S(kToolbarHeight);
    MoveWindow(page_, 0, toolbar, r.right, std::max(0, int(r.bottom) - toolbar), TRUE);
    UpdateScrollBars();
}

void Tpodglad_f::SetZoom(int zoom) {
    zoom_ = zoom;
    SetWindowTextW(zoom_label_, (std::to_wstring(zoom_) + L"%").c_str());
    // The zoom buttons are disabled at the ends of the steps.
    EnableWindow(buttons_[1], zoom_ < kZoomSteps.back());
    EnableWindow(buttons_[2], zoom_ > kZoomSteps.front());
    UpdateScrollBars();
    InvalidateRect(page_, nullptr, FALSE);
}

void Tpodglad_f::UpdateScrollBars() {
    // Showing or hiding a bar resizes the page, which comes back here.
    if (!page_ || updating_bars_) return;
    updating_bars_ = true;
    const PixelSize paper = PaperPixels(content_.page, dpi_, zoom_);
    // Setting one bar can change the room the other has; twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        RECT r;
        GetClientRect(page_, &r);
        // The content is the sheet plus the margin on both sides, and the position is clamped so
        // the view never runs past its end: 794 + 32 = 826 wide in a 600-pixel client allows 0 to
        // 226.
        const int want_x = paper.width + 2 * S(kMargin), want_y = paper.height + 2 * S(kMargin);
        scroll_x_ = std::clamp(scroll_x_, 0, std::max(0, want_x - int(r.right)));
        scroll_y_ = std::clamp(scroll_y_, 0, std::max(0, want_y - int(r.bottom)));
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // nMax is the last pixel, so the range holds want_x pixels and nPage a client's worth of
        // them.
        si.nMax = want_x - 1;
        si.nPage = UINT(std::max<LONG>(0, r.right));
        si.nPos = scroll_x_;
        SetScrollInfo(page_, SB_HORZ, &si, TRUE);
        si.nMax = want_y - 1;
        si.nPage = UINT(std::max<LONG>(0, r.bottom));
        si.nPos = scroll_y_;
        SetScrollInfo(page_, SB_VERT, &si, TRUE);
    }
    updating_bars_ = false;
}

void Tpodglad_f::Scroll(int bar, int request, int thumb) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(page_, bar, &si);
    int pos = si.nPos;
    // One line is 40 scaled pixels, whether from an arrow or a wheel notch.
    const int line = S(40);
    switch (request) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= int(si.nPage); break;
    case SB_PAGEDOWN: pos += int(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumb; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    // The largest position that still fills the client is nMax − nPage + 1, so SB_BOTTOM's nMax is
    // pulled back to it.
    pos = std::clamp(pos, 0, std::max(0, si.nMax - int(si.nPage) + 1));
    (bar == SB_HORZ ? scroll_x_ : scroll_y_) = pos;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(page_, bar, &si, TRUE);
    InvalidateRect(page_, nullptr, FALSE);
}

void Tpodglad_f::PaintPage(HDC dc, const RECT& client) {
    unique_hbrush desk(CreateSolidBrush(kDeskColour));
    FillRect(dc, &client, desk.get());
    const PixelSize paper = PaperPixels(content_.page, dpi_, zoom_);
    const int margin = S(kMargin);
    // A sheet smaller than the window sits in its middle; a larger one
    // scrolls.
    const int x = paper.width + 2 * margin <= client.right ? (client.right - paper.width) / 2 : margin - scroll_x_;
    const int y = paper.height + 2 * margin <= client.bottom ? (client.bottom - paper.height) / 2 : margin - scroll_y_;
    RECT sheet{x, y, x + paper.width, y + paper.height};
    RECT shadow = sheet;
    OffsetRect(&shadow, S(3), S(3));
    unique_hbrush shade(CreateSolidBrush(kShadowColour));
    FillRect(dc, &shadow, shade.get());
    FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // From here on the dots are the printer's: what falls outside its
    // printable area is cut off as the printer cuts it.
    const PreviewMapping m = MapPreview(content_.page, dpi_, zoom_, x, y);
    // SaveDC and RestoreDC keep the clip and mapping mode from outliving the drawing.
    const int saved = SaveDC(dc);
    const DevicePoint from = PreviewPixel(m, {0, 0});
    const DevicePoint to = PreviewPixel(m, {content_.page.printable_width, content_.page.printable_height});
    // The clip is the printable area's corners in pixels, cut to the sheet, given in device units
    // before the mapping mode changes.
    IntersectClipRect(dc, std::max(from.x, int(sheet.left)), std::max(from.y, int(sheet.top)),
                      std::min(to.x, int(sheet.right)), std::min(to.y, int(sheet.bottom)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, m.window_x, m.window_y, nullptr);
    SetViewportExtEx(dc, m.viewport_x, m.viewport_y, nullptr);
    SetViewportOrgEx(dc, m.origin_x, m.origin_y, nullptr);
    // The envelope is drawn in printer dots at the printer's resolution, and the mapping turns
    // them into pixels.
    DrawEnvelope(dc, content_.job, content_.page.dpi_x, content_.page.dpi_y);
    RestoreDC(dc, saved);
}

void Tpodglad_f::Close() {
    // The owner is enabled before the window is destroyed, so it can take activation when the
    // preview goes.
    EnableWindow(owner_, TRUE);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK Tpodglad_f::FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = Self<Tpodglad_f>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // hwnd_ is set as early as WM_NCCREATE, so it is valid for the messages that follow during
    // creation.
    if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
    return self->Frame(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Tpodglad_f::PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = Self<Tpodglad_f>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // The page child receives the same object, so both procedures share one state.
    if (msg == WM_NCCREATE) self->page_ = hwnd;
    return self->Page(hwnd, msg, wp, lp);
}

LRESULT Tpodglad_f::Frame(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ids::kPodgladPrint:
            // One job at a time, even when the button is pressed again while
            // the print dialog is up.
            if (!printing_ && print_) {
                printing_ = true;
                print_(hwnd_, content_);
                printing_ = false;
                // The print action may have changed the content for a printer chosen anew; when
                // the window still exists, the description, scroll range and page are refreshed.
                if (hwnd_) {
                    SetWindowTextW(info_label_, content_.description.c_str());
                    UpdateScrollBars();
                    InvalidateRect(page_, nullptr, FALSE);
                }
            }
            return 0;
        case ids::kPodgladZoomIn: SetZoom(ZoomIn(zoom_)); return 0;
        case ids::kPodgladZoomOut: SetZoom(ZoomOut(zoom_)); return 0;
        case ids::kPodgladClose:
        case IDCANCEL:
            // Closing is refused while the action runs, so the window is not destroyed under it.
            if (!printing_) Close();
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        // Wheel messages go to the focused window; the frame passes them on to the page.
        return SendMessageW(page_, msg, wp, lp);
    case WM_SIZE:
        // Layout waits until the page child exists, the last child created, since it moves every
        // child.
        if (page_) Layout();
        return 0;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        // Static labels are painted on the form's colour and brush.
        SetBkColor(dc, kFormColour);
        return reinterpret_cast<LRESULT>(FormBrush());
    }
    case WM_CLOSE:
        if (!printing_) Close();
        return 0;
    case WM_NCDESTROY:
        // Handles are cleared once the frame is gone, so later calls find null and the print
        // handler skips its refresh.
        hwnd_ = nullptr;
        page_ = nullptr;
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Tpodglad_f::Page(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        // The background is not erased: PaintPage fills the whole client, and an erase in between
        // would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(page_, &ps);
        RECT r;
        GetClientRect(page_, &r);
        // Drawn off screen first, so zooming and scrolling do not flicker.
        unique_memory_dc memory(CreateCompatibleDC(dc));
        unique_hbitmap bitmap(CreateCompatibleBitmap(dc, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom)));
        HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
        PaintPage(memory.get(), r);
        BitBlt(dc, 0, 0, r.right, r.bottom, memory.get(), 0, 0, SRCCOPY);
        // The original bitmap goes back into the memory DC before the unique handles release both.
        SelectObject(memory.get(), old);
        EndPaint(page_, &ps);
        return 0;
    }
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wp);
        // With Ctrl each wheel message moves one zoom step, otherwise one line up or down,
        // whatever the size of delta.
        if (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) SetZoom(delta > 0 ? ZoomIn(zoom_) : ZoomOut(zoom_));
        else Scroll(SB_VERT, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    }
    case WM_SIZE:
        UpdateScrollBars();
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(page_);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace trombela
