// Choosing the language at start: asked on a page of its own, taken from the
// system, or left as the layouts were shipped.
#include "setup/base/code_page.h"
#include "setup/controller/silent_answers.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/controller/globals.h"
#include "setup/controller/language_layouts.h"
#include "setup/controller/language_rules.h"
#include "setup/controller/main_frame.h"
#include "setup/pages/page_window.h"

namespace qx {

bool CMainFrame::SelectLanguage() {
    // The package's own language.lan is written in the package's language.
    SetPackageLanguageCodePage(CodePageOfLanguage(ReadScript("APPINFO", "Language")));
    const std::string method = ReadScript("APPINFO", "METHOD");
    if (method == "Ask User") {
        // Nobody can answer: the package's own language stays.
        if (SilentRun()) return false;
        return ShowLanguagePage();
    }
    if (method == "Auto-Detect") {
        const int id = GetUiLanguage();
        if (id == 0) return false;
        const std::string file = LanguageFileFor(g_PackageFolder, LanguageNameForId(id));
        ApplyLanguage(file);
        return true;
    }
    return false;
}

void CMainFrame::ApplyLanguage(const std::string& languageFile) {
    // A missing file would empty every mapped caption; the layouts and the
    // language file in force stay as they are instead.
    if (ApplyLanguageToLayouts(ThemeFolder(), languageFile, CodePageOfLanguage(ReadScript("APPINFO", "Language"))))
        g_LanguageFile = languageFile;
    ShowBackgroundTitle();
    RunStartSequence();
}

// The page's own start-up fills its language list and picks the package's
// language, so confirming at once keeps the shipped texts.
bool CMainFrame::ShowLanguagePage() {
    OpenPage("askuser.lcd", -1, 50, SW_SHOW);
    return true;
}

// The language page's confirmation: the chosen name's file by the folder rule.
void CMainFrame::OnLanguageChosen(const std::string& languageName) {
    // The language page is done whatever the start sequence shows next.
    ClosePage(m_pCurrentPage);
    ApplyLanguage(LanguageFileFor(g_PackageFolder, languageName));
}

}  // namespace qx
