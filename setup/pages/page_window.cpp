/*
 * Builds one page as a modeless dialog, from the resource template when the module has one and
 * from a built-in empty template otherwise, and binds the object to its window through
 * GWLP_USERDATA in WM_INITDIALOG. Create makes the window, LoadPage reads the layout, places the
 * window, runs the page-start hook and sets the finish tooltip, the default button and the first
 * focus, and the window is then shown. The program's message loop passes keys through
 * TranslatePageMessage before the dialog manager sees them; DialogProc hands the remaining
 * messages to HandleMessage. HandlerScope keeps busy_ counting the handlers on the stack, and
 * reported_ shuts out commands, keys and timers while a report runs or once the page is retired.
 */
#include "setup/pages/page_window.h"

#include "setup/base/wide_text.h"
#include "setup/pages/layout_limits.h"

#include <commctrl.h>

#include <cstring>

namespace qx::pages {

namespace {

constexpr char kFinishTip[] = "Click here to finish installation.";

// The static local runs its initialiser once per process, before any progress bar or tree view of
// any page is created; a failed registration is ignored.
void InitControlClasses() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

// The page template as it is in the resources, for programs that link the
// page code without the page resources (test benches, tools).
std::vector<WORD> BuiltInTemplate() {
    // The fixed header fills whole WORDs; after it come the menu, the class and the title, then,
    // because of DS_SETFONT, the point size and face name, each string written as zero-terminated
    // WORDs.
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* dlg = reinterpret_cast<DLGTEMPLATE*>(t.data());
    dlg->style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // No items: every control comes from the layout. The sizes below are in dialog units.
    dlg->cdit = 0;
    dlg->cx = 186;
    dlg->cy = 90;
    t.push_back(0);  // no menu
    t.push_back(0);  // standard dialog class
    t.push_back(0);  // empty title
    t.push_back(8);  // font size in points
    // Each char is widened to one WORD, which is right for this plain ASCII face name.
    for (const char* c = "MS Shell Dlg"; *c; ++c) t.push_back(static_cast<WORD>(*c));
    t.push_back(0);
    return t;
}

}  // namespace

CImageWindow::CImageWindow(IPageHost& host, HWND owner) : host_(host), pools_(std::make_unique<ControlPools>()) {
    InitControlClasses();
    HINSTANCE module = GetModuleHandleA(nullptr);
    LPARAM self = reinterpret_cast<LPARAM>(this);
    // Either way `this` travels as the creation parameter to WM_INITDIALOG; when creation fails
    // hwnd_ stays null.
    if (FindResourceA(module, MAKEINTRESOURCEA(kPageTemplate), reinterpret_cast<LPCSTR>(RT_DIALOG))) {
        hwnd_ = CreateDialogParamA(module, MAKEINTRESOURCEA(kPageTemplate), owner, DialogProc, self);
    } else {
        std::vector<WORD> t = BuiltInTemplate();
        hwnd_ = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), owner, DialogProc,
                                           self);
    }
}

CImageWindow::~CImageWindow() { Close(); }

