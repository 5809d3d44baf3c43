// The engine's path-variable expansion: every token, the order of the steps,
// the variables, the backslash step and the re-rooting onto a chosen folder.
#include "setup/base/table_limits.h"
#include "setup/base/text_replace.h"
#include "setup/engine/expand_path.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

EngineValues SampleValues() {
    EngineValues v;
    v[kValueProductName] = "Trombela";
    v[kValueThemeFolder] = "D:\\pkg\\theme\\";
    v[kValueInstallDir] = "C:\\Program Files\\Trombela\\";
    v[kValueWindowsFolder] = "C:\\Windows";
    v[kValueWindowsVolume] = "C:";
    v[kValueTempFolder] = "C:\\Temp\\";
    v[kValuePackageFolder] = "D:\\pkg\\";
    v[kValueCurrentDrive] = "D:\\";
    v[kValueSystemFolder] = "C:\\Windows\\system32\\";
    v[kValueFavorites] = "C:\\Fav";
    v[kValueCommonDocuments] = "C:\\CommonDocs";
    v[kValuePictures] = "C:\\Pics";
    v[kValueMusic] = "C:\\Music";
    v[kValueSendTo] = "C:\\SendTo";
    v[kValueFonts] = "C:\\Windows\\Fonts";
    v[kValueAppData] = "C:\\AppData";
    v[kValueProgramFiles] = "C:\\Program Files";
    v[kValueCommonFiles] = "C:\\Program Files\\Common Files";
    v[kValueStartup] = "C:\\Startup";
    v[kValueDesktop] = "C:\\Desktop";
    v[kValueLanguage] = "English";
    v[kValuePersonal] = "C:\\Docs";
    v[kValueUserName] = "anna";
    v[kValueStartMenu] = "C:\\Start";
    v[kValuePrograms] = "C:\\Start\\Programs";
    v[kValueWorkFolderName] = "qx101112";
    v[kValueCompanyName] = "Acme";
    v[kValuePublisher] = "Morvaine";
    v[kValueProductVersion] = "2.0";
    return v;
}

LiveInstallValues SameFolders() {
    return {"{PC}", "C:\\Program Files\\Trombela\\", "C:\\Program Files\\Trombela\\"};
}

struct Case {
    const char* name;
    const char* text;
    const char* expected;
};

class EngineExpandPath : public ::testing::TestWithParam<Case> {};

