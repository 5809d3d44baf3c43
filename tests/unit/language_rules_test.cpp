/*
 * Tests how setup applies a language file to its pages. It maps Windows language ids to names,
 * locates the .lan file, and maps a layout file and control id name to a language section and key.
 * It also fixes the order layouts are visited and turns language texts into caption property
 * values. LanguageCaptionsFor combines these: it reads each control's id name from property 0,
 * looks up that control's language key, and returns caption writes for property 1 in record order.
 * The window, background and message titles come from the [Window] section, with English fallbacks
 * for the last two.
 */
#include "setup/base/ini_text.h"
#include "setup/controller/language_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Only the twelve ids listed map to a name. Another id for a listed language, such as 2057, and id
// 0 both give the empty text.
TEST(LanguageIds, NameTheTwelveLanguages) {
    const std::pair<int, const char*> cases[] = {
        {1033, "English"}, {1046, "Portuguese"}, {1050, "Croatian"}, {1030, "Danish"}, {2067, "Dutch"},
        {1031, "German"},  {1040, "Italian"},    {1045, "Polish"},   {3098, "Serbian"}, {1034, "Spanish"},
        {1053, "Swedish"}, {1055, "Turkish"},    {2057, ""},         {1036, ""},        {0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageNameForId(c.first), c.second) << c.first;
}

// The base folder is joined without adding a separator, so it must end in a backslash. The flag
// only inserts "languages\". An empty language name still yields ".lan".
TEST(LanguageFiles, LiveInTheLanguagesFolderWhenThereIsOne) {
    EXPECT_EQ(LanguageFileLocation("D:\\pkg\\", "Polish", true), "D:\\pkg\\languages\\Polish.lan");
    EXPECT_EQ(LanguageFileLocation("D:\\pkg\\", "Polish", false), "D:\\pkg\\Polish.lan");
    EXPECT_EQ(LanguageFileLocation("D:\\pkg\\", "", true), "D:\\pkg\\languages\\.lan");
}

// One row for LanguageKeyFor: the layout file name, the control's id name, and the expected
// section and key. An empty pair means the control takes no language text.
struct KeyCase {
    const char* layout;
    const char* idName;
    const char* section;
    const char* key;
};

class LanguageKeys : public ::testing::TestWithParam<KeyCase> {};

// Keys depend on the layout. IDC_STATIC3 is key 5 on welcome.lcd but key 10 on setuptype.lcd.
// Choice controls such as IDC_ACCEPTLICENSE map to the section "Value" rather than the page's
// section.
TEST_P(LanguageKeys, MapLayoutAndControlToSectionAndKey) {
    const auto& c = GetParam();
    LanguageKey k = LanguageKeyFor(c.layout, c.idName);
    EXPECT_EQ(k.section, c.section);
    EXPECT_EQ(k.key, c.key);
}

// The last four rows show that an unlisted control, an unknown layout, and a case difference in
// either the layout name or the id name all give the empty pair.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageKeys,
    ::testing::Values(
        KeyCase{"welcome.lcd", "IDCANCEL", "InstallWelcome", "0"}, KeyCase{"welcome.lcd", "IDC_STATIC3", "InstallWelcome", "5"},
        KeyCase{"license.lcd", "IDC_NEXT", "LicenseAgreement", "6"},
        KeyCase{"license.lcd", "IDC_ACCEPTLICENSE", "Value", "1"},
        KeyCase{"license.lcd", "IDC_NOTACCEPTLICENSE", "Value", "0"},
        KeyCase{"readme.lcd", "IDC_TITLE", "ReadmeInformation", "4"},
        KeyCase{"customer.lcd", "IDC_STATIC4", "CustomerInformation", "10"},
        KeyCase{"customer.lcd", "IDC_ANYONE", "Value", "8"}, KeyCase{"customer.lcd", "IDC_ONLYFORME", "Value", "9"},
        KeyCase{"destination.lcd", "IDC_BROWSE", "DestinationFolder", "7"},
        KeyCase{"setuptype.lcd", "IDC_STATIC3", "SetupType", "10"}, KeyCase{"setuptype.lcd", "IDC_CUSTOM", "Value", "4"},
        KeyCase{"customsetup.lcd", "IDCANCEL", "CustomSetup", "2"},
        KeyCase{"customsetup.lcd", "IDC_GROUPBOX1", "CustomSetup", "13"},
        KeyCase{"ready.lcd", "IDC_NEXT", "ReadyToInstall", "5"}, KeyCase{"ready.lcd", "IDC_STATIC2", "ReadyToInstall", "16"},
        KeyCase{"progress.lcd", "IDC_STATIC2", "SetupProgress", "11"},
        KeyCase{"complete.lcd", "IDC_LAUNCHFILE", "SetupCompleteSuccess", "7"},
        KeyCase{"setuperror.lcd", "IDRETRY", "SetupError", "6"}, KeyCase{"cancelsetup.lcd", "IDYES", "CancelSetup", "2"},
        KeyCase{"uninstall.lcd", "IDC_STATIC1", "SetupProgress", "12"}, KeyCase{"start.lcd", "IDCANCEL", "SETUP", "1"},
        KeyCase{"welcome.lcd", "IDC_TITLE", "", ""}, KeyCase{"askuser.lcd", "IDCANCEL", "", ""},
        KeyCase{"Welcome.lcd", "IDCANCEL", "", ""}, KeyCase{"welcome.lcd", "idcancel", "", ""}));

