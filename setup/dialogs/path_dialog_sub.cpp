/*
 * Subclasses the folder browser so that its OK button and the path edit box are handled here
 * rather than by the shell. Pressing OK validates the text in the box and asks before creating a
 * missing folder. It then creates the folder level by level through the FolderSystem adapter and
 * records each new level. Only after that does it mark the owning CPathDialog accepted and close
 * the browser. Each refusal shows a message built from the language texts and puts the focus back
 * on the box.
 */
#include "setup/dialogs/path_dialog_sub.h"

#include "setup/base/folders_made_early.h"
#include "setup/base/wide_text.h"
#include "setup/dialogs/folder_path_rules.h"
#include "setup/dialogs/path_dialog.h"

#include <commctrl.h>

namespace qx {

namespace {

constexpr UINT_PTR kSubclassId = 1;

class SystemFolders : public FolderSystem {
public:
    bool IsFolder(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    bool CreateFolder(const std::string& path) override { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }
    bool RemoveEmptyFolder(const std::string& path) override { return RemoveDirectoryA(path.c_str()) != FALSE; }
};

bool DriveExists(const std::string& path) {
    return GetDriveTypeA(DriveRoot(path).c_str()) != DRIVE_NO_ROOT_DIR;
}

}  // namespace

bool CPathDialogSub::Attach(HWND browser) {
    return SetWindowSubclass(browser, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

LRESULT CALLBACK CPathDialogSub::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<CPathDialogSub*>(data);
    switch (msg) {
    case WM_COMMAND:
        // Returning without DefSubclassProc keeps the browser from acting on its own OK.
        if (LOWORD(wp) == IDOK && (HIWORD(wp) == BN_CLICKED || lp == 0)) {
            self->OnOk(hwnd);
            return 0;
        }
        if (LOWORD(wp) == kPathEditId && HIWORD(wp) == EN_CHANGE) {
            self->dialog_.OnEditChanged(hwnd);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // Removing the subclass at WM_NCDESTROY leaves no pointer to this object on the dying
        // window.
        RemoveWindowSubclass(hwnd, Proc, kSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

int CPathDialogSub::Ask(HWND browser, FolderMessage which, const std::string& path, UINT flags) const {
    const FolderMessageParts words =
        FolderMessageWords(which, dialog_.m_Messages[static_cast<int>(which)]);
    // Only the language's words use its code page; the path is converted from the system's.
    const std::wstring text = WideFromCodePage(words.before, dialog_.m_TextCodePage) + WideFromCodePage(path, 0) +
                              WideFromCodePage(words.after, dialog_.m_TextCodePage);
    // The caption may be a language file's, set as Unicode.
    wchar_t caption[256] = L"";
    // Captions longer than 255 characters are cut off.
    GetWindowTextW(browser, caption, 256);
    return MessageBoxW(browser, text.c_str(), caption, flags);
}

void CPathDialogSub::OnOk(HWND browser) {
    CPathDialog& d = dialog_;
    // Refreshes m_Path from the box first, so the checks see exactly what is typed.
    d.OnEditChanged(browser);
    const std::string path = d.m_Path;
    HWND edit = d.m_Edit;
    // A drive that is not there is refused like a mistyped path: there is
    // nothing to create a folder on.
    if (!IsValidFolderForm(path) || !DriveExists(path)) {
        Ask(browser, FolderMessage::kInvalid, path, MB_OK | MB_ICONEXCLAMATION);
        if (edit) SetFocus(edit);
        return;
    }
    SystemFolders folders;
    if (!folders.IsFolder(path)) {
        if (Ask(browser, FolderMessage::kMissing, path, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            if (edit) SetFocus(edit);
            return;
        }
        const FolderCreation made = CreateFolderLevels(path, folders);
        if (!made.made) {
            Ask(browser, FolderMessage::kUncreatable, path, MB_OK | MB_ICONEXCLAMATION);
            if (edit) SetFocus(edit);
            return;
        }
        // The installation run takes these as its own.
        for (const std::string& level : made.madeLevels) NoteFolderMadeEarly(level);
    }
    d.m_bAccepted = 1;
    // Closes the browser; Run then reports 1 because m_bAccepted is set.
    EndDialog(browser, 1);
}

}  // namespace qx