TEST_P(EngineExpandPath, Expands) {
    const std::vector<EngineVariable> variables = {
        {"%PORT%", "unused", "8080"},
        {"%DIR%", "", "<InstallDir>"},
        {"%FIRST%", "", "%SECOND%"},   // a later variable's marker: expanded again
        {"%SECOND%", "", "two"},
        {"%THIRD%", "", "%FIRST%"},    // an earlier one's: stays
    };
    EXPECT_EQ(ExpandPath(GetParam().text, SampleValues(), variables, SameFolders()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineExpandPath,
    ::testing::Values(
        Case{"NoBracketUnchanged", "C:\\\\x %PORT%", "C:\\\\x %PORT%"},
        Case{"SquareBracketsAreNotTokens", "<x>[InstallDir]", "<x>[InstallDir]"},
        Case{"ProgramFiles", "<ProgramFilesFolder>\\App", "C:\\Program Files\\App"},
        Case{"SystemFolder", "<SystemFolder>x.dll", "C:\\Windows\\system32\\x.dll"},
        Case{"WindowsFolder", "<WindowsFolder>\\Installer\\<ProductCode>\\uninstall.log",
             "C:\\Windows\\Installer\\{PC}\\uninstall.log"},
        Case{"CommonFiles", "<CommonFilesFolder>", "C:\\Program Files\\Common Files"},
        Case{"WindowsVolume", "<WindowsVolume>\\boot", "C:\\boot"},
        Case{"Favorites", "<FavoritesFolder>", "C:\\Fav"},
        Case{"Personal", "<PersonalFolder>", "C:\\Docs"},
        Case{"Pictures", "<MyPicturesFolder>", "C:\\Pics"},
        Case{"TempWithItsBackslash", "<TempFolder>qx1\\a", "C:\\Temp\\qx1\\a"},
        Case{"TempJoinedWithBackslash", "<TempFolder>\\qx1", "C:\\Temp\\qx1"},
        Case{"SendTo", "<SendToFolder>", "C:\\SendTo"},
        Case{"Fonts", "<FontsFolder>\\a.ttf", "C:\\Windows\\Fonts\\a.ttf"},
        Case{"AppData", "<AppDataFolder>", "C:\\AppData"},
        Case{"ProductName", "<ProductName>", "Trombela"},
        Case{"InstallDirThenFileSingleBackslash", "<InstallDir>\\trombela.exe",
             "C:\\Program Files\\Trombela\\trombela.exe"},
        Case{"InstallDirWithBlank", "<Install Dir>x", "C:\\Program Files\\Trombela\\x"},
        Case{"ProductCode", "<ProductCode>", "{PC}"},
        Case{"CurrentDriveAndDirectory", "<CurrentDrive>|<CurrentDirectory>", "D:\\|D:\\pkg\\"},
        Case{"UserCompanyPublisherVersion", "<UserName> <CompanyName> <Publisher> <ProductVersion>",
             "anna Acme Morvaine 2.0"},
        Case{"ControllerOnlyTokensStay", "<USERNAME> <ResourceDir>", "<USERNAME> <ResourceDir>"},
        Case{"CaseSensitive", "<INSTALLDIR> <installdir>", "<INSTALLDIR> <installdir>"},
        Case{"UnknownTokenStays", "<Nowhere>\\x", "<Nowhere>\\x"},
        Case{"EveryOccurrence", "<ProductName>/<ProductName>", "Trombela/Trombela"},
        Case{"VariableAfterTokens", "<ProgramFilesFolder>:%PORT%", "C:\\Program Files:8080"},
        Case{"TokenInVariableValueStays", "<x>%DIR%", "<x><InstallDir>"},
        Case{"LaterVariableInValueExpanded", "<x>%FIRST%", "<x>two"},
        Case{"EarlierVariableInValueStays", "<x>%THIRD%", "<x>%FIRST%"},
        Case{"FourBackslashesBecomeTwo", "<x>a\\\\\\\\b", "<x>a\\\\b"},
        Case{"ThreeBackslashesBecomeTwo", "<x>a\\\\\\b", "<x>a\\\\b"},
        Case{"LoneBracket", ">", ">"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(EngineExpandPathOrder, AValueHoldingALaterTokenIsExpandedAgain) {
    EngineValues v = SampleValues();
    // <ProductName> is replaced before <InstallDir>, so a product name that
    // holds <InstallDir> comes out expanded; <ProgramFilesFolder> comes first,
    // so in a later value it stays.
    v[kValueProductName] = "<InstallDir>";
    v[kValueUserName] = "<ProgramFilesFolder>";
    EXPECT_EQ(ExpandPath("<ProductName>|<UserName>", v, {}, SameFolders()),
              "C:\\Program Files\\Trombela\\|<ProgramFilesFolder>");
}

TEST(EngineExpandPathOrder, InstallDirTokenReadsTheSnapshotNotTheLiveFolder) {
    LiveInstallValues live = SameFolders();
    live.productCode = "{OTHER}";
    EXPECT_EQ(ExpandPath("<InstallDir>|<ProductCode>", SampleValues(), {}, live),
              "C:\\Program Files\\Trombela\\|{OTHER}");
}

struct RerootCase {
    const char* name;
    const char* chosen;
    const char* standard;
    const char* text;
    const char* expected;
};

class EngineReroot : public ::testing::TestWithParam<RerootCase> {};

TEST_P(EngineReroot, Reroots) {
    const RerootCase& c = GetParam();
    EXPECT_EQ(ExpandPath(c.text, SampleValues(), {}, LiveInstallValues{"{PC}", c.chosen, c.standard}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineReroot,
    ::testing::Values(
        // The default folder followed by a backslash keeps a doubled one: the
        // step runs after the backslash step.
        RerootCase{"DefaultFolderMovesWithDoubledBackslash", "D:\\App\\", "C:\\Program Files\\App\\",
                   "<x>C:\\Program Files\\App\\data", "<x>D:\\App\\\\data"},
        RerootCase{"WithoutBracketNothingMoves", "D:\\App\\", "C:\\Program Files\\App\\",
                   "C:\\Program Files\\App\\data", "C:\\Program Files\\App\\data"},
        RerootCase{"SameFolderNothingMoves", "C:\\Program Files\\App\\", "C:\\Program Files\\App\\",
                   "<x>C:\\Program Files\\App\\data", "<x>C:\\Program Files\\App\\data"},
        RerootCase{"LoneBackslashNothingMoves", "\\", "C:\\Program Files\\App\\",
                   "<x>C:\\Program Files\\App\\data", "<x>C:\\Program Files\\App\\data"},
        RerootCase{"EmptyDefaultNothingMoves", "D:\\App\\", "", "<x>C:\\a", "<x>C:\\a"},
        RerootCase{"OneCharacterDefaultNothingMoves", "D:\\App\\", "C", "<x>C:\\a", "<x>C:\\a"},
        RerootCase{"EveryOccurrenceMoves", "E:\\", "C:\\A\\", "<x>C:\\A|C:\\A", "<x>E:\\|E:\\"},
        // The match is plain text: a folder whose name starts like the default moves too.
        RerootCase{"PrefixOfLongerNameMoves", "E:\\B\\", "C:\\A\\", "<x>C:\\Ab", "<x>E:\\B\\b"},
        // Re-rooting runs after tokens: an expanded token that yields the default moves.
        RerootCase{"TokenResultMoves", "E:\\Mine\\", "C:\\Program Files\\Trombela\\", "<InstallDir>x",
                   "E:\\Mine\\\\x"}),
    [](const ::testing::TestParamInfo<RerootCase>& info) { return std::string(info.param.name); });

TEST(EngineExpandPathBounds, AHostileVariableChainStopsAtTheFirstStepPastThePathLimit) {
    // Each variable's value repeats the next one's marker 64 times: fifty
    // steps would need 64^50 characters. Two steps fit in a path (4096
    // markers of four characters); the third would pass the longest path,
    // so it is not made and the expansion ends there.
    std::vector<EngineVariable> chain;
    for (int k = 0; k < kMaxVariables; ++k) {
        std::string value;
        for (int r = 0; r < 64; ++r) value += "%V" + std::to_string(k + 1) + "%";
        chain.push_back({"%V" + std::to_string(k) + "%", "", value});
    }
    std::string expected = "<x>";
    for (int r = 0; r < 64 * 64; ++r) expected += "%V2%";
    EXPECT_EQ(ExpandPath("<x>%V0%", SampleValues(), chain, SameFolders()), expected);
}

// A step whose result would pass the longest path the system accepts is not
// made, and nothing after it is: its marker and every later one stay.
struct BoundCase {
    const char* name;
    std::size_t valueSize;  // characters of %BIG%'s value
    bool expanded;          // whether %BIG% and the later %SMALL% are replaced
};

class EngineExpandPathLimit : public ::testing::TestWithParam<BoundCase> {};

TEST_P(EngineExpandPathLimit, StopsAtTheLongestPath) {
    const std::string text = "<x>%BIG%%SMALL%";
    const std::vector<EngineVariable> variables = {{"%BIG%", "", std::string(GetParam().valueSize, 'a')},
                                                   {"%SMALL%", "", "s"}};
    const std::string out = ExpandPath(text, SampleValues(), variables, SameFolders());
    if (GetParam().expanded)
        EXPECT_EQ(out, "<x>" + std::string(GetParam().valueSize, 'a') + "s");
    else
        EXPECT_EQ(out, text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineExpandPathLimit,
    ::testing::Values(
        // "<x>" and "%SMALL%" stay beside the value until the last step.
        BoundCase{"FillsThePathExactly", 32767 - 3 - 7, true},
        BoundCase{"OneCharacterTooMany", 32767 - 3 - 7 + 1, false},
        BoundCase{"FarBeyond", 1000000, false}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(EngineExpandPathBounds, AFileContentMayGrowBeyondAPath) {
    // Text files whose content is expanded are no paths: their bound is the file's.
    const std::string value(100000, 'a');
    const std::string out = ExpandText("<x>%BIG%", SampleValues(), {{"%BIG%", "", value}}, SameFolders(),
                                       static_cast<std::size_t>(kMaxExpandedText));
    EXPECT_EQ(out, "<x>" + value);
}

TEST(EngineExpandPathBounds, AHugeRerootStaysWithinTheLimit) {
    std::string text = "<x>";
    for (int i = 0; i < 100000; ++i) text += "C:\\A|";
    const std::string chosen(400, 'Z');
    const std::string out = ExpandPath(text, SampleValues(), {}, LiveInstallValues{"", chosen + "\\", "C:\\A\\"});
    // 100000 * 401 characters would pass the limit: the step is left out.
    EXPECT_EQ(out, text);
}

}  // namespace
}  // namespace qx
