// Code pages of the texts a package carries. Language files are written in
// their language's ANSI code page, which need not be the system's; their
// texts reach the windows as Unicode converted from it.
#pragma once
#include <string>

namespace qx {

// The ANSI code page a value names ("1250"), or 0 when it names none that
// setup converts from (0 stands for the system's own).
unsigned TextCodePage(const std::string& value);

// The code page a language is written in, by its name ("Polish" 1250,
// "Turkish" 1254, "English" 1252); 0 for a name this table does not know.
unsigned CodePageOfLanguage(const std::string& languageName);

// The language a language file is named after: "...\languages\Polish.lan"
// gives "Polish".
std::string LanguageNameOfFile(const std::string& path);

// The code page of a language file's texts: the file's own declaration
// ([LANGUAGE] CodePage) when it names one, else its language's by the file
// name, else `packageDefault` (the package's own language, for its
// language.lan); 0 leaves the texts to the system's code page.
unsigned LanguageFileCodePage(const std::string& declared, const std::string& path, unsigned packageDefault);

// The language an installation spoke, recorded for the maintenance program:
// the name of the language file in force ("...\languages\Polish.lan" gives
// "Polish"), or for the package's own language.lan (any case) the package's
// language (APPINFO Language). Empty when neither names one.
std::string InstalledLanguageName(const std::string& languageFile, const std::string& packageLanguage);

}  // namespace qx