std::unique_ptr<CImageWindow> CImageWindow::Create(IPageHost& host, HWND owner, const std::string& layoutFolder,
                                                   const std::string& layoutName, int pageIndex, int pageCount,
                                                   int showCmd) {
    auto page = std::make_unique<CImageWindow>(host, owner);
    // A page whose window could not be made is never loaded.
    if (!page->Handle()) return nullptr;
    page->LoadPage(layoutFolder, layoutName, pageIndex, pageCount);
    if (showCmd != SW_HIDE) {
        ShowWindow(page->Handle(), showCmd);
        // Drawn whole before anyone hides the page it replaces, so the
        // screen never shows its empty frame.
        RedrawWindow(page->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // An inactive page gets its focus later, from WM_ACTIVATE.
        if (GetActiveWindow() == page->Handle()) page->RestoreFocus();
    }
    return page;
}

void CImageWindow::Retire() {
    retired_ = true;
    // reported_ as well, so HandleMessage drops commands, closes and timers and
    // TranslatePageMessage eats keys from now on.
    reported_ = true;
    if (!hwnd_) return;
    // Timer 2 is kFinishTimerId: a pending Enter on the finish button must not fire on a retired
    // page.
    for (UINT_PTR timer : {1, 2}) KillTimer(hwnd_, timer);
    ShowWindow(hwnd_, SW_HIDE);
    EnableWindow(hwnd_, FALSE);
}

void CImageWindow::Close() {
    if (!hwnd_) return;
    DestroyControls();
    HWND hwnd = hwnd_;
    // hwnd_ is cleared before DestroyWindow, so DialogProc sees self->hwnd_ != hwnd and passes the
    // window's last messages, WM_NCDESTROY included, straight back; a second Close returns at
    // once.
    hwnd_ = nullptr;
    tooltip_ = nullptr;  // owned by the page window, destroyed with it
    DestroyWindow(hwnd);
}

void CImageWindow::LoadPage(const std::string& layoutFolder, const std::string& layoutName, int pageIndex,
                            int pageCount) {
    host_.SetCurrentPage(this);
    KillTimer(hwnd_, 1);
    pageFont_ = host_.PageFont();
    pageIndex_ = pageIndex;
    pageCount_ = pageCount;
    layoutFolder_ = layoutFolder;
    layoutName_ = layoutName;
    // The colour is reset before the layout is read, so a layout that names none does not keep the
    // previous page's.
    SetBackgroundColour("COLOR_BTNFACE");
    // The progress page of a silent run is never seen and nothing is read
    // from its controls: it only carries the run. Building its controls
    // (the process's first, with its pictures and fonts) cost a tenth of a
    // second of every silent run.
    if (!(host_.PagesUnseen() && layoutName == "progress.lcd")) LoadLayout(layoutFolder + layoutName);
    PlaceWindow();
    OnPageStart(layoutName);

    int finish = FindControlByIdName("IDC_FINISH");
    // With a finish button DefaultButton picks IDC_FINISH even where IDC_NEXT exists too.
    hasFinish_ = finish >= 0;
    if (hasFinish_) AttachFinishTooltip(ControlHandle(finish));
    // The dialog manager draws this one as the default whenever the focus
    // is not on another push button.
    const int defaultButton = DefaultButton();
    if (defaultButton >= 0) SendMessageA(hwnd_, DM_SETDEFID, static_cast<WPARAM>(defaultButton), 0);
    // Cleared so that RestoreFocus cannot return to a control of the previous layout;
    // FocusFirstControl chooses from the new one.
    focus_ = nullptr;
    FocusFirstControl();
}

int CImageWindow::FindControlByIdName(const std::string& idName) const {
    // Linear and first match wins, so a duplicated id name only ever finds its first control in
    // list order.
    for (const auto& c : controls_)
        if (c.idName == idName) return c.windowId;
    return -1;
}

int CImageWindow::PoolIndexOf(int windowId) const {
    int position = ListPositionOf(windowId);
    return position < 0 ? -1 : controls_[static_cast<std::size_t>(position)].poolIndex;
}

int CImageWindow::ListPositionOf(int windowId) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].windowId == windowId) return static_cast<int>(i);
    return -1;
}

CControlWindow* CImageWindow::ControlObject(int windowId) {
    int position = ListPositionOf(windowId);
    if (position < 0) return nullptr;
    const ControlRecord& c = controls_[static_cast<std::size_t>(position)];
    // The record's type and pool index select the object within that type's pool.
    return pools_->Object(c.type, c.poolIndex);
}

HWND CImageWindow::ControlHandle(int windowId) const {
    // A -1 from FindControlByIdName, or a page already closed, gives null, so callers can chain
    // lookups and test the handle once.
    return windowId < 0 || !hwnd_ ? nullptr : GetDlgItem(hwnd_, windowId);
}

