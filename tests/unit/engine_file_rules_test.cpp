// What the file installation does with one entry: operating-system bits,
// flags, keep-existing, the feature and the Minimal set-up type, as a table.
#include "setup/engine/file_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace qx {
namespace {

// One table row: an entry's operating-system bit mask, the running system's name, and whether
// OsBitsPass should accept that pair.
struct OsCase {
    int bits;
    const char* osName;
    bool passes;
};

// The fixture only carries the OsCase parameter type, and each row of the table below runs as its
// own instance.
class FileOsBits : public ::testing::TestWithParam<OsCase> {};

TEST_P(FileOsBits, PassesOnlyTheNamedSystems) {
    // The mask and system name are streamed into the failure text because instances are numbered,
    // not named, so a failing row could not be identified without them.
    EXPECT_EQ(OsBitsPass(GetParam().bits, GetParam().osName), GetParam().passes)
        << GetParam().bits << " on " << GetParam().osName;
}

// The rows pin the mask rules. Masks 0, 1 and 255 accept every name, even the empty one, and 3
// accepts "XP" through its bit 1. Mask 6 accepts "98" and "98SE", while 2 alone refuses "98SE" and
// 4 alone refuses "98". Bits 8 to 256 each accept one name. 512 is ignored, so 512 + 256 behaves
// like 256. Names must match exactly, with no case folding or blank trimming.
INSTANTIATE_TEST_SUITE_P(
    Table, FileOsBits,
    ::testing::Values(
        OsCase{256, "VIS", true}, OsCase{256, "XP", false}, OsCase{256, "", false},
        OsCase{6, "98", true}, OsCase{6, "98SE", true}, OsCase{6, "ME", false}, OsCase{6, "VIS", false},
        OsCase{0, "VIS", true}, OsCase{0, "", true}, OsCase{255, "NT4", true}, OsCase{255, "", true},
        OsCase{1, "VIS", true}, OsCase{1, "", true}, OsCase{3, "XP", true},
        OsCase{8, "ME", true}, OsCase{16, "NT4", true}, OsCase{32, "2000", true}, OsCase{64, "XP", true},
        OsCase{128, "NET", true}, OsCase{128, "XP", false}, OsCase{64 + 128, "NET", true},
        OsCase{2, "98SE", false}, OsCase{4, "98", false},
        // Bits beyond 256 name no system.
        OsCase{512, "VIS", false}, OsCase{512 + 256, "VIS", true},
        // Names are compared exactly.
        OsCase{256, "vis", false}, OsCase{64, "XP ", false}));

// Both 1 and 2 set readOnly. Each further power of two up to 256 sets one field: 4 hidden, 8
// system, 16 critical, 32 keepExisting, 64 notLogged, 128 registerServer, 256 expandContent.
TEST(FileFlagsTable, DecodesEveryBit) {
    EXPECT_TRUE(DecodeFileFlags(1).readOnly);
    EXPECT_TRUE(DecodeFileFlags(2).readOnly);
    EXPECT_FALSE(DecodeFileFlags(4).readOnly);
    // 511 is bits 1 through 256 together, so every decoded field must be true.
    const FileFlags all = DecodeFileFlags(511);
    EXPECT_TRUE(all.readOnly && all.hidden && all.system && all.critical && all.keepExisting && all.notLogged &&
                all.registerServer && all.expandContent);
    const FileFlags none = DecodeFileFlags(0);
    EXPECT_FALSE(none.readOnly || none.hidden || none.system || none.critical || none.keepExisting ||
                 none.notLogged || none.registerServer || none.expandContent);
    EXPECT_TRUE(DecodeFileFlags(4).hidden);
    EXPECT_TRUE(DecodeFileFlags(8).system);
    EXPECT_TRUE(DecodeFileFlags(16).critical);
    EXPECT_TRUE(DecodeFileFlags(32).keepExisting);
    EXPECT_TRUE(DecodeFileFlags(64).notLogged);
    EXPECT_TRUE(DecodeFileFlags(128).registerServer);
    EXPECT_TRUE(DecodeFileFlags(256).expandContent);
    // 512 lies above the decoded bits and must not spill into expandContent.
    EXPECT_FALSE(DecodeFileFlags(512).expandContent);
}

// The controller's feature table of the cases below.
int Lookup(const std::string& name) {
    // Feature states shared by every row through the static map. The rows show that "Help" (255)
    // makes an entry be recorded rather than copied, and a state of 0 lets it copy.
    static const std::map<std::string, int> table = {{"Program Files", 0}, {"Help", 255}, {"Tools", 0}};
    auto it = table.find(name);
    // A name outside the table returns -1, and the UnknownFeaturePasses row shows that -1 copies
    // just as 0 does.
    return it == table.end() ? -1 : it->second;
}

// One decision row: the entry's flags, OS mask and feature; facts about the run (destination,
// system name, whether the destination exists, Minimal set-up and its list, cancelled); and the
// action DecideEntry must return. The name becomes the test's name.
struct EntryCase {
    const char* name;
    int flags;
    int osBits;
    const char* feature;
    const char* destination;
    const char* osName;
    bool exists;
    bool minimal;
    const char* minimalList;
    bool cancelled;
    EntryAction expected;
};

class FileEntryDecision : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FileEntryDecision, Decides) {
    const EntryCase& c = GetParam();
    FileEntry e;
    e.flags = c.flags;
    e.osBits = c.osBits;
    e.feature = c.feature;
    EntryFacts facts;
    facts.destination = c.destination;
    facts.osName = c.osName;
    facts.cancelled = c.cancelled;
    facts.minimal = c.minimal;
    facts.minimalFeatureList = c.minimalList;
    // asked records whether DecideEntry consulted destinationExists, so the test can prove the
    // file system is touched only for keep-existing entries.
    bool asked = false;
    facts.destinationExists = [&] {
        asked = true;
        return c.exists;
    };
    facts.featureState = Lookup;
    // For the Minimal type the rows show a search of the entry's feature text for the list with
    // its semicolons removed. "A;B;" becomes "AB" and matches feature "AB". "Program Files" is
    // found inside "Program Files Extra". An empty feature fails against a non-empty list, and an
    // empty list matches every feature, so all entries copy.
    EXPECT_EQ(DecideEntry(e, facts), c.expected);
    // Only rows without the keep-existing bit (32) enforce this. With the bit set a call is
    // allowed but not required, because cancel or the OS test can end the decision first.
    if (!(c.flags & kFileKeepExisting)) {
        EXPECT_FALSE(asked) << "the file system is asked only for keep-existing";
    }
}