TEST(LanguageLayouts, AreAppliedInTheFixedOrder) {
    EXPECT_EQ(StandardLayouts(),
              (std::vector<std::string>{"welcome.lcd", "license.lcd", "readme.lcd", "customer.lcd", "destination.lcd",
                                        "setuptype.lcd", "customsetup.lcd", "ready.lcd", "progress.lcd", "complete.lcd",
                                        "setuperror.lcd", "cancelsetup.lcd", "uninstall.lcd", "start.lcd"}));
}

// The caption keeps the text after the first "}" only, so "a}b}c" gives "b}c". Square brackets
// become angle brackets, and the result is wrapped as "Caption|...|0".
TEST(LanguageCaptions, KeepTheTextAfterTheBraceWithBracketsTurned) {
    EXPECT_EQ(CaptionFromLanguageText("Welcome to [ProductName]"), "Caption|Welcome to <ProductName>|0");
    EXPECT_EQ(CaptionFromLanguageText("{\\rtf x}Next >"), "Caption|Next >|0");
    EXPECT_EQ(CaptionFromLanguageText("a}b}c"), "Caption|b}c|0");
    EXPECT_EQ(CaptionFromLanguageText(""), "Caption||0");
    // The record number is 3000 plus the index, followed by the part after a comma: index 10, part
    // 1 gives "3010,1".
    EXPECT_EQ(LayoutPropertyKey(0, 1), "3000,1");
    EXPECT_EQ(LayoutPropertyKey(9, 0), "3009,0");
    EXPECT_EQ(LayoutPropertyKey(10, 1), "3010,1");
    EXPECT_EQ(LayoutPropertyKey(11, 1), "3011,1");
    // The id name is the second bar-separated field. A text with no bar yields the empty text.
    EXPECT_EQ(IdNameOfProperty("Name|IDC_NEXT|0"), "IDC_NEXT");
    EXPECT_EQ(IdNameOfProperty("Name|IDC_NEXT"), "IDC_NEXT");
    EXPECT_EQ(IdNameOfProperty("IDC_NEXT"), "");
}

TEST(LanguageCaptions, RewriteOnlyMappedControlsOfALayout) {
    // Twelve controls, index i carrying ids[i]. IDC_NEXT appears twice and the last id is empty,
    // to show repeated and unnamed controls.
    std::string layout = "[INFO]\nTOTAL=12\n[DADOS]\n";
    const char* ids[] = {"IDC_BACK", "IDC_NEXT", "IDCANCEL", "IDC_LOGO", "IDC_STATIC1", "IDC_STATIC2",
                         "IDC_STATIC3", "IDC_X", "IDC_Y", "IDC_Z", "IDC_NEXT", ""};
    for (int i = 0; i < 12; ++i)
        layout += LayoutPropertyKey(i, 0) + "=Name|" + ids[i] + "|0\n" + LayoutPropertyKey(i, 1) + "=Caption|old|0\n";
    IniText language("[InstallWelcome]\n0=Anuluj\n1=< Wstecz\n2={x}Dalej >\n3=Witamy w [ProductName]\n4=\n");
    // IDC_LOGO, the three unmapped ids and the empty id get no write. Both copies of IDC_NEXT get
    // one. STATIC2 and STATIC3 are emptied, whether their language key is empty (4) or missing
    // (5).
    auto writes = LanguageCaptionsFor("welcome.lcd", IniText(layout), language);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"3000,1", "Caption|< Wstecz|0"},  {"3001,1", "Caption|Dalej >|0"},
        {"3002,1", "Caption|Anuluj|0"},    {"3004,1", "Caption|Witamy w <ProductName>|0"},
        {"3005,1", "Caption||0"},          {"3006,1", "Caption||0"},  // missing key 5 empties it
        {"3010,1", "Caption|Dalej >|0"},
    };
    EXPECT_EQ(writes, expected);
    // A layout with no mapping table, or a layout with TOTAL 0, produces no writes at all.
    EXPECT_TRUE(LanguageCaptionsFor("askuser.lcd", IniText(layout), language).empty());
    EXPECT_TRUE(LanguageCaptionsFor("welcome.lcd", IniText("[INFO]\nTOTAL=0\n"), language).empty());
}

TEST(LanguageCaptions, StopAtTheLastKeyTheFormCanName) {
    // TOTAL far exceeds the one record present, and the only write must be that record's, at
    // 3000,1.
    std::string layout = "[INFO]\nTOTAL=100000000\n[DADOS]\n3000,0=N|IDC_NEXT|0\n";
    auto writes = LanguageCaptionsFor("welcome.lcd", IniText(layout), IniText("[InstallWelcome]\n2=Dalej\n"));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, "3000,1");
}

}  // namespace
}  // namespace qx

