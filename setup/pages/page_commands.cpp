// What a click, Enter, Escape or the close box does on a page: the control's
// own click action, the behaviours bound to id names, or a report to the
// controller, which moves the wizard on.
#include "setup/controller/process_launch.h"
#include "setup/dialogs/cancel_setup.h"
#include "setup/pages/click_action.h"
#include "setup/pages/layout_limits.h"
#include "setup/pages/page_window.h"

#include <shellapi.h>

namespace qx::pages {

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT_PTR kFinishTimer = kFinishTimerId;

}  // namespace

void CImageWindow::OnControlClicked(int windowId) {
    const int position = ListPositionOf(windowId);
    if (position < 0) return;
    // A copy: the controller may replace this page while the report runs.
    const ControlRecord record = controls_[static_cast<std::size_t>(position)];

    if (record.idName == "IDCANCEL") {
        RunCancelPath();
        return;
    }
    if (record.type == ControlType::CheckBox) {
        HWND box = ControlHandle(windowId);
        const bool set = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SendMessageA(box, BM_SETCHECK, set ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    switch (ParseClickAction(record.clickAction)) {
    case ClickAction::CloseWindow:
        RunCancelPath();
        return;
    case ClickAction::MinimizeWindow:
        ShowWindow(hwnd_, SW_MINIMIZE);
        return;
    case ClickAction::RunApp:
        RunApp(record.actionArgument);
        return;
    case ClickAction::RunAppAndClose:
        RunApp(record.actionArgument);
        RunCancelPath();
        return;
    case ClickAction::None:
        break;
    }
    if (RunIdNameBehaviour(record)) return;

    if (record.idName == "IDC_FINISH") {
        ReportFinish(windowId, position, record.actionNumber);
        return;
    }
    Report(windowId, position, record.actionNumber, record.idName);
    if (record.idName == "IDC_SETLANGUAGE") ChooseLanguage();
}

// Every report to the controller goes through here. The page waits for the
// answer disabled, so a click during a nested loop of the controller (a
// page-entry message, say) cannot report twice. The controller hides and
// retires a page it replaces; a page whose report changed nothing is usable
// again afterwards (the controller ignores Next once the run is closing, for
// instance, and the page must not vanish then).
void CImageWindow::Report(int windowId, int listPosition, int code, const std::string& idName) {
    HWND focus = GetFocus();
    reported_ = true;
    if (hwnd_) EnableWindow(hwnd_, FALSE);
    const std::string layout = layoutName_;  // a copy: the controller may retire this page
    host_.OnPageCommand(windowId, listPosition, code, idName, this, layout);
    if (retired_) return;
    reported_ = false;
    if (!hwnd_) return;
    EnableWindow(hwnd_, TRUE);
    if (focus && IsChild(hwnd_, focus)) SetFocus(focus);
}

// Finish hides the page and reports; the finish actions that follow always
// end the program, so the page never comes back.
void CImageWindow::ReportFinish(int windowId, int listPosition, int actionNumber) {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    Report(windowId, listPosition, actionNumber, "IDC_FINISH");
}

// The behaviours bound to well-known id names; true when one consumed the click.
bool CImageWindow::RunIdNameBehaviour(const ControlRecord& record) {
    const std::string& id = record.idName;
    if (id == "IDC_BROWSE") return host_.RunPageBehaviour(*this, id);
    if (id == "IDC_ACCEPTLICENSE" || id == "IDC_NOTACCEPTLICENSE") {
        SetLicenceAccepted(id == "IDC_ACCEPTLICENSE");
        return true;
    }
    if (id == "IDC_ANYONE" || id == "IDC_ONLYFORME") {
        SetInstallFor(id == "IDC_ANYONE" ? 0 : 1);
        return true;
    }
    CommitCustomerPage();
    if (id == "IDC_TYPICAL" || id == "IDC_MINIMAL" || id == "IDC_CUSTOM") {
        ApplySetupType(id == "IDC_TYPICAL" ? 0 : id == "IDC_MINIMAL" ? 1 : 2);
        return true;
    }
    if (id == "IDC_LAUNCHFILE" || id == "IDC_LAUNCHREADME") {
        const int state = host_.ToggleLaunchOption(id == "IDC_LAUNCHFILE" ? 0 : 1);
        HWND h = ControlHandle(record.windowId);
        SendMessageA(h, BM_SETCHECK, state == 255 ? BST_CHECKED : BST_UNCHECKED, 0);
        return true;
    }
    return false;
}

void CImageWindow::RunApp(const std::string& argument) {
    // A program that cannot be started gives no message; only a full path or
    // a web address is opened.
    ShellOpen(host_.ExpandTokens(argument), std::string(), SW_SHOWNORMAL);
}

void CImageWindow::RunCancelPath() {
    CCancelSetup question;
    question.m_Mode = kCancelQuestion;
    if (question.DoModal(hwnd_) != IDOK) return;
    host_.SetCancelRequested();
    if (HWND cancel = ControlHandle(FindControlByIdName("IDCANCEL"))) EnableWindow(cancel, FALSE);
    host_.SetRunFinished();
    Report(0, 0, 0, "IDC_NEXT");
    host_.TerminateNow();
}

// The controller retires the language page when it takes the choice.
void CImageWindow::ChooseLanguage() {
    HWND list = ControlHandle(FindControlByIdName("IDC_LANGUAGE"));
    char name[256] = "";
    if (list) GetWindowTextA(list, name, sizeof name);
    host_.ChooseLanguage(name);
}

void CImageWindow::OnCancelRequest() { RunCancelPath(); }

void CImageWindow::RequestCancel() {
    if (!reported_) OnCancelRequest();
}

void CImageWindow::OnTimer(UINT_PTR id) {
    if (id == kProgressTimer) {
        KillTimer(hwnd_, kProgressTimer);
        // The controller shows the page that follows the run and retires
        // this one.
        host_.StartInstallation();
    } else if (id == kFinishTimer) {
        // Enter on a page with a finish button finishes, as the button
        // does; a Next report would be ignored once a run was cut short and
        // leave setup without a window.
        KillTimer(hwnd_, kFinishTimer);
        ReportFinish(0, 0, 0);
    }
}

}  // namespace qx::pages
