// Texts of the small dialogs come from the language file in force and may
// name path variables; the controller supplies the expansion.
#pragma once
#include "setup/controller/language_rules.h"

#include <functional>
#include <string>

namespace qx {

// A value of the language file (g_LanguageFile), read as the profile API reads it.
std::string LanguageText(const char* section, const char* key);
// Setup's own title (the background's, that of its message boxes) in the
// language file in force, in its code page; English without one.
std::string LanguageOwnTitle(OwnTitle which);
// The code page the language file in force is written in (0: the system's).
unsigned LanguageCodePage();
// The code page of the package's own language (APPINFO Language), for a
// language.lan that declares none; set by the controller once it has read
// the script.
void SetPackageLanguageCodePage(unsigned codePage);
// "[" and "]" turned into "<" and ">", then the controller's expansion.
std::string TurnBracketsAndExpand(const std::string& text);
// Set by the controller once it can expand; without it texts stay as they are.
void SetDialogTextExpander(std::function<std::string(const std::string&)> expander);

}  // namespace qx
