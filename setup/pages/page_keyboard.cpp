// The page's keyboard: Tab in the order the controls stand on the page, the
// arrow keys within a radio group, Enter on the default button, Escape where
// Cancel is enabled, and the control that has the focus when a page opens
// or is activated again. The dialog manager would follow the windows'
// creation order (the reverse of the layout's) and step onto labels.
#include "setup/pages/page_window.h"
#include "setup/pages/tab_order.h"

namespace qx::pages {

namespace {

// The control's own state: the page itself may still be hidden while it is
// built, and IsWindowVisible would answer for the page.
bool Shown(HWND h) { return h && (GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE) != 0; }

bool Reachable(HWND h) {
    return Shown(h) && IsWindowEnabled(h) && (GetWindowLongPtrA(h, GWL_STYLE) & WS_TABSTOP);
}

// A radio button's tab-stop style follows its mark (setting the mark of a
// radio button sets or clears WS_TABSTOP), so an unchecked button would
// never be reached; the group rule decides for radio buttons instead.
bool Reachable(HWND h, ControlType type) {
    return type == ControlType::Radio ? Shown(h) && IsWindowEnabled(h) : Reachable(h);
}

bool ArrowKey(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

}  // namespace

std::vector<KeyStop> CImageWindow::KeyStops() const {
    std::vector<KeyStop> stops;
    for (const ControlRecord& r : controls_) {
        HWND h = ControlHandle(r.windowId);
        if (!Reachable(h, r.type)) continue;
        RECT rc;
        GetWindowRect(h, &rc);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rc), 2);
        KeyStop stop;
        stop.id = r.windowId;
        stop.rect = Rect{rc.left, rc.top, rc.right, rc.bottom};
        if (r.type == ControlType::Radio) {
            stop.kind = StopKind::Radio;
            stop.checked = SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        stops.push_back(stop);
    }
    return stops;
}

// Through the dialog manager, so a push button that takes the focus is drawn
// as the default and an edit box has its text selected.
void CImageWindow::MoveFocusTo(int windowId) {
    HWND h = ControlHandle(windowId);
    if (!h) return;
    focus_ = h;
    // A page still hidden takes the focus when it is shown and activated.
    if (IsWindowVisible(hwnd_)) SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
}

int CImageWindow::DefaultButton() const {
    return FindControlByIdName(hasFinish_ || FindControlByIdName("IDC_NEXT") < 0 ? "IDC_FINISH" : "IDC_NEXT");
}

void CImageWindow::FocusFirstControl() {
    const std::vector<KeyStop> stops = KeyStops();
    // The tab sequence from its start; the first control that takes input
    // wins (the checked button of a radio group counts as its group).
    int first = NextTabStop(stops, 0, true);
    for (int id = first, seen = 0; id >= 0 && seen < static_cast<int>(stops.size()); ++seen) {
        const int position = ListPositionOf(id);
        const ControlRecord& r = controls_[static_cast<std::size_t>(position)];
        const bool readOnly = (GetWindowLongPtrA(ControlHandle(id), GWL_STYLE) & ES_READONLY) != 0;
        const bool input = (r.type == ControlType::TextBox && !readOnly) || r.type == ControlType::ComboBox ||
                           r.type == ControlType::Radio || r.type == ControlType::CheckBox ||
                           r.type == ControlType::TreeView;
        if (input) {
            MoveFocusTo(id);
            return;
        }
        id = NextTabStop(stops, id, true);
        if (id == first) break;
    }
    const int button = DefaultButton();
    if (Reachable(ControlHandle(button))) MoveFocusTo(button);
    else if (first >= 0) MoveFocusTo(first);
}

// The page keeps its own focus across activations: the dialog manager's
// restore would pick the first control in creation order.
void CImageWindow::RestoreFocus() {
    // Giving a control the focus activates the page and sets the focus, which
    // come back here; once is enough.
    if (restoringFocus_) return;
    restoringFocus_ = true;
    if (focus_ && IsChild(hwnd_, focus_) && Shown(focus_) && IsWindowEnabled(focus_))
        SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus_), TRUE);
    else FocusFirstControl();
    restoringFocus_ = false;
}

void CImageWindow::RememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) {
        // A child of a control (a combo box's edit) stands for the control.
        while (GetParent(focus) != hwnd_) focus = GetParent(focus);
        focus_ = focus;
    }
}

int CImageWindow::FocusedControl() const {
    HWND focus = GetFocus();
    if (!focus || !IsChild(hwnd_, focus)) return -1;
    while (GetParent(focus) != hwnd_) focus = GetParent(focus);
    return GetDlgCtrlID(focus);
}

bool CImageWindow::HandleNavigationKey(const MSG& msg) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (msg.wParam == VK_TAB && !ctrl) {
        const int next = NextTabStop(KeyStops(), FocusedControl(), GetKeyState(VK_SHIFT) >= 0);
        if (next >= 0) MoveFocusTo(next);
        return true;
    }
    if (!ArrowKey(msg.wParam)) return false;
    const int current = FocusedControl();

    const int position = ListPositionOf(current);
    if (position < 0) return false;
    if (controls_[static_cast<std::size_t>(position)].type == ControlType::Radio) {
        // Moving onto a radio button chooses it, as in any dialog; the
        // page's behaviour for the button sets the marks.
        const bool forward = msg.wParam == VK_DOWN || msg.wParam == VK_RIGHT;
        const int next = NextInRadioGroup(KeyStops(), current, forward);
        if (next >= 0) {
            MoveFocusTo(next);
            SendMessageA(ControlHandle(next), BM_CLICK, 0, 0);
        }
        return true;
    }
    // Controls that use the arrows (boxes, lists, the tree, the texts) get
    // them; elsewhere they would only wander onto labels and pictures.
    const LRESULT code = SendMessageA(ControlHandle(current), WM_GETDLGCODE, msg.wParam, 0);
    return (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) == 0;
}

void CImageWindow::OnEnterKey() {
    // A focused push button is the one Enter presses; otherwise the page's
    // default button. A disabled one does nothing (the licence not accepted).
    int target = FocusedControl();
    const int position = ListPositionOf(target);
    if (position < 0 || controls_[static_cast<std::size_t>(position)].type != ControlType::Button)
        target = DefaultButton();
    HWND button = ControlHandle(target);
    if (!button || !IsWindowEnabled(button) || !Shown(button)) return;
    if (hasFinish_ && target == FindControlByIdName("IDC_FINISH")) {
        SetTimer(hwnd_, kFinishTimerId, 500, nullptr);
        return;
    }
    OnControlClicked(target);
}

void CImageWindow::OnEscapeKey() {
    HWND cancel = ControlHandle(FindControlByIdName("IDCANCEL"));
    if (cancel && IsWindowEnabled(cancel) && Shown(cancel)) OnCancelRequest();
}

}  // namespace qx::pages
