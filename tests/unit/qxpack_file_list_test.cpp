// The builder's reading of data.inf and its choice of payload form and disk
// layout: tables of lists, options and sizes.
#include <gtest/gtest.h>

#include "tools/qxpack/build_form.h"
#include "tools/qxpack/file_list.h"

namespace {

// A shared attribute line: the destination folder, three fields each after a "*", then "|" and the
// feature name, ending in CR LF as every line must.
const std::string kAttr = "Destination Computer\\<InstallDir>*0*0*0|Program Files\r\n";

TEST(QxpackFileList, PairsBecomeNumberedEntries) {
    const std::string text = "C:\\Build\\Trombela\\trombela.exe\r\n" + kAttr +
                             "C:\\Build\\Trombela\\help\\readme.txt\r\nDestination Computer\\<InstallDir>\\help\\*1*0*0|Help\r\n"
                             "setup.ini\r\n" + kAttr;
    std::vector<qx::FileListEntry> list;
    std::string error;
    ASSERT_TRUE(qx::ReadFileList(text, &list, &error)) << error;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].line, 1);
    EXPECT_EQ(list[0].fileName, "trombela.exe");
    // destination is the attribute line's text before the first "*", with any trailing backslash
    // kept as written.
    EXPECT_EQ(list[0].destination, "Destination Computer\\<InstallDir>");
    EXPECT_EQ(list[1].index, 1);
    EXPECT_EQ(list[1].line, 3);
    EXPECT_EQ(list[1].fileName, "readme.txt");
    EXPECT_EQ(list[1].destination, "Destination Computer\\<InstallDir>\\help\\");
    EXPECT_EQ(list[2].fileName, "setup.ini");  // a source line without folder is all name
    // PayloadName puts "F", the entry index and an underscore before the file name, so two entries
    // with the same file name still get different payload names.
    EXPECT_EQ(qx::PayloadName(list[0]), "F0_trombela.exe");
    EXPECT_EQ(qx::PayloadName(list[2]), "F2_setup.ini");
}

TEST(QxpackFileList, EntriesWithoutPayload) {
    // A destination ending in the rcsemptyfolder marker, or a source that is an http or ftp
    // address, marks an entry that needs no payload.
    const std::string text = "C:\\x\\a.dll\r\nDestination Computer\\<InstallDir>\\rcsemptyfolder\\*0*0*0|Main\r\n"
                             "http://example.invalid/b.zip\r\n" + kAttr + "ftp://example.invalid/c.zip\r\n" + kAttr +
                             "C:\\x\\d.dll\r\n" + kAttr;
    std::vector<qx::FileListEntry> list;
    std::string error;
    ASSERT_TRUE(qx::ReadFileList(text, &list, &error)) << error;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(list[0].emptyFolder);
    EXPECT_TRUE(list[1].download);
    EXPECT_TRUE(list[2].download);
    EXPECT_FALSE(list[0].NeedsPayload());
    EXPECT_FALSE(list[1].NeedsPayload());
    EXPECT_TRUE(list[3].NeedsPayload());
    EXPECT_EQ(list[3].index, 3);  // entries without payload keep their place in the numbering
}

// The marker may also stand as the source's file name, as the demo's data
// folders do: setup tests the whole destination, folder and name.
TEST(QxpackFileList, EmptyFolderMarkerAsTheFileName) {
    // Here the marker is the last part of the source path and the destination has none, yet
    // emptyFolder is still set.
    const std::string text = "C:\\Build\\App\\Data\\rcsemptyfolder\r\nDestination Computer\\<InstallDir>Data\\*0*0*0|Main\r\n";
    std::vector<qx::FileListEntry> list;
    std::string error;
    ASSERT_TRUE(qx::ReadFileList(text, &list, &error)) << error;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].emptyFolder);
    EXPECT_FALSE(list[0].NeedsPayload());
}

TEST(QxpackFileList, ReadsAsSetupDoes) {
    std::vector<qx::FileListEntry> list;
    std::string error;
    // The text ends at a NUL, as setup reads it.
    ASSERT_TRUE(qx::ReadFileList(std::string("a.exe\r\n") + kAttr + std::string("\0garbage", 8), &list, &error));
    EXPECT_EQ(list.size(), 1u);
    // Only an LF right after a CR is skipped; any other character begins the next line.
    ASSERT_TRUE(qx::ReadFileList("a.exe\r_X*0*0*0|F\r", &list, &error)) << error;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].destination, "_X");
    // Empty text succeeds with an empty list, and the list filled by the call before is cleared,
    // not added to.
    ASSERT_TRUE(qx::ReadFileList("", &list, &error));
    EXPECT_TRUE(list.empty());
}

