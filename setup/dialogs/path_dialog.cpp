/*
 * Runs the shell folder browser with an edit box laid in above its tree. Run fills the BROWSEINFOA
 * with this object and BrowseCallback. On initialisation the callback rewrites the texts in the
 * language's code page, subclasses the browser through m_Sub, hides the status line, adds the edit
 * box and selects the starting folder. Selection changes write the chosen path into the box. Every
 * change to the box, whether typed or set by the program, updates m_Path and the OK button.
 * Acceptance itself is decided in CPathDialogSub, which sets m_bAccepted.
 */
#include "setup/dialogs/path_dialog.h"

#include "setup/base/wide_text.h"

#include <commctrl.h>

#include <vector>

namespace qx {

namespace {

constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
// The edit box fills the band from 27 to 4 pixels above the folder tree.
constexpr int kEditTopAboveTree = 27;
constexpr int kEditBottomAboveTree = 4;

std::string WindowText(HWND hwnd) {
    // The length can exceed what GetWindowTextA returns, so the string is cut to the count
    // actually copied.
    const int length = GetWindowTextLengthA(hwnd);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), length + 1);
    return std::string(text.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

}  // namespace

CPathDialog::CPathDialog(const std::string& caption, const std::string& instruction,
                         const std::string& initialPath, HWND owner, unsigned textCodePage)
    : m_Caption(caption),
      m_Instruction(instruction),
      m_InitialPath(initialPath),
      m_Owner(owner),
      m_TextCodePage(textCodePage),
      m_Sub(*this) {}

int CPathDialog::Run() {
    m_bAccepted = 0;
    m_Edit = nullptr;
    m_BrowseInfo = BROWSEINFOA{};
    m_BrowseInfo.hwndOwner = m_Owner;
    m_BrowseInfo.pszDisplayName = m_DisplayName;
    m_BrowseInfo.lpszTitle = m_Instruction.c_str();
    m_BrowseInfo.ulFlags = kBrowseFlags;
    m_BrowseInfo.lpfn = BrowseCallback;
    m_BrowseInfo.lParam = reinterpret_cast<LPARAM>(this);
    // The browser's own result is ignored and only the item list is freed; acceptance comes solely
    // from CPathDialogSub setting m_bAccepted.
    if (LPITEMIDLIST item = SHBrowseForFolderA(&m_BrowseInfo)) CoTaskMemFree(item);
    // The edit box was destroyed with the browser, so its handle must not outlive it.
    m_Edit = nullptr;
    return m_bAccepted ? 1 : -1;
}

int CALLBACK CPathDialog::BrowseCallback(HWND browser, UINT msg, LPARAM param, LPARAM data) {
    auto* self = reinterpret_cast<CPathDialog*>(data);
    if (!self) return 0;
    if (msg == BFFM_INITIALIZED) self->OnBrowserCreated(browser);
    else if (msg == BFFM_SELCHANGED) self->OnSelectionChanged(browser, reinterpret_cast<LPCITEMIDLIST>(param));
    return 0;
}

void CPathDialog::OnBrowserCreated(HWND browser) {
    // The browser is built from the narrow instruction; both texts are put
    // in again as Unicode so a language file's letters show on any system.
    if (!m_Caption.empty()) SetWindowTextInCodePage(browser, m_Caption, m_TextCodePage);
    SetWindowTextInCodePage(GetDlgItem(browser, kBrowserInstructionId), m_Instruction, m_TextCodePage);
    m_Sub.Attach(browser);
    if (HWND status = GetDlgItem(browser, kBrowserStatusId)) ShowWindow(status, SW_HIDE);
    CreatePathEdit(browser);
    std::string start = m_InitialPath;
    if (start.empty()) {
        char current[MAX_PATH] = "";
        const DWORD n = GetCurrentDirectoryA(MAX_PATH, current);
        // A return of MAX_PATH or more is the buffer size needed, not a path, so it is left
        // unused.
        if (n > 0 && n < MAX_PATH) start.assign(current, n);
    }
    if (start.empty()) return;
    // The destination usually does not exist yet: the tree opens at its
    // nearest existing folder and the box shows the whole destination.
    std::string shown = start;
    // Trims one level at a time but never below three characters. For C:\Apps\New\Sub, with only
    // C:\Apps present, it stops at C:\Apps; C:\New becomes C:\.
    while (shown.size() > 3) {
        const DWORD attributes = GetFileAttributesA(shown.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) break;
        const std::size_t slash = shown.find_last_of('\\');
        if (slash == std::string::npos) break;
        shown.erase(slash < 3 ? 3 : slash);
    }
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(shown.c_str()));
    // Set after the selection, so the box holds the whole initial path rather than the folder the
    // tree opened at; it is fully selected for overtyping.
    if (m_Edit && !m_InitialPath.empty()) {
        SetWindowTextA(m_Edit, m_InitialPath.c_str());
        SendMessageA(m_Edit, EM_SETSEL, 0, -1);
    }
}

void CPathDialog::CreatePathEdit(HWND browser) {
    HWND tree = GetDlgItem(browser, kBrowserTreeId);
    if (!tree) return;
    RECT r;
    GetWindowRect(tree, &r);
    MapWindowPoints(nullptr, browser, reinterpret_cast<POINT*>(&r), 2);
    // With the tree's top at 60, the box spans 33 to 56 in the browser's client coordinates, 4
    // pixels above the tree.
    const int top = r.top - kEditTopAboveTree;
    const int height = kEditTopAboveTree - kEditBottomAboveTree;
    m_Edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                             r.left, top, r.right - r.left, height, browser,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPathEditId)), GetModuleHandleA(nullptr),
                             nullptr);
    if (!m_Edit) return;
    // The box takes the browser's font so it matches the other controls.
    SendMessageA(m_Edit, WM_SETFONT, SendMessageA(browser, WM_GETFONT, 0, 0), FALSE);
}

void CPathDialog::OnSelectionChanged(HWND browser, LPCITEMIDLIST item) {
    char path[MAX_PATH] = "";
    // Network and virtual folders have no drive path: nothing to accept.
    if (!item || !SHGetPathFromIDListA(item, path) || path[1] != ':') path[0] = '\0';
    SendMessageA(browser, BFFM_ENABLEOK, 0, path[0] != '\0');
    // Setting the text makes the box send EN_CHANGE, which the subclass routes to OnEditChanged,
    // so m_Path follows the selection.
    if (m_Edit) SetWindowTextA(m_Edit, path);
}

void CPathDialog::OnEditChanged(HWND browser) {
    if (!m_Edit) return;
    m_Path = WindowText(m_Edit);
    // OK is enabled for any non-empty text; whether it is a valid folder is checked only when OK
    // is pressed.
    SendMessageA(browser, BFFM_ENABLEOK, 0, !m_Path.empty());
}

}  // namespace qx