void CImageWindow::SetProgressPosition(int value) {
    // With no bar chosen (progressBar_ = -1) nothing happens.
    if (HWND bar = ControlHandle(progressBar_)) SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void CImageWindow::SetProgressRange(int upper) {
    if (HWND bar = ControlHandle(progressBar_)) SendMessageA(bar, PBM_SETRANGE32, 0, upper);
}

void CImageWindow::SetProgressText(const std::string& text, int which) {
    // which indexes progressText_; any other value is dropped.
    if (which < 0 || which > 1) return;
    if (HWND label = ControlHandle(progressText_[which])) {
        SendMessageA(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        InvalidateRect(label, nullptr, TRUE);
    }
}

void CImageWindow::SetProgressLanguageText(const char* section, const char* key, const char* english, int which) {
    if (which < 0 || which > 1) return;
    HWND label = ControlHandle(progressText_[which]);
    if (!label) return;
    const std::string text = host_.LanguageFileText(section, key);
    // The language file's text is converted in the language's code page; the English fallback uses
    // code page 0.
    const std::wstring shown = text.empty() ? WideFromCodePage(english, 0) : WideFromCodePage(text, host_.LanguageCodePage());
    SendMessageW(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    InvalidateRect(label, nullptr, TRUE);
}

void CImageWindow::UseProgressControls(const std::string& bar, const std::string& firstText,
                                       const std::string& secondText) {
    // Kept as window identifiers and looked up through ControlHandle on every use, so a missing
    // name stays -1 and its calls do nothing.
    progressBar_ = FindControlByIdName(bar);
    progressText_[0] = FindControlByIdName(firstText);
    progressText_[1] = FindControlByIdName(secondText);
}

namespace {
// Counts the page's handlers on the stack for as long as one runs.
struct HandlerScope {
    // The destructor undoes the count on every return path of the handler.
    explicit HandlerScope(int& depth) : depth_(depth) { ++depth_; }
    ~HandlerScope() { --depth_; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
    int& depth_;
};
}  // namespace

bool CImageWindow::TranslatePageMessage(MSG& msg) {
    // Messages for other windows go back to the caller's own dispatch.
    if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        // Handled here so the dialog manager never turns them into clicks
        // of a button the page did not choose.
        HandlerScope scope(busy_);
        // While reported_ is set the key is consumed and does nothing.
        if (reported_) return true;
        if (msg.wParam == VK_RETURN) OnEnterKey();
        else OnEscapeKey();
        return true;
    }
    if (msg.message == WM_KEYDOWN) {
        HandlerScope scope(busy_);
        if (reported_) return true;
        // False here means the focused control wants the key, which IsDialogMessageA then delivers
        // to it.
        if (HandleNavigationKey(msg)) return true;
    }
    return IsDialogMessageA(hwnd_, &msg) != FALSE;
}

void CImageWindow::CreateTooltip() {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (!tooltip_) return;
    // TTDT_AUTOMATIC sets the initial delay to 100 ms and derives the other delays from it.
    SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(100, 0));
    SendMessageA(tooltip_, TTM_ACTIVATE, TRUE, 0);
}

void CImageWindow::AttachFinishTooltip(HWND finish) {
    if (!tooltip_ || !finish) return;
    TTTOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;  // understood by every common-controls version
    // The tooltip subclasses the button and sees its mouse messages itself, so the page relays
    // none; uId holds the button's window.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(finish);
    info.lpszText = const_cast<char*>(kFinishTip);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

INT_PTR CALLBACK CImageWindow::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // Messages sent before WM_INITDIALOG, such as WM_SETFONT for DS_SETFONT, find no user data
        // and fall to the default handling below.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lp);
        auto* self = reinterpret_cast<CImageWindow*>(lp);
        self->hwnd_ = hwnd;
        self->CreateTooltip();
        return TRUE;
    }
    auto* self = reinterpret_cast<CImageWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // After Close has cleared hwnd_, the dying window's messages no longer reach the object.
    if (!self || self->hwnd_ != hwnd) return FALSE;
    if (msg == WM_NCDESTROY) {
        // Destroyed from outside (with its owner, say): forget the window.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->tooltip_ = nullptr;
        return FALSE;
    }
    // Every message handled here counts as a handler for InHandler.
    HandlerScope scope(self->busy_);
    return self->HandleMessage(msg, wp, lp);
}

INT_PTR CImageWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A page waiting for the controller, or one the controller has ended,
    // takes no more commands: a second click must not move the wizard twice.
    if (reported_ && (msg == WM_COMMAND || msg == WM_CLOSE || msg == WM_TIMER)) return TRUE;
    switch (msg) {
        case WM_CTLCOLORDLG:
            return reinterpret_cast<INT_PTR>(backgroundBrush_.get());
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            // Each control chooses its own colours; a null brush returns FALSE so the default
            // colours are used.
            if (CControlWindow* control = CControlWindow::FromHandle(reinterpret_cast<HWND>(lp)))
                if (HBRUSH brush = control->OnColorRequest(reinterpret_cast<HDC>(wp)))
                    return reinterpret_cast<INT_PTR>(brush);
            return FALSE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            LRESULT result = 0;
            if (CControlWindow* control = CControlWindow::FromHandle(header->hwndFrom)) {
                if (control->OnNotify(*header, &result)) {
                    // A dialog procedure returns a notification's result through DWLP_MSGRESULT,
                    // not through its return value.
                    SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, result);
                    return TRUE;
                }
            }
            return FALSE;
        }
        case WM_ERASEBKGND:
            PaintBackground(reinterpret_cast<HDC>(wp));
            // A nonzero result tells the system the background is already erased.
            SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 1);
            return TRUE;
        case kMsgPaintPageBackground:
            PaintBackground(reinterpret_cast<HDC>(wp));
            return TRUE;
        case kMsgDownloadProgress:
            if (lp) DownloadProgress(reinterpret_cast<const char*>(lp));
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wp);
            // lp is 0 when the command comes from the dialog manager or an accelerator rather than
            // a control; only button clicks within the page's control range reach
            // OnControlClicked.
            if (lp == 0 && id == IDOK) OnEnterKey();
            else if (lp == 0 && id == IDCANCEL) OnCancelRequest();
            else if (HIWORD(wp) == BN_CLICKED && id >= kFirstControlId && id <= kLastCommandId) OnControlClicked(id);
            return TRUE;
        }
        case WM_CLOSE:
            OnCancelRequest();
            return TRUE;
        case WM_ACTIVATE:
            // The focus is noted when the page loses activation and restored when it regains it; a
            // retired page no longer restores it.
            if (LOWORD(wp) == WA_INACTIVE) RememberFocus();
            else if (!retired_) RestoreFocus();
            return TRUE;
        case WM_SETFOCUS:
            if (!retired_) RestoreFocus();
            return TRUE;
        case WM_TIMER:
            OnTimer(wp);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace qx::pages