// These short aliases keep each table row on one or two lines.
constexpr EntryAction kNext = EntryAction::kNext;
constexpr EntryAction kStop = EntryAction::kStop;
constexpr EntryAction kRecord = EntryAction::kRecord;
constexpr EntryAction kCopy = EntryAction::kCopy;
// A plain destination, not ending in the empty-folder marker name, that all the ordinary rows
// share.
const char* const kDest = "C:\\App\\a.exe";

// The rows fix DecideEntry's order of checks. An empty-folder marker destination gives kNext even
// when cancelled. Cancel gives kStop before the OS mask is tested. A failed OS test gives kNext
// even for an entry keep-existing would record. Keep-existing with an existing destination records
// before the feature is looked up. A nonzero feature state records before the Minimal list is
// read. '|' is removed from the feature before the case-sensitive lookup.
INSTANTIATE_TEST_SUITE_P(
    Table, FileEntryDecision,
    ::testing::Values(
        EntryCase{"PlainCopy", 0, 0, "", kDest, "VIS", false, false, "", false, kCopy},
        EntryCase{"EmptyFolderMarkerIsNothing", 0, 0, "", "C:\\App\\rcsemptyfolder", "VIS", false, false, "", false,
                  kNext},
        EntryCase{"EmptyFolderMarkerEvenWhenCancelled", 0, 0, "", "C:\\App\\x\\rcsemptyfolder", "VIS", false, false,
                  "", true, kNext},
        EntryCase{"CancelStops", 0, 0, "", kDest, "VIS", false, false, "", true, kStop},
        EntryCase{"CancelBeforeOsTest", 0, 2, "", kDest, "VIS", false, false, "", true, kStop},
        EntryCase{"OtherSystemIsNothing", 0, 2, "", kDest, "VIS", false, false, "", false, kNext},
        EntryCase{"OtherSystemNotEvenRecorded", 128 | 32, 64, "Help", kDest, "VIS", true, true, "x;", false, kNext},
        EntryCase{"OwnSystemCopies", 0, 256, "", kDest, "VIS", false, false, "", false, kCopy},
        EntryCase{"KeepExistingPresentRecords", 32, 0, "", kDest, "VIS", true, false, "", false, kRecord},
        EntryCase{"KeepExistingAbsentCopies", 32, 0, "", kDest, "VIS", false, false, "", false, kCopy},
        EntryCase{"ExistingWithoutKeepCopies", 0, 0, "", kDest, "VIS", true, false, "", false, kCopy},
        EntryCase{"FeatureSelectedCopies", 0, 0, "Program Files", kDest, "VIS", false, false, "", false, kCopy},
        EntryCase{"FeatureNotSelectedRecords", 0, 0, "Help", kDest, "VIS", false, false, "", false, kRecord},
        EntryCase{"FeatureBarsRemovedForLookup", 0, 0, "He|lp", kDest, "VIS", false, false, "", false, kRecord},
        EntryCase{"UnknownFeaturePasses", 0, 0, "Extras", kDest, "VIS", false, false, "", false, kCopy},
        EntryCase{"FeatureNameCaseSensitive", 0, 0, "help", kDest, "VIS", false, false, "", false, kCopy},
        EntryCase{"MinimalFeatureInEntryCopies", 0, 0, "Program Files", kDest, "VIS", false, true, "Program Files;",
                  false, kCopy},
        EntryCase{"MinimalOtherFeatureRecords", 0, 0, "Tools", kDest, "VIS", false, true, "Program Files;", false,
                  kRecord},
        EntryCase{"MinimalNoFeatureRecords", 0, 0, "", kDest, "VIS", false, true, "Program Files;", false, kRecord},
        EntryCase{"MinimalEmptyListCopiesAll", 0, 0, "", kDest, "VIS", false, true, "", false, kCopy},
        EntryCase{"MinimalListJoinedWithoutSemicolons", 0, 0, "AB", kDest, "VIS", false, true, "A;B;", false, kCopy},
        EntryCase{"MinimalSubstringMatch", 0, 0, "Program Files Extra", kDest, "VIS", false, true,
                  "Program Files;", false, kCopy},
        EntryCase{"NotMinimalIgnoresList", 0, 0, "Tools", kDest, "VIS", false, false, "Program Files;", false,
                  kCopy},
        EntryCase{"FeatureTestBeforeMinimal", 0, 0, "Help", kDest, "VIS", false, true, "Help;", false, kRecord},
        EntryCase{"KeepExistingBeforeFeature", 32, 0, "Program Files", kDest, "VIS", true, false, "", false,
                  kRecord}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(FileWebSources, AddressNameAndConditionSuffix) {
    EXPECT_TRUE(IsWebSource("http://host/a.zip"));
    EXPECT_TRUE(IsWebSource("x ftp://host/a.zip"));
    EXPECT_FALSE(IsWebSource("C:\\Build\\https.txt"));
    EXPECT_EQ(WebAddress("http://host/dir/a.zip{Fresh Machine}"), "http://host/dir/a.zip");
    EXPECT_EQ(WebAddress("http://host/a.zip"), "http://host/a.zip");
    EXPECT_EQ(WebFileName("http://host/dir/a.zip"), "a.zip");
    EXPECT_EQ(WebFileName("noslash"), "noslash");
}


// Which line names an entry: only what this run wrote, or what an earlier
// installation of the product wrote, is the product's to remove.
TEST(FileLogLine, OnlyFilesOfTheProductAreLoggedAsItsOwn) {
    // Each row holds the entry's raw flags, whether this run wrote the file, whether an earlier
    // installation of the product already owned it, and the expected kind of log line.
    struct Case {
        int flags;
        bool written, ownedBefore;
        LoggedAs expected;
    } const cases[] = {
        {0, true, false, LoggedAs::kFile},
        {kFileKeepExisting, true, false, LoggedAs::kFile},
        // Kept because it was there, not chosen, or its failed copy ignored.
        {kFileKeepExisting, false, false, LoggedAs::kKept},
        {0, false, false, LoggedAs::kKept},
        // A second run that keeps the product's own file keeps it the product's.
        {kFileKeepExisting, false, true, LoggedAs::kFile},
        {kFileNotLogged, true, false, LoggedAs::kNothing},
        {kFileNotLogged | kFileKeepExisting, false, true, LoggedAs::kNothing},
    };
    // In these rows notLogged gives kNothing whatever was written or owned. Otherwise the result
    // is kFile when this run wrote the file or the product owned it before, and kKept when neither
    // holds.
    for (const Case& c : cases)
        EXPECT_EQ(LogLineFor(DecodeFileFlags(c.flags), c.written, c.ownedBefore), c.expected)
            << c.flags << " " << c.written << " " << c.ownedBefore;
}

// Builds an entry named "f" in the given folder, with a feature and an optional OS mask; the other
// fields keep their defaults.
FileEntry InFolder(const std::string& folder, const std::string& feature, int osBits = 0) {
    FileEntry e;
    e.fileName = "f";
    e.folder = folder;
    e.feature = feature;
    e.osBits = osBits;
    return e;
}

// The cases show FoldersToMake lists a folder once, with its trailing backslash removed, when at
// least one entry in it passes the OS mask, the feature state and the Minimal list. A shared
// folder is kept if any of its entries qualifies.
TEST(FileFolders, OnlyFoldersOfChosenEntriesAreMade) {
    EntryFacts facts;
    // Running system "XP": an entry masked 16 is refused, so its folder is not made, while one
    // masked 64 passes.
    facts.osName = "XP";
    // Only "Docs" gets a nonzero state, which keeps the "|Docs" folders out; "Core" and "Extra"
    // get 0.
    facts.featureState = [](const std::string& name) { return name == "Docs" ? 1 : 0; };
    struct Case {
        const char* name;
        std::vector<FileEntry> entries;
        bool minimal;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no features", {InFolder("<InstallDir>", ""), InFolder("<InstallDir>data\\", "")}, false,
         {"<InstallDir>", "<InstallDir>data"}},
        {"a feature not chosen",
         {InFolder("<InstallDir>", ""), InFolder("<InstallDir>docs\\", "|Docs"), InFolder("<InstallDir>docs", "|Docs")},
         false,
         {"<InstallDir>"}},
        {"a folder shared with a chosen entry is made",
         {InFolder("<InstallDir>docs\\", "|Docs"), InFolder("<InstallDir>docs\\", "|Core")}, false,
         {"<InstallDir>docs"}},
        {"another system's file", {InFolder("<InstallDir>nt4\\", "", 16), InFolder("<InstallDir>xp", "", 64)}, false,
         {"<InstallDir>xp"}},
        {"the Minimal type", {InFolder("<InstallDir>core\\", "|Core"), InFolder("<InstallDir>extra", "|Extra")}, true,
         {"<InstallDir>core"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a copy of the shared facts, so one case's minimal flag does not carry
        // into the next.
        EntryFacts f = facts;
        f.minimal = c.minimal;
        // The list is set in every case but only matters when minimal is true. "Core" is found in
        // "|Core" and not in "|Extra", so only the core folder is made.
        f.minimalFeatureList = "Core;";
        EXPECT_EQ(FoldersToMake(c.entries, f), c.expected);
    }
}

}  // namespace
}  // namespace qx
