// The file-list reader: pairs of CR LF lines, the attribute fields, the odd
// last line, lists without CR LF, and the limits of entry texts, folders and
// entries, each tested at the limit and one beyond.
#include "setup/base/table_limits.h"
#include "setup/engine/file_list.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Builds one list entry: the source line, then its attribute line, each ended by CR LF.
std::string Pair(const std::string& source, const std::string& attributes) {
    return source + "\r\n" + attributes + "\r\n";
}

// The attribute line is folder*flags*osBits*number|feature. The file name is the source line after
// its last backslash, and the whole source line is kept in sourceLine.
TEST(FileList, ReadsPairsInOrderWithEveryField) {
    const FileList list = ParseFileList(
        Pair("C:\\Build\\Trombela\\trombela.exe", "Destination Computer\\<InstallDir>*160*6*42|Program Files") +
        Pair("C:\\Build\\setup.ini", "Destination Computer\\<InstallDir>data\\*0*0*0|"));
    ASSERT_EQ(list.status, FileListStatus::kOk);
    ASSERT_EQ(list.entries.size(), 2u);
    const FileEntry& a = list.entries[0];
    EXPECT_EQ(a.fileName, "trombela.exe");
    EXPECT_EQ(a.sourceLine, "C:\\Build\\Trombela\\trombela.exe");
    EXPECT_EQ(a.folder, "Destination Computer\\<InstallDir>");
    EXPECT_EQ(a.flags, 160);
    EXPECT_EQ(a.osBits, 6);
    EXPECT_EQ(a.number, 42);
    EXPECT_EQ(a.feature, "Program Files");
    EXPECT_EQ(list.entries[1].fileName, "setup.ini");
    EXPECT_EQ(list.entries[1].feature, "");
}

// One attribute line and the fields expected from it; numbers that are absent stay 0.
struct AttributeCase {
    const char* name;
    const char* line;
    const char* folder;
    int flags, osBits, number;
    const char* feature;
};

class FileListAttributes : public ::testing::TestWithParam<AttributeCase> {};

// A fresh FileEntry is filled in place, so a field the line lacks keeps its default value.
TEST_P(FileListAttributes, SplitsFields) {
    FileEntry e;
    ParseAttributeLine(GetParam().line, e);
    EXPECT_EQ(e.folder, GetParam().folder);
    EXPECT_EQ(e.flags, GetParam().flags);
    EXPECT_EQ(e.osBits, GetParam().osBits);
    EXPECT_EQ(e.number, GetParam().number);
    EXPECT_EQ(e.feature, GetParam().feature);
}

// The first '|' splits off the feature, which keeps any later bars, and only the text before it is
// split at stars. Star fields beyond the fourth are dropped. Each number is read from its leading
// digits after blanks ("12x" gives 12, "abc" gives 0, " 9" gives 9), and a value too large for an
// int saturates at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Table, FileListAttributes,
    ::testing::Values(AttributeCase{"Full", "A\\*1*2*3|F", "A\\", 1, 2, 3, "F"},
                      AttributeCase{"FeatureKeepsLaterBars", "A*1*2*3|F|G", "A", 1, 2, 3, "F|G"},
                      AttributeCase{"NoFeature", "A*1*2*3", "A", 1, 2, 3, ""},
                      AttributeCase{"EmptyLine", "", "", 0, 0, 0, ""},
                      AttributeCase{"OnlyFolder", "A|F", "A", 0, 0, 0, "F"},
                      AttributeCase{"TwoFields", "A*7", "A", 7, 0, 0, ""},
                      AttributeCase{"ExtraStarsGoToD", "A*1*2*3*4|F", "A", 1, 2, 3, "F"},
                      AttributeCase{"NumbersWithText", "A*12x*abc* 9|", "A", 12, 0, 9, ""},
                      AttributeCase{"HugeNumberSaturates", "A*99999999999*0*0|", "A", 2147483647, 0, 0, ""},
                      AttributeCase{"BarBeforeStars", "A|B*1*2*3", "A", 0, 0, 0, "B*1*2*3"}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) { return std::string(info.param.name); });

