/*
 * Shows the maintenance program's dialogs and message boxes with texts from a language file.
 * ShowSummary and AskMaintenance pack their inputs into a struct on their own stack and pass its
 * address through DialogBoxParamW. The dialog procedure reads it only in WM_INITDIALOG, while the
 * modal call is still running. Every string is converted from the language file's code page to
 * wide text before it reaches a window, and AskMaintenance turns the dialog's result back into a
 * MaintenanceChoice.
 */
#include "qxexec/dialogs_win.h"

#include <windows.h>

#include "qxexec/resources/qxexec_resource.h"
#include "setup/base/wide_text.h"

namespace qx {

namespace {

struct SummaryArgs {
    const UndoOutcome* outcome;
    const MaintenanceTexts* texts;
};

struct MaintainArgs {
    const MaintenanceOffer* offer;
    const MaintenanceTexts* texts;
};

// The dialogs are Unicode windows: a language file's letters are shown
// converted from its code page, whatever the system's.
void SetText(HWND dialog, int id, const std::string& text, const MaintenanceTexts& texts) {
    // An id of zero sets the dialog's own caption instead of a control's text.
    SetWindowTextInCodePage(id ? GetDlgItem(dialog, id) : dialog, text, texts.CodePage());
}

void SetIcon(HWND dialog) {
    // The one resource icon is set as both the big and the small window icon.
    HICON icon = LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_QXEXEC));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Moves a control up by dy dialog pixels.
void MoveUp(HWND dialog, int id, int dy) {
    HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetWindowRect(control, &r);
    // GetWindowRect gives screen coordinates. Mapping both corners into the dialog's client area
    // gives the position SetWindowPos expects for a child control.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(control, nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK SummaryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* args = reinterpret_cast<const SummaryArgs*>(lParam);
        SetIcon(dialog);
        const MaintenanceTexts& t = *args->texts;
        SetText(dialog, 0, t.Get(TextId::Caption), t);
        SetText(dialog, IDC_HEADLINE, SummaryHeadline(*args->outcome, t), t);
        SetText(dialog, IDOK, t.Get(TextId::OkButton), t);
        const std::string list = SummaryList(*args->outcome, *args->texts);
        if (list.empty()) {
            // Nothing to list: a short box with the headline and OK.
            HWND edit = GetDlgItem(dialog, IDC_LIST);
            RECT r;
            GetWindowRect(edit, &r);
            // The hidden list's height is the space saved. OK moves up by it and the dialog
            // shrinks by it, so the margin below OK stays as it was.
            const int dy = r.bottom - r.top;
            ShowWindow(edit, SW_HIDE);
            MoveUp(dialog, IDOK, dy);
            GetWindowRect(dialog, &r);
            SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - dy, SWP_NOMOVE | SWP_NOZORDER);
        } else {
            SetText(dialog, IDC_LIST, list, t);
        }
        SetFocus(GetDlgItem(dialog, IDOK));
        // Returns FALSE because focus was set by hand; TRUE would let the system move focus to its
        // own choice of control.
        return FALSE;
    }
    case WM_COMMAND:
        // Escape and the close box send IDCANCEL, so they also close the summary.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK MaintainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* args = reinterpret_cast<const MaintainArgs*>(lParam);
        const MaintenanceTexts& t = *args->texts;
        // The texts get an InstallSource placeholder. The modify text is ModifyText when the setup
        // can run, otherwise ModifyUnproven or ModifyGone as setupUnproven says.
        const Placeholders source = {{"InstallSource", args->offer->installSource}};
        SetIcon(dialog);
        SetText(dialog, 0, t.Get(TextId::Caption), t);
        SetText(dialog, IDC_CHOOSE, t.Get(TextId::Choose), t);
        SetText(dialog, IDC_MODIFY, t.Get(TextId::ModifyButton), t);
        SetText(dialog, IDC_MODIFY_TEXT,
                t.Get(args->offer->canModify       ? TextId::ModifyText
                      : args->offer->setupUnproven ? TextId::ModifyUnproven
                                                    : TextId::ModifyGone,
                      source),
                t);
        SetText(dialog, IDC_REMOVE, t.Get(TextId::RemoveButton), t);
        SetText(dialog, IDC_REMOVE_TEXT, t.Get(TextId::RemoveText), t);
        SetText(dialog, IDCANCEL, t.Get(TextId::CancelButton), t);
        // Modify stays visible but greyed when the setup cannot run, whereas Remove and its text
        // are hidden entirely when removal is not allowed.
        EnableWindow(GetDlgItem(dialog, IDC_MODIFY), args->offer->canModify);
        if (!args->offer->canRemove) {
            ShowWindow(GetDlgItem(dialog, IDC_REMOVE), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, IDC_REMOVE_TEXT), SW_HIDE);
        }
        // Focus goes to Cancel when Modify is disabled, because a disabled control cannot take it.
        SetFocus(GetDlgItem(dialog, args->offer->canModify ? IDC_MODIFY : IDCANCEL));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MODIFY:
            EndDialog(dialog, static_cast<INT_PTR>(MaintenanceChoice::Modify));
            return TRUE;
        case IDC_REMOVE:
            EndDialog(dialog, static_cast<INT_PTR>(MaintenanceChoice::Remove));
            return TRUE;
        // Escape and the close box arrive here as IDCANCEL and end as Cancel.
        case IDCANCEL:
            EndDialog(dialog, static_cast<INT_PTR>(MaintenanceChoice::Cancel));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

void ShowSummary(const UndoOutcome& outcome, const MaintenanceTexts& texts) {
    SummaryArgs args{&outcome, &texts};
    // With no owner window the dialog stands alone, and the call returns only after EndDialog runs
    // in SummaryProc.
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SUMMARY), nullptr, SummaryProc,
                    reinterpret_cast<LPARAM>(&args));
}

MaintenanceChoice AskMaintenance(const MaintenanceOffer& offer, const MaintenanceTexts& texts) {
    MaintainArgs args{&offer, &texts};
    const INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAINTAIN), nullptr, MaintainProc,
                                      reinterpret_cast<LPARAM>(&args));
    // Any other result, including -1 when the dialog could not be created, counts as Cancel.
    if (r == static_cast<INT_PTR>(MaintenanceChoice::Modify)) return MaintenanceChoice::Modify;
    if (r == static_cast<INT_PTR>(MaintenanceChoice::Remove)) return MaintenanceChoice::Remove;
    return MaintenanceChoice::Cancel;
}

void ShowMessage(const std::string& text, const MaintenanceTexts& texts, unsigned int icon) {
    // icon is OR'd into the style, so callers pass an MB_ICON value. The caption is the language
    // file's caption text.
    MessageBoxW(nullptr, WideFromCodePage(text, texts.CodePage()).c_str(),
                WideFromCodePage(texts.Get(TextId::Caption), texts.CodePage()).c_str(), MB_OK | MB_SETFOREGROUND | icon);
}

bool AskYesNo(const std::string& text, const MaintenanceTexts& texts) {
    // MB_DEFBUTTON2 makes No the default, so pressing Enter declines. Only an explicit Yes returns
    // true.
    return MessageBoxW(nullptr, WideFromCodePage(text, texts.CodePage()).c_str(),
                       WideFromCodePage(texts.Get(TextId::Caption), texts.CodePage()).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

}  // namespace qx
