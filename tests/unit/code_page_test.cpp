// Which code page a language file's texts are read in.
#include "setup/base/code_page.h"

#include <gtest/gtest.h>

namespace {

using qx::CodePageOfLanguage;
using qx::InstalledLanguageName;
using qx::LanguageFileCodePage;
using qx::LanguageNameOfFile;
using qx::TextCodePage;

TEST(CodePage, OnlyAnsiCodePagesAreTaken) {
    struct Case {
        const char* value;
        unsigned expected;
    } cases[] = {{"1250", 1250}, {" 1254 ", 1254}, {"932", 932}, {"65001", 0}, {"1200", 0}, {"0", 0},
                 {"", 0},        {"12a0", 0},     {"-1250", 0}, {"99999999999999999999", 0}, {"1250;x", 0}};
    for (const Case& c : cases) EXPECT_EQ(TextCodePage(c.value), c.expected) << c.value;
}

TEST(CodePage, LanguagesByName) {
    EXPECT_EQ(CodePageOfLanguage("Polish"), 1250u);
    EXPECT_EQ(CodePageOfLanguage("polish"), 1250u);
    EXPECT_EQ(CodePageOfLanguage("Turkish"), 1254u);
    EXPECT_EQ(CodePageOfLanguage("English"), 1252u);
    EXPECT_EQ(CodePageOfLanguage("Polishx"), 0u);
    EXPECT_EQ(CodePageOfLanguage(""), 0u);
}

TEST(CodePage, FileNameGivesTheLanguage) {
    EXPECT_EQ(LanguageNameOfFile("C:\\pkg\\languages\\Polish.lan"), "Polish");
    EXPECT_EQ(LanguageNameOfFile("C:\\pkg\\language.lan"), "language");
    EXPECT_EQ(LanguageNameOfFile("C:\\pkg.d\\noext"), "noext");
}

TEST(CodePage, DeclarationThenNameThenThePackagesLanguage) {
    // A file's own declaration wins over its name.
    EXPECT_EQ(LanguageFileCodePage("1251", "C:\\p\\languages\\Polish.lan", 1252), 1251u);
    EXPECT_EQ(LanguageFileCodePage("", "C:\\p\\languages\\Polish.lan", 1252), 1250u);
    // A declaration that names no ANSI code page is passed over.
    EXPECT_EQ(LanguageFileCodePage("65001", "C:\\p\\languages\\Polish.lan", 1252), 1250u);
    // The package's own language.lan is in the package's language.
    EXPECT_EQ(LanguageFileCodePage("", "C:\\p\\language.lan", 1250), 1250u);
    EXPECT_EQ(LanguageFileCodePage("", "C:\\p\\Klingon.lan", 0), 0u);
}

// What an installation records for the maintenance program: the name of the
// file in force, or the package's language for its own language.lan.
TEST(CodePage, InstalledLanguageIsTheFileInForce) {
    struct Case {
        const char* file;
        const char* package;
        const char* recorded;
    } const cases[] = {
        {"C:\\pkg\\languages\\Polish.lan", "English", "Polish"},
        {"C:\\pkg\\language.lan", "English", "English"},
        {"C:\\pkg\\LANGUAGE.LAN", "Polish", "Polish"},
        {"C:\\pkg\\language.lan", "", ""},
        {"", "English", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(InstalledLanguageName(c.file, c.package), c.recorded) << c.file;
}

}  // namespace
