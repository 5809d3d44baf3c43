// CPathDialogSub: takes over the folder browser's window so that the picker,
// not the browser, decides what OK does, and hears the edit box's changes.
#pragma once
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
    int Ask(HWND browser, const std::string& text, UINT flags) const;

    CPathDialog& dialog_;
};

}  // namespace qx
