// The destination page's browse button: the folder picker, and the chosen
// folder made the installation folder wherever it is shown and used.
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/dialog_texts.h"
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
    // The picker speaks the language in force; English where its file has no
    // text (ASCII, the same in any code page).
    std::string caption = LanguageText("DestinationFolder", "20");
    std::string instruction = LanguageText("DestinationFolder", "21");
    if (caption.empty()) caption = kPickerCaption;
    if (instruction.empty()) instruction = kPickerInstruction;
    CPathDialog picker(caption, instruction, current, page.Handle(), LanguageCodePage());
    picker.SetMessageTexts(LanguageText("DestinationFolder", "22"), LanguageText("DestinationFolder", "23"),
                           LanguageText("DestinationFolder", "24"));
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
