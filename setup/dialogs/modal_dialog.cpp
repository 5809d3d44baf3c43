/*
 * Binds a DialogBase object to a Win32 dialog and routes its messages to virtual handlers.
 * RunModal or CreateModeless passes the object's address as the creation parameter. Proc stores it
 * in DWLP_USER on WM_INITDIALOG, looks it up for every later message and drops it at WM_NCDESTROY.
 * Exceptions thrown by a handler are shown in a message box instead of unwinding through the
 * system.
 */
#include "setup/dialogs/modal_dialog.h"

#include "setup/base/wide_text.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/dialogs/setup_message.h"

#include <exception>

namespace qx {

// Unicode dialogs, so that a language file's caption stays whole in them
// and reads back whole; the narrow texts setup sets are converted from the
// system's code page on the way in.
INT_PTR DialogBase::RunModal(HWND owner, int templateId) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, Proc,
                           reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateModeless(HWND owner, int templateId) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, Proc,
                              reinterpret_cast<LPARAM>(this));
}

void DialogBase::CentreOnScreen() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogBase::SetItemText(int id, const std::string& text) { SetDlgItemTextA(hwnd_, id, text.c_str()); }

void DialogBase::SetItemLanguageText(int id, const std::string& text) {
    SetWindowTextInCodePage(GetDlgItem(hwnd_, id), text, LanguageCodePage());
}

void DialogBase::ShowItem(int id, bool show) { ShowWindow(GetDlgItem(hwnd_, id), show ? SW_SHOW : SW_HIDE); }

INT_PTR CALLBACK DialogBase::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    DialogBase* self;
    // Messages that arrive before WM_INITDIALOG find no stored pointer and get FALSE, the default
    // handling.
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<DialogBase*>(lp);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, DWLP_USER, lp);
    } else {
        self = reinterpret_cast<DialogBase*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    try {
        switch (msg) {
        case WM_INITDIALOG:
            self->OnInitDialog();
            return TRUE;
        case WM_COMMAND:
            // Notification code 0 covers menu and accelerator commands, alongside button clicks.
            if (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == 0) return self->OnCommand(LOWORD(wp)) ? TRUE : FALSE;
            return FALSE;
        case WM_CLOSE:
            // The close box acts as Cancel, like Escape.
            return self->OnCommand(IDCANCEL) ? TRUE : FALSE;
        case WM_DESTROY:
            self->OnDestroy();
            return FALSE;
        case WM_NCDESTROY:
            // Clearing the pointer means any message after destruction finds no object; the object
            // itself is not freed here.
            SetWindowLongPtrA(hwnd, DWLP_USER, 0);
            self->hwnd_ = nullptr;
            return FALSE;
        default: {
            LRESULT result = 0;
            if (!self->OnMessage(msg, wp, lp, result)) return FALSE;
            // A dialog procedure's return only says whether it handled the message, so the answer
            // itself has to go into DWLP_MSGRESULT.
            SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
        }
    } catch (const std::exception& e) {
        // The exception's text is shown over the dialog, and the message is then treated as
        // unhandled.
        SetupMessageBox(hwnd, e.what(), MB_OK | MB_ICONSTOP);
    }
    return FALSE;
}

}  // namespace qx