// One refusal case: a label for the trace, the list text, and a piece of text that must appear in
// the error.
struct Refusal {
    const char* name;
    std::string text;
    const char* message;
};

TEST(QxpackFileList, RefusesWhatSetupWouldMisread) {
    // 460 characters is more than the 455 the error messages give as the field limit.
    const std::string longName(460, 'n');
    const Refusal cases[] = {
        {"LF line ends", "a.exe\n" + std::string("X*0*0*0|F\n"), "line 1: lines end with LF alone"},
        {"no CR LF at the end", "a.exe\r\n" + kAttr + "b.exe", "line 3: the last line has no CR LF"},
        {"odd last line", "a.exe\r\n" + kAttr + "b.exe\r\n", "line 3: a source line without its attribute line"},
        {"no star", "a.exe\r\nDestination Computer\\<InstallDir>\r\n", "line 2: the attribute line has no"},
        {"overlong source", "C:\\" + longName + "\r\n" + kAttr, "entry 1 of the file list has a source path longer than 455"},
        {"overlong destination", "a.exe\r\n" + longName + "*0*0*0|F\r\n", "has a destination folder longer than 455"},
        {"overlong feature", "a.exe\r\nX*0*0*0|" + longName + "\r\n", "has a feature name longer than 455"},
        {"no file name", "C:\\Build\\\r\n" + kAttr, "line 1: the source line's file name \"\""},
        {"forward slashes", "C:/Build/a.exe\r\n" + kAttr, "is not a name a file can have"},
        {"wildcard", "C:\\Build\\a*.exe\r\n" + kAttr, "is not a name a file can have"},
        {"dot dot", "C:\\Build\\..\r\n" + kAttr, "is not a name a file can have"},
        {"trailing dot", "C:\\Build\\a.\r\n" + kAttr, "is not a name a file can have"},
        {"empty source", "\r\n" + kAttr, "line 1: empty source line"},
        {"lone LF inside", "a\n.exe\r\n" + kAttr, "line 1: a line break inside an entry"},
        {"second pair broken", "a.exe\r\n" + kAttr + "b.exe\r\nnostar\r\n", "line 4: the attribute line has no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qx::FileListEntry> list;
        std::string error;
        // Each case must fail and its error must contain the expected piece; the full error is
        // printed when the piece is missing.
        EXPECT_FALSE(qx::ReadFileList(c.text, &list, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(QxpackFileList, FieldsAtTheLimitAreKept) {
    // "C:\" plus 452 characters makes a source line of exactly 455, as the size check at the end
    // confirms.
    const std::string name(455 - 3, 'n');
    const std::string feature(455, 'f');
    std::vector<qx::FileListEntry> list;
    std::string error;
    // Both the source and the feature name sit exactly at 455 and are accepted, so the limit
    // includes its own value.
    ASSERT_TRUE(qx::ReadFileList("C:\\" + name + "\r\nX*0*0*0|" + feature + "\r\n", &list, &error)) << error;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].sourceLine.size(), 455u);
}

// With FromScript, the build value picks the form: "Split Files" gives Split, "Disk Image" gives
// DiskImage, and any other value, even one with a trailing space, gives Cabinet. Any other request
// overrides the build value, except that a Split request and a "Split Files" build must go
// together; a mismatch fails with an error naming "Split Files".
TEST(QxpackForm, ResolvedFromTheRequestAndTheScript) {
    using F = qx::PayloadForm;
    const struct {
        F requested;
        const char* build;
        bool ok;
        F form;
    } cases[] = {
        {F::FromScript, "Split Files", true, F::Split},
        {F::FromScript, "Disk Image", true, F::DiskImage},
        {F::FromScript, "", true, F::Cabinet},
        {F::FromScript, "Compressed", true, F::Cabinet},
        {F::FromScript, "Split Files ", true, F::Cabinet},  // setup compares the whole value
        {F::Cabinet, "Disk Image", true, F::Cabinet},
        {F::DiskImage, "", true, F::DiskImage},
        {F::Split, "Split Files", true, F::Split},
        {F::Split, "Disk Image", false, F::Split},
        {F::Cabinet, "Split Files", false, F::Cabinet},
        {F::DiskImage, "Split Files", false, F::DiskImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(qx::PayloadFormName(c.requested)) + " / " + c.build);
        F form = F::FromScript;
        std::string error;
        EXPECT_EQ(qx::ResolvePayloadForm(c.requested, c.build, &form, &error), c.ok) << error;
        if (c.ok) EXPECT_EQ(form, c.form);
        else EXPECT_NE(error.find("Split Files"), std::string::npos) << error;
    }
}

TEST(QxpackForm, OptionWords) {
    qx::PayloadForm f;
    // Option words are lower case only; "Cabinet" and an empty word are refused.
    EXPECT_TRUE(qx::ParsePayloadForm("cabinet", &f));
    EXPECT_EQ(f, qx::PayloadForm::Cabinet);
    EXPECT_TRUE(qx::ParsePayloadForm("diskimage", &f));
    EXPECT_EQ(f, qx::PayloadForm::DiskImage);
    EXPECT_TRUE(qx::ParsePayloadForm("split", &f));
    EXPECT_EQ(f, qx::PayloadForm::Split);
    EXPECT_FALSE(qx::ParsePayloadForm("Cabinet", &f));
    EXPECT_FALSE(qx::ParsePayloadForm("", &f));
}

// A whole number with an optional k, M or G suffix, multiplied by 1024, 2^20 or 2^30: "1440k"
// gives 1440 × 1024 = 1474560. Zero, an empty text, a bare suffix, a sign, a two-letter suffix, a
// fraction and results too large for 64 bits, before or after the multiplying, are refused.
TEST(QxpackForm, ByteSizes) {
    const struct {
        const char* text;
        bool ok;
        std::uint64_t bytes;
    } cases[] = {
        {"1457664", true, 1457664},
        {"1440k", true, 1474560},
        {"1440K", true, 1474560},
        {"650M", true, 650ull << 20},
        {"4G", true, 4ull << 30},
        {"0", false, 0},
        {"", false, 0},
        {"k", false, 0},
        {"-5", false, 0},
        {"12kb", false, 0},
        {"1.5M", false, 0},
        {"99999999999999999999", false, 0},
        {"17179869184G", false, 0},  // 2^34 GiB does not fit 64 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // bytes starts at 7, so a success that left it unset would not match; on failure its value
        // is not checked.
        std::uint64_t bytes = 7;
        EXPECT_EQ(qx::ParseByteSize(c.text, &bytes), c.ok);
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
}

TEST(QxpackSplit, DiskNames) {
    // Disk folders, cabinets and labels use the number as given, with no padding.
    EXPECT_EQ(qx::DiskFolderName(1), "Disk1");
    EXPECT_EQ(qx::DiskFolderName(12), "Disk12");
    EXPECT_EQ(qx::CabinetFileName(3), "file3.cab");
    EXPECT_EQ(qx::DiskLabel(2), "DISK2");
}

// The room is the disk size minus the files and the reserve: 1474560 − 20000 = 1454560, and
// 1154560 with 300000 more reserved. Room below kMinimumCabinetRoom fails (min + 100 − 101 is one
// short), a sum that overflows fails, and room above kMaximumCabinetRoom is cut down to that
// maximum.
TEST(QxpackSplit, FirstCabinetRoom) {
    const std::uint64_t min = qx::kMinimumCabinetRoom;
    const struct {
        std::uint64_t disk, files, reserve;
        bool ok;
        std::uint64_t room;
    } cases[] = {
        {1474560, 20000, 0, true, 1454560},
        {1474560, 20000, 300000, true, 1154560},
        {min + 100, 100, 0, true, min},
        {min + 100, 101, 0, false, 0},
        {1000, 2000, 0, false, 0},
        {1474560, 0, ~0ull, false, 0},  // a reserve that overflows the sum
        {8ull << 30, 1000, 0, true, qx::kMaximumCabinetRoom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disk << " " << c.files << " " << c.reserve);
        std::uint64_t room = 0;
        std::string error;
        // On success room must match; on failure the error must mention the first cabinet,
        // file1.cab.
        EXPECT_EQ(qx::FirstCabinetRoom(c.disk, c.files, c.reserve, &room, &error), c.ok);
        if (c.ok) EXPECT_EQ(room, c.room);
        else EXPECT_NE(error.find("no room for file1.cab"), std::string::npos);
    }
}

}  // namespace
