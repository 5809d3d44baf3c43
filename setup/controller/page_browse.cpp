// The destination page's browse button: the folder picker, and the chosen
// folder made the installation folder wherever it is shown and used.
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/path_dialog.h"
#include "setup/pages/page_window.h"

namespace qx {

namespace {
constexpr char kPickerCaption[] = "Morvaine Quendrix";
constexpr char kPickerInstruction[] = "Choose destination directory...";
}  // namespace

bool CMainFrame::RunPageBehaviour(pages::CImageWindow& page, const std::string& behaviour) {
    if (behaviour != "IDC_BROWSE") return false;
    // The page owns the picker, so the page cannot be clicked on (and moved
    // on) while the picker's modal loop runs inside this click's handler.
    // It opens at the folder the page shows (without its closing backslash).
    std::string current = g_InstallDir;
    while (current.size() > 3 && current.back() == '\\') current.pop_back();
    CPathDialog picker(kPickerCaption, kPickerInstruction, current, page.Handle());
    if (picker.Run() != 1) return true;
    std::string folder = picker.SelectedPath();
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    g_InstallDir = folder;
    if (HWND shown = page.ControlHandle(page.FindControlByIdName("IDC_INSTALLDIR")))
        SetWindowTextA(shown, folder.c_str());
    TakeInstallDir();
    if (page.Handle()) InvalidateRect(page.Handle(), nullptr, TRUE);
    return true;
}

}  // namespace qx