// A whole list text, the status expected from it and how many entries it should give.
struct ShapeCase {
    const char* name;
    std::string text;
    FileListStatus status;
    std::size_t entries;
};

class FileListShapes : public ::testing::TestWithParam<ShapeCase> {};

// A refused list is all or nothing: it holds no entries and always carries a problem text.
TEST_P(FileListShapes, ReadsOrRefuses) {
    const FileList list = ParseFileList(GetParam().text);
    EXPECT_EQ(list.status, GetParam().status);
    EXPECT_EQ(list.entries.size(), GetParam().entries);
    if (list.status != FileListStatus::kOk) {
        EXPECT_TRUE(list.entries.empty());
        EXPECT_FALSE(list.problem.empty());
    }
}

// Lines end at CR LF or at a bare CR. A final line without an ending is dropped, and so is an odd
// last line, so a source line never becomes an entry without its attribute line. A line feed
// inside a CR-terminated line is ordinary text, but a list whose lines end only in line feeds is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, FileListShapes,
    ::testing::Values(
        ShapeCase{"Empty", "", FileListStatus::kOk, 0},
        ShapeCase{"OnePair", Pair("a\\x", "D*0*0*0|"), FileListStatus::kOk, 1},
        // A final line without CR LF is ignored: here the attribute line.
        ShapeCase{"LastLineWithoutCrLf", "a\\x\r\nD*0*0*0|", FileListStatus::kOk, 0},
        ShapeCase{"SecondPairCutOff", Pair("a\\x", "D*0*0*0|") + "b\\y\r\nD*0*0*0|", FileListStatus::kOk, 1},
        // An odd last line has no attribute line: it is ignored.
        ShapeCase{"OddLastLine", Pair("a\\x", "D*0*0*0|") + "b\\y\r\n", FileListStatus::kOk, 1},
        ShapeCase{"TrailingBlankLine", Pair("a\\x", "D*0*0*0|") + "\r\n", FileListStatus::kOk, 1},
        // A bare CR ends a line as well.
        ShapeCase{"BareCr", "a\\x\rD*0*0*0|\r", FileListStatus::kOk, 1},
        // Text after the first NUL is not part of the list.
        ShapeCase{"NulEndsList", Pair("a\\x", "D*0*0*0|") + std::string(1, '\0') + Pair("b\\y", "D*0*0*0|"),
                  FileListStatus::kOk, 1},
        // Line feeds without CR: a list written with other line ends is refused.
        ShapeCase{"LineFeedsOnly", "a\\x\nD*0*0*0|\n", FileListStatus::kBadLineEnds, 0},
        ShapeCase{"LineFeedTail", Pair("a\\x", "D*0*0*0|") + "b\\y\nD*0*0*0|\n", FileListStatus::kBadLineEnds, 0},
        ShapeCase{"LfInsideLineIsText", "a\n\\x\r\nD*0*0*0|\r\n", FileListStatus::kOk, 1}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The limit applies to the source line, the folder and the feature separately, and each is tested
// at exactly kMaxFileEntryText.
TEST(FileListLimits, EachTextMayHoldExactlyTheLimit) {
    const std::string longest(kMaxFileEntryText, 'n');
    const std::string folder(kMaxFileEntryText, 'd');
    const std::string feature(kMaxFileEntryText, 'f');
    // The source line is the longest text of the entry.
    const std::string source = longest.substr(0, kMaxFileEntryText - 2) + "\\x";
    // The second source line has no backslash, so its file name is the whole limit-length line.
    const FileList list = ParseFileList(Pair(source, folder + "*0*0*0|" + feature) + Pair(longest, "D*0*0*0|"));
    ASSERT_EQ(list.status, FileListStatus::kOk) << list.problem;
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].folder, folder);
    EXPECT_EQ(list.entries[0].feature, feature);
    EXPECT_EQ(list.entries[1].fileName, longest);
}

