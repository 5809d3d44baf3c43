// CPathDialogSub: takes over the folder browser's window so that the picker,
// not the browser, decides what OK does, and hears the edit box's changes.
#pragma once
#include "setup/dialogs/folder_path_rules.h"

#include <windows.h>

#include <string>

namespace qx {

class CPathDialog;

class CPathDialogSub {
public:
    explicit CPathDialogSub(CPathDialog& dialog) : dialog_(dialog) {}
    CPathDialogSub(const CPathDialogSub&) = delete;
    CPathDialogSub& operator=(const CPathDialogSub&) = delete;

    // Subclasses the browser window until it is destroyed.
    bool Attach(HWND browser);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
    // OK: check the typed folder, offer to make it, and close the browser
    // only with a folder that exists.
    void OnOk(HWND browser);
    // One of the picker's messages about the path: its words in the
    // language's code page, the path in the system's.
    int Ask(HWND browser, FolderMessage which, const std::string& path, UINT flags) const;

    CPathDialog& dialog_;
};

}  // namespace qx
