// CPathDialog: the system's folder browser with an edit box in which a folder
// can be typed, and the picker's own check of what was typed or chosen. A
// folder that does not exist yet is offered for creation.
#pragma once
#include "setup/dialogs/folder_path_rules.h"
#include "setup/dialogs/path_dialog_sub.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace qx {

// Control identifiers inside the browser window.
constexpr int kBrowserTreeId = 14145;
constexpr int kBrowserInstructionId = 14146;
constexpr int kBrowserStatusId = 14147;
constexpr int kPathEditId = 14148;

class CPathDialog {
public:
    // An empty caption leaves the browser's own; an empty initial path starts
    // at the current directory. The owner is disabled while the browser runs.
    // Caption and instruction are written in `textCodePage` (0: the
    // system's), a language file's; the paths are the system's.
    CPathDialog(const std::string& caption, const std::string& instruction, const std::string& initialPath,
                HWND owner, unsigned textCodePage = 0);
    CPathDialog(const CPathDialog&) = delete;
    CPathDialog& operator=(const CPathDialog&) = delete;

    // The language file's texts of the three messages ([DestinationFolder]
    // 22 to 24, in the caption's code page); empty ones stay English.
    void SetMessageTexts(const std::string& invalid, const std::string& missing, const std::string& uncreatable) {
        m_Messages[0] = invalid;
        m_Messages[1] = missing;
        m_Messages[2] = uncreatable;
    }

    // 1 when the user accepted a valid folder that exists (or was just made);
    // -1 for Cancel, a closed browser or a system failure.
    int Run();
    // The accepted folder exactly as typed or chosen (no backslash added).
    const std::string& SelectedPath() const { return m_Path; }

private:
    friend class CPathDialogSub;
    static int CALLBACK BrowseCallback(HWND browser, UINT msg, LPARAM param, LPARAM data);
    void OnBrowserCreated(HWND browser);
    void OnSelectionChanged(HWND browser, LPCITEMIDLIST item);
    void CreatePathEdit(HWND browser);
    void OnEditChanged(HWND browser);

    std::string m_Caption;
    std::string m_Instruction;
    std::string m_InitialPath;
    HWND m_Owner = nullptr;
    unsigned m_TextCodePage = 0;
    std::string m_Messages[3];
    BROWSEINFOA m_BrowseInfo{};
    char m_DisplayName[MAX_PATH] = "";
    std::string m_Path;
    int m_bAccepted = 0;
    HWND m_Edit = nullptr;
    CPathDialogSub m_Sub;
};

}  // namespace qx