struct OverlongCase {
    const char* name;
    // Selects which text of the second entry is made one character too long.
    int which;  // 0 source line, 1 folder, 2 feature
};

class FileListOverlong : public ::testing::TestWithParam<OverlongCase> {};

// The valid first entry is discarded too, and the problem text names the offending entry counting
// from 1.
TEST_P(FileListOverlong, OneCharacterMoreRefusesTheWholeList) {
    const std::string over(kMaxFileEntryText + 1, 'z');
    std::string source = "a\\x", folder = "D", feature = "F";
    (GetParam().which == 0 ? source : GetParam().which == 1 ? folder : feature) = over;
    const FileList list =
        ParseFileList(Pair("ok\\first", "D*0*0*0|") + Pair(source, folder + "*0*0*0|" + feature));
    EXPECT_EQ(list.status, FileListStatus::kFieldTooLong);
    EXPECT_TRUE(list.entries.empty()) << "a list that cannot be held whole installs nothing";
    EXPECT_NE(list.problem.find("entry 2"), std::string::npos) << list.problem;
}

INSTANTIATE_TEST_SUITE_P(Table, FileListOverlong,
                         ::testing::Values(OverlongCase{"SourceLine", 0}, OverlongCase{"Folder", 1},
                                           OverlongCase{"Feature", 2}),
                         [](const ::testing::TestParamInfo<OverlongCase>& info) {
                             return std::string(info.param.name);
                         });

// Each pair gets a distinct source name. With distinctFolders each entry also gets its own folder
// d<i>\, so every entry adds a new directory; otherwise all entries share one folder.
std::string ManyPairs(int count, bool distinctFolders) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Pair("s\\f" + std::to_string(i), "Destination Computer\\<InstallDir>" +
                                                     (distinctFolders ? "d" + std::to_string(i) + "\\" : "") +
                                                     "*0*0*0|");
    return text;
}

// Exactly kMaxFileListEntries entries are accepted; one more refuses the list and leaves no
// entries.
TEST(FileListLimits, EntriesUpToTheLimitAreRead) {
    const FileList list = ParseFileList(ManyPairs(kMaxFileListEntries, false));
    EXPECT_EQ(list.status, FileListStatus::kOk);
    EXPECT_EQ(list.entries.size(), static_cast<std::size_t>(kMaxFileListEntries));
    const FileList over = ParseFileList(ManyPairs(kMaxFileListEntries + 1, false));
    EXPECT_EQ(over.status, FileListStatus::kTooManyEntries);
    EXPECT_TRUE(over.entries.empty());
}

// A text over kMaxFileListBytes is refused as too large even though it holds no line end that
// could form an entry.
TEST(FileListLimits, MoreBytesThanTheLimitAreRefusedUnread) {
    const std::string huge(static_cast<std::size_t>(kMaxFileListBytes) + 1, 'a');
    EXPECT_EQ(ParseFileList(huge).status, FileListStatus::kTooLarge);
}

// Adding a text already present returns true without a second row, and the comparison is
// case-sensitive, so "C:\APP" gets a row of its own. Rows stay in first-insertion order.
TEST(DirectoryTable, KeepsFirstOfEqualTextsAndCaseDifferentOnesApart) {
    DirectoryTable table;
    EXPECT_TRUE(table.Add("C:\\App"));
    EXPECT_TRUE(table.Add("C:\\App"));
    EXPECT_TRUE(table.Add("C:\\APP"));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Paths()[0], "C:\\App");
    EXPECT_EQ(table.Paths()[1], "C:\\APP");
}

