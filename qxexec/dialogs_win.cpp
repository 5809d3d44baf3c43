#include "qxexec/dialogs_win.h"

#include <windows.h>

#include "qxexec/resources/qxexec_resource.h"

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

void SetIcon(HWND dialog) {
    HICON icon = LoadIcon(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDI_QXEXEC));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Moves a control up by dy dialog pixels.
void MoveUp(HWND dialog, int id, int dy) {
    HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(control, nullptr, r.left, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK SummaryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* args = reinterpret_cast<const SummaryArgs*>(lParam);
        SetIcon(dialog);
        SetWindowTextA(dialog, args->texts->Get(TextId::Caption).c_str());
        SetDlgItemTextA(dialog, IDC_HEADLINE, SummaryHeadline(*args->outcome, *args->texts).c_str());
        SetDlgItemTextA(dialog, IDOK, args->texts->Get(TextId::OkButton).c_str());
        const std::string list = SummaryList(*args->outcome, *args->texts);
        if (list.empty()) {
            // Nothing to list: a short box with the headline and OK.
            HWND edit = GetDlgItem(dialog, IDC_LIST);
            RECT r;
            GetWindowRect(edit, &r);
            const int dy = r.bottom - r.top;
            ShowWindow(edit, SW_HIDE);
            MoveUp(dialog, IDOK, dy);
            GetWindowRect(dialog, &r);
            SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - dy, SWP_NOMOVE | SWP_NOZORDER);
        } else {
            SetDlgItemTextA(dialog, IDC_LIST, list.c_str());
        }
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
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
        const Placeholders source = {{"InstallSource", args->offer->installSource}};
        SetIcon(dialog);
        SetWindowTextA(dialog, t.Get(TextId::Caption).c_str());
        SetDlgItemTextA(dialog, IDC_CHOOSE, t.Get(TextId::Choose).c_str());
        SetDlgItemTextA(dialog, IDC_MODIFY, t.Get(TextId::ModifyButton).c_str());
        SetDlgItemTextA(dialog, IDC_MODIFY_TEXT,
                        t.Get(args->offer->canModify       ? TextId::ModifyText
                              : args->offer->setupUnproven ? TextId::ModifyUnproven
                                                            : TextId::ModifyGone,
                              source)
                            .c_str());
        SetDlgItemTextA(dialog, IDC_REMOVE, t.Get(TextId::RemoveButton).c_str());
        SetDlgItemTextA(dialog, IDC_REMOVE_TEXT, t.Get(TextId::RemoveText).c_str());
        SetDlgItemTextA(dialog, IDCANCEL, t.Get(TextId::CancelButton).c_str());
        EnableWindow(GetDlgItem(dialog, IDC_MODIFY), args->offer->canModify);
        if (!args->offer->canRemove) {
            ShowWindow(GetDlgItem(dialog, IDC_REMOVE), SW_HIDE);
            ShowWindow(GetDlgItem(dialog, IDC_REMOVE_TEXT), SW_HIDE);
        }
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
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SUMMARY), nullptr, SummaryProc,
                    reinterpret_cast<LPARAM>(&args));
}

MaintenanceChoice AskMaintenance(const MaintenanceOffer& offer, const MaintenanceTexts& texts) {
    MaintainArgs args{&offer, &texts};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAINTAIN), nullptr, MaintainProc,
                                      reinterpret_cast<LPARAM>(&args));
    if (r == static_cast<INT_PTR>(MaintenanceChoice::Modify)) return MaintenanceChoice::Modify;
    if (r == static_cast<INT_PTR>(MaintenanceChoice::Remove)) return MaintenanceChoice::Remove;
    return MaintenanceChoice::Cancel;
}

void ShowMessage(const std::string& text, const MaintenanceTexts& texts, unsigned int icon) {
    MessageBoxA(nullptr, text.c_str(), texts.Get(TextId::Caption).c_str(), MB_OK | MB_SETFOREGROUND | icon);
}

bool AskYesNo(const std::string& text, const MaintenanceTexts& texts) {
    return MessageBoxA(nullptr, text.c_str(), texts.Get(TextId::Caption).c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

}  // namespace qx