namespace {
// The Complete page's Finish button and title take texts added to the format
// later: a file that has them captions them, an older file leaves them.
TEST(LanguageCaptions, FinishAndTitleOfTheCompletePageOnlyWhenTheFileHasThem) {
    // Keys 1 and 3 map to IDC_FINISH and IDC_TITLE. When the file lacks them, those controls get
    // no write at all, unlike the emptied statics of the welcome page.
    const std::string layout =
        "[INFO]\nTOTAL=3\n[DADOS]\n3000,0=Name|IDC_FINISH|0\n3001,0=Name|IDC_TITLE|0\n3002,0=Name|IDCANCEL|0\n";
    const auto withTexts = qx::LanguageCaptionsFor(
        "complete.lcd", qx::IniText(layout),
        qx::IniText("[SetupCompleteSuccess]\n0=Anuluj\n1=&Zako\xF1" "cz\n3=Ko\xF1" "czenie [ProductName]\n"));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"3000,1", "Caption|&Zako\xF1" "cz|0"}, {"3001,1", "Caption|Ko\xF1" "czenie <ProductName>|0"},
        {"3002,1", "Caption|Anuluj|0"}};
    EXPECT_EQ(withTexts, expected);
    const auto older = qx::LanguageCaptionsFor("complete.lcd", qx::IniText(layout),
                                               qx::IniText("[SetupCompleteSuccess]\n0=Anuluj\n"));
    const std::vector<std::pair<std::string, std::string>> onlyCancel = {{"3002,1", "Caption|Anuluj|0"}};
    EXPECT_EQ(older, onlyCancel);
}
}  // namespace

namespace {
// HasShortcut is true when an "&" is followed by a character other than "&". "&&" is a literal
// ampersand, so "&&&Yes" still has one shortcut. A trailing "&" is not a shortcut. The whole
// "Caption|...|0" text can be passed in.
TEST(LanguageCaptions, ShortcutsAreAnAmpersandBeforeAnotherCharacter) {
    struct Case {
        const char* caption;
        bool shortcut;
    } cases[] = {{"&Next >", true},   {"< &Back", true},  {"Caption|C&hange...|0", true}, {"Next >", false},
                 {"Tom && Jerry", false}, {"&&&Yes", true}, {"End&", false},             {"", false}};
    for (const Case& c : cases) EXPECT_EQ(qx::HasShortcut(c.caption), c.shortcut) << c.caption;
}
}  // namespace

namespace {
// The same brace and bracket rules as page captions apply. A missing [Window] section and an empty
// Caption both give the empty text.
TEST(LanguageCaptions, TheWindowTitleComesFromTheFileWhenItHasOne) {
    EXPECT_EQ(qx::WindowCaptionFromLanguage(qx::IniText("[Window]\nCaption={x}Instalator [ProductName]\n")),
              "Instalator <ProductName>");
    EXPECT_EQ(qx::WindowCaptionFromLanguage(qx::IniText("[Window]\nCaption=\n")), "");
    EXPECT_EQ(qx::WindowCaptionFromLanguage(qx::IniText("[Window]\nCaption=x\n")), "x");
    EXPECT_EQ(qx::WindowCaptionFromLanguage(qx::IniText("[Other]\nCaption=x\n")), "");
}

// The background's title and the caption of setup's own messages: the
// file's, with the "}" and bracket rules, else setup's English; the one
// never stands in for the other, nor the pages' title for either.
TEST(LanguageCaptions, SetupsOwnTitlesComeFromTheFileElseEnglish) {
    using qx::OwnTitle;
    struct Case {
        const char* file;
        const char* background;
        const char* messages;
    } const cases[] = {
        {"[Window]\nBackground={x}Instalator [ProductName]\nMessages=Instalator\n", "Instalator <ProductName>",
         "Instalator"},
        {"[Window]\nBackground=T\xB3o\n", "T\xB3o", "Setup"},
        {"[Window]\nMessages=B\xB3\xB9" "d\n", "Morvaine Quendrix", "B\xB3\xB9" "d"},
        {"[Window]\nCaption=Instalator\nBackground=\nMessages={}\n", "Morvaine Quendrix", "Setup"},
        {"[Other]\nBackground=x\nMessages=y\n", "Morvaine Quendrix", "Setup"},
        {"", "Morvaine Quendrix", "Setup"},
    };
    // Background and Messages fall back separately: Background to the built-in background title,
    // Messages to "Setup". "{}" leaves nothing after the brace and so also falls back. Caption
    // never fills either one.
    for (const Case& c : cases) {
        const qx::IniText file(c.file);
        EXPECT_EQ(qx::OwnTitleFromLanguage(file, OwnTitle::kBackground), c.background) << c.file;
        EXPECT_EQ(qx::OwnTitleFromLanguage(file, OwnTitle::kMessages), c.messages) << c.file;
    }
}
}  // namespace
