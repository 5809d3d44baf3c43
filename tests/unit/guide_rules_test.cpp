// Rules docs/package-guide.md states for authors, held against the code that
// carries them out: how the open command of a file type comes out of what
// the script says, and which name an icon key comes down to.
#include <gtest/gtest.h>

#include <string>

#include "setup/base/ini_text.h"
#include "setup/engine/association_rules.h"

namespace {

// The open command written for an EXTQX entry whose G is written as given.
std::string OpenCommandFor(const std::string& writtenG) {
    const qx::IniText script("[EXTQX]\r\nTOTAL=1\r\nG0=" + writtenG + "\r\n");
    qx::AssociationTexts a;
    a.program = "C:\\Program Files\\Acme\\notes.exe";
    a.arguments = script.Read("EXTQX", "G0");
    return qx::OpenCommandText(a);
}

TEST(GuideRules, TheDocumentIsQuotedOnlyWhenGIsWrittenWithDoubledQuotes) {
    const struct {
        const char* written;
        const char* command;
    } cases[] = {
        // The guide's form: one pair of quotes is taken off, one stays.
        {"\"\"%1\"\"", "\"C:\\Program Files\\Acme\\notes.exe\" \"%1\""},
        // The form that looks right: the profile rules take its quotes off,
        // so a document path with blanks reaches the program in pieces.
        {"\"%1\"", "\"C:\\Program Files\\Acme\\notes.exe\" %1"},
        {"%1", "\"C:\\Program Files\\Acme\\notes.exe\" %1"},
        // Quotes inside the value are kept as written.
        {"/open \"%1\"", "\"C:\\Program Files\\Acme\\notes.exe\" /open \"%1\""},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenCommandFor(c.written), c.command) << c.written;
}

TEST(GuideRules, AnIconKeyComesDownToItsFileName) {
    const struct {
        const char* h;  // H after expansion
        const char* name;
    } cases[] = {
        {"notes.ico", "notes.ico"},
        {"C:\\Program Files\\Acme\\notes.exe", "notes.exe"},  // as <InstallDir>notes.exe expands
        {"", ""},
    };
    for (const auto& c : cases) {
        qx::AssociationTexts a;
        a.iconFile = c.h;
        EXPECT_EQ(qx::AssociationIconName(a), c.name) << c.h;
    }
}

}  // namespace
