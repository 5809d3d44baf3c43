// The folder picker's checks of a typed folder and the level-by-level making
// of a missing one, with a file system kept in memory.
#include "setup/dialogs/folder_path_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace qx;

// The name becomes the test's name through the lambda at the end of the instantiation.
struct FormCase {
    const char* name;
    std::string path;
    bool valid;
};

class FolderForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(FolderForms, AreAcceptedOrRefused) {
    // Brackets around the path make leading or trailing spaces visible in a failure message.
    EXPECT_EQ(IsValidFolderForm(GetParam().path), GetParam().valid) << "[" << GetParam().path << "]";
}

// Builds the long names for the length-limit rows.
std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// The length limit is inclusive: "C:\" plus kMaxFolderPathLength - 3 letters is exactly
// kMaxFolderPathLength characters and passes, while one more fails. Device names are refused as
// whole names, also with an extension or as a middle level, while "console" and "COM0" pass. Only
// a drive root may end in a backslash, and non-ASCII bytes are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderForms,
    ::testing::Values(
        FormCase{"DriveRoot", "C:\\", true},
        FormCase{"LowerCaseDrive", "d:\\Apps", true},
        FormCase{"ProgramFolder", "C:\\Program Files\\App", true},
        FormCase{"TrailingBackslash", "C:\\Program Files\\App\\", false},
        FormCase{"DotsInsideAName", "C:\\a..b", true},
        FormCase{"NameEndingInADot", "C:\\a.", false},
        FormCase{"NameBeginningWithASpace", "C:\\ a", false},
        FormCase{"NameEndingInASpace", "C:\\a \\b", false},
        FormCase{"NameBeginningWithADot", "C:\\.hidden", false},
        FormCase{"NameWithATab", "C:\\a\tb", false},
        FormCase{"NameEndingInATab", "C:\\a\t", false},
        FormCase{"DotOnly", "C:\\.", false},
        FormCase{"DotDot", "C:\\a\\..\\b", false},
        FormCase{"DoubleBackslash", "C:\\a\\\\b", false},
        FormCase{"TwoCharacters", "C:", false},
        FormCase{"OneCharacter", "C", false},
        FormCase{"Empty", "", false},
        FormCase{"NoBackslashAfterColon", "C:a", false},
        FormCase{"NoDriveLetter", "1:\\a", false},
        FormCase{"NetworkShare", "\\\\server\\share", false},
        FormCase{"RelativeName", "folder\\sub", false},
        FormCase{"Quote", "C:\\a\"b", false},
        FormCase{"Star", "C:\\a*", false},
        FormCase{"Slash", "C:\\a/b", false},
        FormCase{"SecondColon", "C:\\a:b", false},
        FormCase{"LessThan", "C:\\a<b", false},
        FormCase{"GreaterThan", "C:\\a>b", false},
        FormCase{"Question", "C:\\a?", false},
        FormCase{"Bar", "C:\\a|b", false},
        FormCase{"ControlCharacter", std::string("C:\\a\x01z"), false},
        FormCase{"NewLine", "C:\\a\nb", false},
        FormCase{"AnsiLetters", "C:\\Pro\xb3\xeaty", true},
        FormCase{"DeviceName", "C:\\Apps\\con", false},
        FormCase{"DeviceNameWithExtension", "C:\\NUL.txt", false},
        FormCase{"SerialPort", "C:\\com1\\x", false},
        FormCase{"PrinterPort", "C:\\LPT9", false},
        FormCase{"NotADevice", "C:\\console", true},
        FormCase{"PortZeroIsAName", "C:\\COM0", true},
        FormCase{"LongestPath", "C:\\" + Repeat('a', kMaxFolderPathLength - 3), true},
        FormCase{"TooLong", "C:\\" + Repeat('a', kMaxFolderPathLength - 2), false},
        FormCase{"FarTooLong", "C:\\" + Repeat('a', 5000), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each level is a prefix of the path ending before a backslash past the drive, followed by the
// whole path; a drive root alone has no levels.
TEST(FolderLevels, ListEveryLevelBelowTheDrive) {
    EXPECT_EQ(FolderLevels("C:\\x\\y\\z"), (std::vector<std::string>{"C:\\x", "C:\\x\\y", "C:\\x\\y\\z"}));
    EXPECT_EQ(FolderLevels("C:\\Program Files"), (std::vector<std::string>{"C:\\Program Files"}));
    EXPECT_TRUE(FolderLevels("C:\\").empty());
    EXPECT_EQ(DriveRoot("E:\\a\\b"), "E:\\");
}

// Folders in memory; a level listed in refuse cannot be made, a level in
// files exists as a file.
struct MemoryFolders : FolderSystem {
    // The drive root and C:\x exist from the start, so creation in these tests begins below C:\x.
    std::set<std::string> folders{"C:\\", "C:\\x"};
    std::set<std::string> refuse, files;
    // Every create and remove call in order, failed ones included, so the tests can check what was
    // tried.
    std::vector<std::string> calls;
    bool IsFolder(const std::string& path) override { return folders.count(path) != 0; }
    // The call is logged before the checks, so refused attempts appear in calls; an existing path
    // also counts as a failure.
    bool CreateFolder(const std::string& path) override {
        calls.push_back("create " + path);
        if (refuse.count(path) || files.count(path) || folders.count(path)) return false;
        folders.insert(path);
        return true;
    }
    // Removes the path without checking that it is empty, and fails only when it is not a folder
    // here.
    bool RemoveEmptyFolder(const std::string& path) override {
        calls.push_back("remove " + path);
        return folders.erase(path) != 0;
    }
};

// C:\x passes IsFolder and is never created; the missing levels follow outermost first.
TEST(FolderCreation, MakesTheMissingLevelsOneAfterAnother) {
    MemoryFolders fs;
    FolderCreation result = CreateFolderLevels("C:\\x\\y\\z", fs);
    EXPECT_TRUE(result.made);
    EXPECT_EQ(fs.calls, (std::vector<std::string>{"create C:\\x\\y", "create C:\\x\\y\\z"}));
    EXPECT_TRUE(fs.IsFolder("C:\\x\\y\\z"));
    // The installation takes these as its own; C:\x was there.
    EXPECT_EQ(result.madeLevels, (std::vector<std::string>{"C:\\x\\y", "C:\\x\\y\\z"}));
}

// No level is missing, so neither create nor remove is called.
TEST(FolderCreation, AFolderThatExistsNeedsNothing) {
    MemoryFolders fs;
    EXPECT_TRUE(CreateFolderLevels("C:\\x", fs).made);
    EXPECT_TRUE(fs.calls.empty());
}

TEST(FolderCreation, ARefusedLevelTakesBackOnlyWhatThisCallMade) {
    MemoryFolders fs;
    fs.refuse = {"C:\\x\\y\\z"};
    FolderCreation result = CreateFolderLevels("C:\\x\\y\\z\\w", fs);
    EXPECT_FALSE(result.made);
    // failedLevel names the refused level, not the requested target.
    EXPECT_EQ(result.failedLevel, "C:\\x\\y\\z");
    // C:\x\y was made here and goes again; C:\x was there before and stays;
    // nothing after the refused level is tried.
    EXPECT_EQ(fs.calls, (std::vector<std::string>{"create C:\\x\\y", "create C:\\x\\y\\z", "remove C:\\x\\y"}));
    // Afterwards only the folders that were there before remain.
    EXPECT_EQ(fs.folders, (std::set<std::string>{"C:\\", "C:\\x"}));
}

// The file fails IsFolder, so creating it is tried and CreateFolder refuses it; no level was made
// before it, so nothing is removed.
TEST(FolderCreation, AFileInTheWayIsNotAFolder) {
    MemoryFolders fs;
    fs.files = {"C:\\x\\report"};
    FolderCreation result = CreateFolderLevels("C:\\x\\report\\old", fs);
    EXPECT_FALSE(result.made);
    EXPECT_EQ(result.failedLevel, "C:\\x\\report");
    EXPECT_EQ(fs.folders, (std::set<std::string>{"C:\\", "C:\\x"}));
}

// Each English message sets the path off with blank lines and keeps it exactly as typed, even a
// form IsValidFolderForm refuses.
TEST(FolderMessages, CarryThePathAsTyped) {
    EXPECT_EQ(InvalidFolderMessage("C:\\a."), "The folder:\n\nC:\\a.\n\nis invalid. Please reenter.");
    EXPECT_EQ(MissingFolderQuestion("C:\\new"),
              "The folder:\n\nC:\\new\n\ndoes not exist. Do you want the folder to be created?");
    EXPECT_EQ(UncreatableFolderMessage("C:\\x\\y"),
              "The folder:\n\nC:\\x\\y\n\ncan not be created. Please double check.");
}

// A language file's words: <Folder> marks the path's place, "\n" a line
// break; without the marker the path follows the words.
TEST(FolderMessages, WordsOfALanguageFileAroundThePath) {
    struct Case {
        const char* text;
        const char* before;
        const char* after;
    } const cases[] = {
        {"Folder:\\n\\n<Folder>\\n\\njest nieprawid\xB3owy.", "Folder:\n\n", "\n\njest nieprawid\xB3owy."},
        {"<Folder> nie istnieje", "", " nie istnieje"},
        {"Nie mo\xBFna utworzy\xE6 folderu:", "Nie mo\xBFna utworzy\xE6 folderu:\n\n", ""},
        {"a\\b <Folder> \\", "a\\b ", " \\"},
    };
    // Only kInvalid is checked. The rows show that without the marker two line breaks follow the
    // words, and that a backslash not followed by n stays as it is.
    for (const Case& c : cases) {
        const FolderMessageParts parts = FolderMessageWords(FolderMessage::kInvalid, c.text);
        EXPECT_EQ(parts.before, c.before) << c.text;
        EXPECT_EQ(parts.after, c.after) << c.text;
    }
}

}  // namespace
