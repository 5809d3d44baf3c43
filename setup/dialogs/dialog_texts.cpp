/*
 * Reads dialog texts from the language file named by g_LanguageFile and applies the expansion the
 * controller registers. The expander and the package code page are file-level state that stays
 * empty or 0 until their setters run.
 */
#include "setup/dialogs/dialog_texts.h"

#include "setup/base/code_page.h"
#include "setup/base/ini_text.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"

#include <windows.h>

namespace qx {

namespace {
std::function<std::string(const std::string&)>& Expander() {
    static std::function<std::string(const std::string&)> expander;
    return expander;
}
unsigned g_packageCodePage = 0;
}  // namespace

void SetPackageLanguageCodePage(unsigned codePage) { g_packageCodePage = codePage; }

unsigned LanguageCodePage() {
    // The package code page goes to LanguageFileCodePage next to the file's own CodePage value.
    return LanguageFileCodePage(LanguageText("LANGUAGE", "CodePage"), g_LanguageFile, g_packageCodePage);
}

void SetDialogTextExpander(std::function<std::string(const std::string&)> expander) {
    Expander() = std::move(expander);
}

std::string LanguageText(const char* section, const char* key) {
    char buf[255] = "";
    // A value longer than 254 characters comes back cut short; n counts the characters copied,
    // without the NUL.
    DWORD n = GetPrivateProfileStringA(section, key, "", buf, sizeof buf, g_LanguageFile.c_str());
    return std::string(buf, n);
}

std::string LanguageOwnTitle(OwnTitle which) {
    // Without a language file the profile API would read the system's own
    // settings file.
    if (g_LanguageFile.empty()) return OwnTitleFromLanguage(IniText(""), which);
    return OwnTitleFromLanguage(ProfileReader(g_LanguageFile), which);
}

std::string TurnBracketsAndExpand(const std::string& text) {
    std::string turned = text;
    for (char& c : turned) {
        if (c == '[') c = '<';
        else if (c == ']') c = '>';
    }
    // Example: "Install to [Dir]" becomes "Install to <Dir>" before the expander, if one is set,
    // sees it.
    return Expander() ? Expander()(turned) : turned;
}

}  // namespace qx
