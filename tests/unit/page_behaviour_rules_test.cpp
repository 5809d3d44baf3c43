// The Ready summary and the name rules of the standard page behaviours.
#include "setup/pages/page_behaviours_rules.h"

#include "setup/base/ini_text.h"

#include <gtest/gtest.h>

namespace {

using namespace qx::pages;

struct SummaryCase {
    ReadySummaryValues values;
    std::string expected;
};

// Each expected text opens with one CRLF, and every heading and value ends with a blank line.
// Set-up types 0, 1 and 2 give Typical, Minimal and Custom. The Name and Company lines appear only
// for non-empty values. With type 7 and an empty folder, the type word is left out, but the folder
// still leaves its CRLF pair after the heading.
TEST(ReadySummary, LinesFollowTypeFolderAndUserInformation) {
    const SummaryCase cases[] = {
        {{0, "C:\\Apps\\Trombela\\", "Ann", ""},
         "\r\nSetup Type:\r\n\r\nTypical\r\n\r\nDestination Folder:\r\n\r\nC:\\Apps\\Trombela\\\r\n\r\n"
         "User Information:\r\n\r\nName:Ann\r\n\r\n"},
        {{1, "D:\\X\\", "Ann", "Morvaine"},
         "\r\nSetup Type:\r\n\r\nMinimal\r\n\r\nDestination Folder:\r\n\r\nD:\\X\\\r\n\r\n"
         "User Information:\r\n\r\nName:Ann\r\n\r\nCompany:Morvaine\r\n\r\n"},
        {{2, "D:\\X\\", "", "Morvaine"},
         "\r\nSetup Type:\r\n\r\nCustom\r\n\r\nDestination Folder:\r\n\r\nD:\\X\\\r\n\r\n"
         "User Information:\r\n\r\nCompany:Morvaine\r\n\r\n"},
        // An unknown type names none; empty user values add no lines.
        {{7, "", "", ""},
         "\r\nSetup Type:\r\n\r\nDestination Folder:\r\n\r\n\r\n\r\nUser Information:\r\n\r\n"},
    };
    // Streaming the set-up type into the failure message names the case that broke.
    for (const auto& c : cases) EXPECT_EQ(BuildReadySummary(c.values), c.expected) << c.values.setupType;
}

// The features the run installs follow the set-up type, one a line.
TEST(ReadySummary, NamesTheChosenFeatures) {
    // The fields are set in place: set-up type, destination folder, user name and company. An
    // empty company adds no line.
    ReadySummaryValues v{2, "C:\\T\\", "Ann", ""};
    // The features go between the set-up type and the destination folder, under their own heading.
    // They are separated by single CRLFs, and the list ends with a blank line. The second member
    // of each entry is left at its default here, so the names count as not taken from a language
    // file.
    v.features = {{"Program Files"}, {"Sample Envelopes"}};
    EXPECT_EQ(BuildReadySummary(v),
              "\r\nSetup Type:\r\n\r\nCustom\r\n\r\nFeatures:\r\n\r\nProgram Files\r\nSample Envelopes\r\n\r\n"
              "Destination Folder:\r\n\r\nC:\\T\\\r\n\r\nUser Information:\r\n\r\nName:Ann\r\n\r\n");
}

// A language file's words replace the English ones it has; each piece keeps
// whether it came from the file, so it is shown in the file's code page,
// while the folder and the user's names stay the system's.
TEST(ReadySummary, WordsFromTheLanguageFileWithEnglishWhereItHasNone) {
    // The keys map onto the summary as the expected text shows. 20 is the set-up type heading, 23
    // the Custom word, 24 the destination heading, 28 the features heading and 26 the name label.
    // The literal is split after \xB3 because a hex escape would otherwise take the following a as
    // one more hex digit.
    const qx::IniText polish("[ReadyToInstall]\n20=Typ instalacji:\n23=Niestandardowa\n24=Folder docelowy:\n"
                         "28=Sk\xB3" "adniki:\n26=Nazwa:\n");
    // The file has no key for the user information heading or the company label, so those two
    // pieces must fall back to English.
    ReadySummaryValues v{2, "C:\\T\\", "Ann", "Firma"};
    v.features = {{"Pomoc", true}};
    std::string joined, fromLanguage;
    // ReadySummaryPieces returns the same text as separate ShownText pieces. Joining them must
    // rebuild the whole summary, and collecting the marked pieces with a bar after each shows
    // exactly which ones are flagged as coming from the file.
    for (const ShownText& p : ReadySummaryPieces(v, ReadySummaryTextsFrom(polish))) {
        joined += p.text;
        if (p.fromLanguage) fromLanguage += p.text + "|";
    }
    // The folder, the user name and the company come through unchanged beside the translated
    // words. The English fallbacks fill the two headings the file lacks.
    EXPECT_EQ(joined,
              "\r\nTyp instalacji:\r\n\r\nNiestandardowa\r\n\r\nSk\xB3" "adniki:\r\n\r\nPomoc\r\n\r\n"
              "Folder docelowy:\r\n\r\nC:\\T\\\r\n\r\nUser Information:\r\n\r\nNazwa:Ann\r\n\r\n"
              "Company:Firma\r\n\r\n");
    // Line breaks, the folder and the user values are never marked. The feature name Pomoc is
    // marked only because its entry was built with true. The label Nazwa: is a piece of its own,
    // apart from the name Ann.
    EXPECT_EQ(fromLanguage, "Typ instalacji:|Niestandardowa|Sk\xB3" "adniki:|Pomoc|Folder docelowy:|Nazwa:|");
}

// When the run was wholly undone, the choice is key 4 for a cancelled run or key 5 for a failed
// one, each with English naming the product. When something could not be put back, both cases
// share key 3 with empty English text.
TEST(CompletePageTexts, AnUndoneRunSaysHowItEndedAndThatNothingChanged) {
    struct Case {
        bool cancelled, whole;
        std::string key, english;
    } const cases[] = {
        {true, true, "4", "The installation of [ProductName] was cancelled. Your computer was left unchanged."},
        {false, true, "5", "The installation of [ProductName] failed. Your computer was left unchanged."},
        // Something could not be put back: no promise of an unchanged computer.
        {true, false, "3", ""},
        {false, false, "3", ""},
    };
    for (const Case& c : cases) {
        // Both flags are streamed into the failure messages so a failing row can be told apart.
        const CutShortText t = CompleteTextAfterCutShort(c.cancelled, c.whole);
        EXPECT_EQ(t.key, c.key) << c.cancelled << c.whole;
        EXPECT_EQ(t.english, c.english) << c.cancelled << c.whole;
    }
}

// The first test compares whole texts. This one checks that no Company: text appears anywhere in
// the summary.
TEST(ReadySummary, EmptyOrganisationHasNoCompanyLine) {
    const std::string text = BuildReadySummary({0, "C:\\A\\", "Ann", ""});
    EXPECT_EQ(text.find("Company:"), std::string::npos);
}

// Only 0, 1 and 2 pass through unchanged. Negative numbers and numbers above 2 both become 0, the
// Typical type.
TEST(PageBehaviourRules, SetupTypesOutsideTheThreeCountAsTypical) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {3, 0}, {255, 0}};
    for (auto [in, out] : cases) EXPECT_EQ(NormalisedSetupType(in), out) << in;
}