// One trailing backslash is dropped from each folder: "<InstallDir>\" becomes "<InstallDir>", the
// same text as the third entry, so three entries give two rows, and "data\\" keeps one backslash.
// A null problem pointer is accepted.
TEST(DirectoryTable, FillDropsOneTrailingBackslashInListOrder) {
    const FileList list = ParseFileList(Pair("a\\x", "Destination Computer\\<InstallDir>\\*0*0*0|") +
                                        Pair("a\\y", "Destination Computer\\<InstallDir>data\\\\*0*0*0|") +
                                        Pair("a\\z", "Destination Computer\\<InstallDir>*0*0*0|"));
    DirectoryTable table;
    ASSERT_TRUE(FillDirectoryTable(list.entries, table, nullptr));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Paths()[0], "Destination Computer\\<InstallDir>");
    EXPECT_EQ(table.Paths()[1], "Destination Computer\\<InstallDir>data\\");
}

// Once the table is full, Add still returns true for a folder already in it but false for a new
// one.
TEST(DirectoryTable, HoldsExactlyTheLimitAndRefusesOneMore) {
    const FileList atLimit = ParseFileList(ManyPairs(kMaxDirectories, true));
    DirectoryTable table;
    std::string problem;
    EXPECT_TRUE(FillDirectoryTable(atLimit.entries, table, &problem));
    EXPECT_EQ(table.Count(), kMaxDirectories);
    // Folders already in the table still fit when it is full.
    EXPECT_TRUE(table.Add(table.Paths()[5]));
    EXPECT_FALSE(table.Add("one more"));

    // When one folder too many is filled, the table keeps the first kMaxDirectories folders, and
    // the failure is written through the problem pointer.
    const FileList over = ParseFileList(ManyPairs(kMaxDirectories + 1, true));
    DirectoryTable full;
    EXPECT_FALSE(FillDirectoryTable(over.entries, full, &problem));
    EXPECT_NE(problem.find("1600"), std::string::npos) << problem;
    EXPECT_EQ(full.Count(), kMaxDirectories);
}

// A folder text and file name, and the destination path expected from joining them.
struct DestinationCase {
    const char* name;
    const char* folder;
    const char* fileName;
    const char* expected;
};

class FileDestination : public ::testing::TestWithParam<DestinationCase> {};

// Every "Destination Computer\" is removed, a backslash is added unless the folder already ends in
// one, and then the name follows; an empty folder gives "\c".
TEST_P(FileDestination, JoinsFolderAndName) {
    FileEntry e;
    e.folder = GetParam().folder;
    e.fileName = GetParam().fileName;
    EXPECT_EQ(DestinationText(e), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileDestination,
    ::testing::Values(
        DestinationCase{"PrefixRemovedBackslashAdded", "Destination Computer\\<InstallDir>", "a.exe",
                        "<InstallDir>\\a.exe"},
        DestinationCase{"EndingBackslashKept", "Destination Computer\\<ProgramFilesFolder>\\App\\", "a.exe",
                        "<ProgramFilesFolder>\\App\\a.exe"},
        DestinationCase{"EveryPrefixRemoved", "Destination Computer\\X\\Destination Computer\\Y", "b",
                        "X\\Y\\b"},
        DestinationCase{"NoPrefix", "C:\\Direct", "c", "C:\\Direct\\c"},
        DestinationCase{"EmptyFolder", "", "c", "\\c"}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

// The copy's name is the folder, "F", the entry index, "_" and the file name. No backslash is
// inserted, so the folder must already end in one.
TEST(FilePayload, NamesTheExtractedCopyByIndex) {
    EXPECT_EQ(PayloadPath("C:\\Temp\\qx1\\", 2, "setup.ini"), "C:\\Temp\\qx1\\F2_setup.ini");
    EXPECT_EQ(PayloadPath("D:\\pkg\\DiskImage1\\", 0, "trombela.exe"), "D:\\pkg\\DiskImage1\\F0_trombela.exe");
}

}  // namespace
}  // namespace qx