// The extension is matched regardless of case and anywhere in the path, even inside a folder name
// such as a.rtfx. A bare rtf with no dot before it is not a match, and neither is the empty path.
TEST(PageBehaviourRules, RichTextIsFoundInAnyCaseAnywhereInThePath) {
    const std::pair<const char*, bool> cases[] = {{"C:\\w\\ReadMe.RTF", true}, {"license.rtf", true},
                                                  {"C:\\a.rtfx\\b.txt", true}, {"readme.txt", false},
                                                  {"rtf", false},              {"", false}};
    for (auto [path, rich] : cases) EXPECT_EQ(IsRichTextPath(path), rich) << path;
}

// Both the backslash and the forward slash end the folder part. A path ending in a separator
// leaves an empty name.
TEST(PageBehaviourRules, FileNamePartDropsTheFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"license.rtf", "license.rtf"}, {"C:\\a\\b\\lic.txt", "lic.txt"}, {"docs/readme.rtf", "readme.rtf"},
        {"C:\\a\\", ""}};
    for (auto [path, name] : cases) EXPECT_EQ(FileNamePart(path), name) << path;
}

// Matching is exact and case-sensitive. Abbreviations, lower case, the empty string and any other
// root name give None.
TEST(PageBehaviourRules, OnlyTheFiveFullRootNamesAreKnown) {
    EXPECT_EQ(ParseRegistryRoot("HKEY_CLASSES_ROOT"), RegistryRootName::ClassesRoot);
    EXPECT_EQ(ParseRegistryRoot("HKEY_CURRENT_USER"), RegistryRootName::CurrentUser);
    EXPECT_EQ(ParseRegistryRoot("HKEY_LOCAL_MACHINE"), RegistryRootName::LocalMachine);
    EXPECT_EQ(ParseRegistryRoot("HKEY_USERS"), RegistryRootName::Users);
    EXPECT_EQ(ParseRegistryRoot("HKEY_CURRENT_CONFIG"), RegistryRootName::CurrentConfig);
    for (const char* other : {"HKCU", "hkey_current_user", "", "HKEY_PERFORMANCE_DATA"})
        EXPECT_EQ(ParseRegistryRoot(other), RegistryRootName::None) << other;
}

// A full root name followed by a backslash is removed wherever it stands as a path part: at the
// start, repeated, or in the middle. A root name with no backslash after it, and abbreviated
// roots, are kept as they are.
TEST(PageBehaviourRules, RootNamesInTheKeyPathAreDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"HKEY_CURRENT_USER\\Software\\X", "Software\\X"},
        {"Software\\X", "Software\\X"},
        {"HKEY_LOCAL_MACHINE\\HKEY_CURRENT_USER\\Software", "Software"},
        {"Software\\HKEY_USERS\\X", "Software\\X"},
        {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER"},  // no backslash: not a prefix
        {"HKCU\\Software", "HKCU\\Software"},
        {"", ""}};
    for (auto [path, stripped] : cases) EXPECT_EQ(WithoutRootNames(path), stripped) << path;
}

// Every CR and LF is removed rather than replaced, so the parts on either side join directly. A
// name can therefore never add a section header or another key line of its own.
TEST(PageBehaviourRules, CustomerNamesAreSingleLines) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ann\r\n[USERINFO]\r\nD2=Injected", "Ann[USERINFO]D2=Injected"},
        {"Ann Smith", "Ann Smith"},
        {"\n\r", ""},
        {"a\rb\nc", "abc"}};
    for (auto [text, line] : cases) EXPECT_EQ(SingleLine(text), line) << text;
}

// The extension is dropped in either case. A name that is only the extension is skipped, and the
// rest keep their input order. An empty list gives an empty result.
TEST(PageBehaviourRules, LanguageNamesDropTheExtensionAndKeepTheOrder) {
    EXPECT_EQ(LanguageNames({"Polish.lan", "English.LAN", ".lan", "German.lan"}),
              (std::vector<std::string>{"Polish", "English", "German"}));
    EXPECT_TRUE(LanguageNames({}).empty());
}

}  // namespace

namespace {

using namespace qx::pages;

TEST(DownloadProgressView, SetsTheBarAndTheEstimatedTimeText) {
    struct Case {
        const char* report;
        int position;
        const char* text;
    };
    // The report splits at its first two commas into position, time and speed. The position is
    // clamped to 0..100, and a leading part that is not a number gives 0. The text is always the
    // label, the time, a dash and the speed. Format specifiers pass through as literal characters.
    const Case cases[] = {
        {"42,00:10,of 3 files", 42, "Estimated time left: 00:10 - of 3 files"},
        {"51,0 sec (500.0 KB of 976.6 KB copied),511 KB/Sec", 51,
         "Estimated time left: 0 sec (500.0 KB of 976.6 KB copied) - 511 KB/Sec"},
        // Everything after the second comma is the speed part.
        {"7,a,b,c", 7, "Estimated time left: a - b,c"},
        {"0,,", 0, "Estimated time left:  - "},
        {"12,only status", 12, "Estimated time left: only status - "},
        {"", 0, "Estimated time left:  - "},
        {"250,x,y", 100, "Estimated time left: x - y"},
        {"-5,x,y", 0, "Estimated time left: x - y"},
        {"%s%n,%s,%d", 0, "Estimated time left: %s - %d"},
    };
    for (const auto& c : cases) {
        // The optional second argument replaces the English label at the front of the text.
        DownloadProgressView view = ParseDownloadProgress(c.report);
        EXPECT_EQ(view.position, c.position) << c.report;
        EXPECT_EQ(view.text, c.text) << c.report;
    }
    // The language file's words lead the text in place of the English.
    EXPECT_EQ(ParseDownloadProgress("42,00:10,3 KB/s", "Pozosta\xB3o:").text, "Pozosta\xB3o: 00:10 - 3 KB/s");
}

}  // namespace
