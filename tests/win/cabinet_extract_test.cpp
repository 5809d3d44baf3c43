// Cabinet extraction under Wine with the system's cabinet library: real
// cabinets made by the builder's writer, crafted entry names, damaged
// cabinets, and what lands on disk (names, content, times, attributes).
#include "setup/controller/globals.h"
#include "setup/payload/compress.h"
#include "support/cabinet_bench.h"
#include "tools/trace_monitor/trace_monitor.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>

namespace {

using cabbench::CabEntry;
using cabbench::FreshFolder;
using cabbench::ReadBytes;
using cabbench::WriteBytes;

// Keeps each WriteLog call as one "key=value" string in call order, so a test can compare the
// exact sequence the extraction logged.
class RecordingLog : public qx::IUninstallLog {
public:
    void WriteLog(const std::string& key, const std::string& value) override { lines.push_back(key + "=" + value); }
    std::vector<std::string> lines;
};

// The names of the files directly in a folder.
std::set<std::string> FilesIn(const std::string& folder) {
    // The folder must end in a backslash, since "*" is appended directly; subfolders come back
    // with a trailing backslash and "." and ".." are skipped. A folder that cannot be listed gives
    // an empty set.
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(data.cFileName);
        else if (std::string(data.cFileName) != "." && std::string(data.cFileName) != "..")
            names.insert(std::string(data.cFileName) + "\\");
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// Each test gets a fresh root with a package folder, which holds file1.cab, and a work folder,
// which receives the compressed form's files.
class CabinetExtract : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = FreshFolder(name);
        package_ = root_ + "package\\";
        work_ = root_ + "work\\";
        CreateDirectoryA(package_.c_str(), nullptr);
        CreateDirectoryA(work_.c_str(), nullptr);
        // These globals are process-wide, so SetUp sets all four again before each test; the
        // kFlagOn set by some tests does not leak into the next one.
        qx::g_PackageFolder = package_;
        qx::g_WorkFolder = work_;
        qx::g_InstallDir = root_ + "install";  // without backslash, as the engine may give it
        qx::g_SplitFilesMode = 0;
    }
    void TearDown() override { cabbench::RemoveTree(root_); }

    // Builds a new CCompress for each call and returns what UnCompress returns: 1 on success and 0
    // on failure in the cases below.
    int Extract(qx::IUninstallLog* log = nullptr) {
        qx::CCompress compress;
        return compress.UnCompress(nullptr, log);
    }

    std::string root_, package_, work_;
};

// Folder parts, parent steps, drive letters, roots and forward slashes are all dropped down to the
// last name, so "..\\..\\..\\outside.txt" lands as work\outside.txt.
TEST_F(CabinetExtract, EveryEntryLandsFlatInTheWorkFolder) {
    cabbench::MakeCabinet(package_, {
                                        {"F0_trombela.exe", cabbench::RandomBytes(200000, 1)},
                                        {"sub\\a.txt", "from a folder"},
                                        {"..\\evil.txt", "climbing out"},
                                        {"..\\..\\..\\outside.txt", "far out"},
                                        {"C:\\x.txt", "absolute"},
                                        {"\\rooted.txt", "rooted"},
                                        {"D:drive.txt", "drive relative"},
                                        {"sub/unix.txt", "forward slash"},
                                    });
    ASSERT_EQ(Extract(), 1);
    EXPECT_EQ(qx::LastExtractionStatus(), qx::kExtractionOk);
    EXPECT_EQ(FilesIn(work_), (std::set<std::string>{"F0_trombela.exe", "a.txt", "evil.txt", "outside.txt", "x.txt",
                                                     "rooted.txt", "drive.txt", "unix.txt"}));
    EXPECT_TRUE(ReadBytes(work_ + "F0_trombela.exe") == cabbench::RandomBytes(200000, 1));
    EXPECT_EQ(ReadBytes(work_ + "evil.txt"), "climbing out");
    EXPECT_EQ(ReadBytes(work_ + "x.txt"), "absolute");
    // Nothing reached the folders above the work folder.
    EXPECT_EQ(FilesIn(root_), (std::set<std::string>{"package\\", "work\\"}));
    EXPECT_EQ(FilesIn(package_), (std::set<std::string>{"file1.cab"}));
    EXPECT_EQ(GetFileAttributesA("C:\\x.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CabinetExtract, NamesWithNothingUsableAreNotWritten) {
    // Each of these names is left with nothing writable once reduced: dots only, a name that ends
    // in a folder separator, or a device name. The extraction still succeeds and writes kept.txt.
    cabbench::MakeCabinet(package_, {{"..", "dots"},
                                     {"sub\\", "folder only"},
                                     {"NUL", "device"},
                                     {"con.txt", "device too"},
                                     {"...", "dots"},
                                     {"kept.txt", "kept"}});
    ASSERT_EQ(Extract(), 1);
    EXPECT_EQ(FilesIn(work_), (std::set<std::string>{"kept.txt"}));
    EXPECT_EQ(FilesIn(root_), (std::set<std::string>{"package\\", "work\\"}));
}

TEST_F(CabinetExtract, UtfNamesAreWrittenInTheAnsiCodePage) {
    // "café.txt" in UTF-8, marked as such (0x80) in the entry.
    cabbench::MakeCabinet(package_, {{"caf\xc3\xa9.txt", "utf", 0xA0}});
    ASSERT_EQ(Extract(), 1);
    EXPECT_EQ(FilesIn(work_), (std::set<std::string>{"caf\xe9.txt"}));
}

TEST_F(CabinetExtract, TimesBecomeUtcCreationAndLastWriteTimes) {
    const FILETIME stamp = cabbench::UtcTime(2007, 6, 15, 13, 45, 30);
    const FILETIME winter = cabbench::UtcTime(1999, 12, 31, 23, 59, 58);
    // CompareFileTime returns 0 only for equal times, so any shift between the stored stamp and
    // the file's times, such as one between local time and UTC, fails the checks below.
    cabbench::MakeCabinet(package_, {{"a.txt", "a", -1, stamp}, {"b.txt", "b", -1, winter}});
    ASSERT_EQ(Extract(), 1);
    for (const auto& [name, expected] : {std::make_pair("a.txt", stamp), std::make_pair("b.txt", winter)}) {
        SCOPED_TRACE(name);
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExA((work_ + name).c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &expected), 0);
        EXPECT_EQ(CompareFileTime(&data.ftCreationTime, &expected), 0);
        // The last-access time is left as writing the file made it.
        EXPECT_NE(CompareFileTime(&data.ftLastAccessTime, &expected), 0);
    }
}

TEST_F(CabinetExtract, OnlyReadOnlyHiddenSystemAndArchiveAreApplied) {
    // Stored attribute bits of the cabinet entry next to the file attributes expected on disk;
    // 0x27 is 0x01 | 0x02 | 0x04 | 0x20, so all four kept bits arrive together.
    const struct {
        int stored;
        DWORD expected;
    } cases[] = {
        {0x01, FILE_ATTRIBUTE_READONLY},
        {0x02, FILE_ATTRIBUTE_HIDDEN},
        {0x04, FILE_ATTRIBUTE_SYSTEM},
        {0x20, FILE_ATTRIBUTE_ARCHIVE},
        {0x27, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
        {0x40 | 0x20, FILE_ATTRIBUTE_ARCHIVE},  // "run after extraction" is not an attribute
        {0x10 | 0x08, 0},                      // directory and volume bits would make no sense on a file
    };
    std::vector<CabEntry> entries;
    // Entry i is named f<i>.bin so each file on disk maps back to its case by index.
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        entries.push_back({"f" + std::to_string(i) + ".bin", "x", cases[i].stored});
    cabbench::MakeCabinet(package_, entries);
    ASSERT_EQ(Extract(), 1);
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].stored);
        DWORD a = GetFileAttributesA((work_ + "f" + std::to_string(i) + ".bin").c_str());
        ASSERT_NE(a, INVALID_FILE_ATTRIBUTES);
        // Wine reports the archive bit on every file of a Unix file system,
        // so only its presence is checked.
        const DWORD relevant = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DIRECTORY;
        EXPECT_EQ(a & relevant, cases[i].expected & relevant);
        if (cases[i].expected & FILE_ATTRIBUTE_ARCHIVE) {
            EXPECT_NE(a & FILE_ATTRIBUTE_ARCHIVE, 0u);
        }
    }
}

// The split form unpacks into the installation folder, where a file of an
// earlier installation is replaced whole.
TEST_F(CabinetExtract, AnExistingFileIsReplacedWhole) {
    const std::string install = root_ + "install\\";
    CreateDirectoryA(install.c_str(), nullptr);
    // With kFlagOn the files go into the installation folder rather than the work folder, where
    // old files with their own attributes already sit.
    qx::g_SplitFilesMode = qx::kFlagOn;
    WriteBytes(install + "long.txt", std::string(100000, 'o'));
    WriteBytes(install + "locked.txt", "old read-only");
    SetFileAttributesA((install + "locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(install + "hidden.txt", "old hidden");
    SetFileAttributesA((install + "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // locked.txt is stored as 0x21, read-only plus archive, and hidden.txt as 0x20, archive only,
    // so the new attributes come from the entries and not from the old files.
    cabbench::MakeCabinet(package_, {{"long.txt", "short"}, {"locked.txt", "new", 0x21}, {"hidden.txt", "new", 0x20}});
    ASSERT_EQ(Extract(), 1);
    // No tail of the longer old file is left behind.
    EXPECT_EQ(ReadBytes(install + "long.txt"), "short");
    EXPECT_EQ(ReadBytes(install + "locked.txt"), "new");
    EXPECT_EQ(ReadBytes(install + "hidden.txt"), "new");
    EXPECT_EQ(GetFileAttributesA((install + "hidden.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_NE(GetFileAttributesA((install + "locked.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // Makes the file writable again before TearDown removes the tree.
    SetFileAttributesA((install + "locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The work folder is made new for the run: a file already in it was put
// there by someone else, and is never opened.
TEST_F(CabinetExtract, AFileAlreadyInTheWorkFolderIsNeverOpened) {
    WriteBytes(work_ + "planted.txt", "someone else's");
    cabbench::MakeCabinet(package_, {{"planted.txt", "from the cabinet"}});
    // Extraction fails with 0 here, and the planted file keeps its own content.
    EXPECT_EQ(Extract(), 0);
    EXPECT_EQ(ReadBytes(work_ + "planted.txt"), "someone else's");
}

TEST_F(CabinetExtract, TraceLinesOfASuccessfulExtraction) {
    qx::TraceMonitor monitor;
    ASSERT_TRUE(monitor.Start());
    cabbench::MakeCabinet(package_, {{"a.txt", "a"}});
    ASSERT_EQ(Extract(), 1);
    // A successful run ends with UnCompress5 and contains no UnCompress6, the line every failure
    // below ends with.
    EXPECT_EQ(monitor.Texts(), (std::vector<std::string>{"UnCompress", "CompactFilesTH1", "CompactFilesTH2",
                                                          "CompactFilesTH3", "CompactFilesTH4", "CompactFilesTH5",
                                                          "CompactFilesTH6", "CompactFilesTH7", "CompactFilesTH8",
                                                          "UnCompress2", "UnCompress3", "UnCompress5"}));
}

// name chooses how file1.cab is spoilt, status is the expected LastExtractionStatus, and
// lastTraces is the trace tail compared from CompactFilesTH2 on.
struct Failure {
    const char* name;
    int status;
    std::vector<std::string> lastTraces;  // from CompactFilesTH2 on
};

// Takes the CabinetExtract fixture, so each failure case gets its own fresh folders and reset
// globals.
class CabinetFailure : public CabinetExtract, public ::testing::WithParamInterface<Failure> {};

TEST_P(CabinetFailure, EndsWithItsStatusAndNoSuccess) {
    const Failure& f = GetParam();
    const std::string name = f.name;
    // Compressible text, so the damage falls into real compressed data.
    std::string payload;
    // Lines such as "entry 7919" for i = 1 and "entry 2944" for i = 13 (102947 % 100003) repeat
    // their words, so the payload compresses and spans much of the cabinet.
    for (int i = 0; i < 20000; ++i) payload += "entry " + std::to_string(i * 7919 % 100003) + "\n";
    if (name == "missing") {
        // no file1.cab at all
    } else if (name == "not a cabinet") {
        WriteBytes(package_ + "file1.cab", "MZ this is a program, not a cabinet" + std::string(1000, 'x'));
    } else if (name == "empty file") {
        WriteBytes(package_ + "file1.cab", "");
    } else {
        cabbench::MakeCabinet(package_, {{"first.txt", "first"}, {"big.bin", payload}});
        std::string cab = ReadBytes(package_ + "file1.cab");
        // Either the second half is cut off, or the middle third is XORed with 0x5A; for a
        // 3000-byte cabinet, bytes 1000 to 1999 are flipped.
        if (name == "truncated") cab.resize(cab.size() / 2);
        else
            for (std::size_t i = cab.size() / 3; i < cab.size() * 2 / 3; ++i) cab[i] = static_cast<char>(cab[i] ^ 0x5A);
        WriteBytes(package_ + "file1.cab", cab);
    }
    qx::TraceMonitor monitor;
    ASSERT_TRUE(monitor.Start());
    EXPECT_EQ(Extract(), 0);
    EXPECT_EQ(qx::LastExtractionStatus(), f.status);
    auto texts = monitor.Texts();
    // Traces before CompactFilesTH2 are not compared; the tail from there must match exactly.
    auto from = std::find(texts.begin(), texts.end(), "CompactFilesTH2");
    ASSERT_NE(from, texts.end());
    EXPECT_EQ(std::vector<std::string>(from, texts.end()), f.lastTraces);
    // Whatever was written of a damaged cabinet is never the whole payload.
    EXPECT_TRUE(ReadBytes(work_ + "big.bin") != payload);
    // A new extraction starts from no failure again.
    qx::CCompress again;
    // Only constructing a new CCompress, without any UnCompress call, brings the status back to
    // kExtractionOk.
    EXPECT_EQ(qx::LastExtractionStatus(), qx::kExtractionOk);
}

// A missing cabinet gives status 2 and stops after CompactFilesTH3; a file that is no cabinet, or
// is empty, gives 3 after TH4; truncated or corrupt data gives 4 after TH6. Every case then ends
// with UnCompress2 and UnCompress6.
INSTANTIATE_TEST_SUITE_P(
    Damaged, CabinetFailure,
    ::testing::Values(
        Failure{"missing", 2, {"CompactFilesTH2", "CompactFilesTH3", "UnCompress2", "UnCompress6"}},
        Failure{"not a cabinet", 3,
                {"CompactFilesTH2", "CompactFilesTH3", "CompactFilesTH4", "UnCompress2", "UnCompress6"}},
        Failure{"empty file", 3,
                {"CompactFilesTH2", "CompactFilesTH3", "CompactFilesTH4", "UnCompress2", "UnCompress6"}},
        Failure{"truncated", 4,
                {"CompactFilesTH2", "CompactFilesTH3", "CompactFilesTH4", "CompactFilesTH5", "CompactFilesTH6",
                 "UnCompress2", "UnCompress6"}},
        Failure{"corrupt", 4,
                {"CompactFilesTH2", "CompactFilesTH3", "CompactFilesTH4", "CompactFilesTH5", "CompactFilesTH6",
                 "UnCompress2", "UnCompress6"}}),
    [](const ::testing::TestParamInfo<Failure>& info) {
        // Test names in gtest may hold only letters, digits and underscores, so "not a cabinet"
        // becomes not_a_cabinet.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(CabinetExtract, ASplitSetWithEveryDiskPresentGoesIntoTheInstallationFolderAndIsLogged) {
    const std::string install = root_ + "install\\";
    CreateDirectoryA(install.c_str(), nullptr);
    qx::g_SplitFilesMode = qx::kFlagOn;
    // Three files of 150000 bytes with cabinets of at most 200000 bytes must give exactly three
    // cabinets, so files cross cabinet boundaries.
    const int cabinets = cabbench::MakeCabinetSet(package_,
                                                  {{"one.bin", cabbench::RandomBytes(150000, 1)},
                                                   {"two.bin", cabbench::RandomBytes(150000, 2)},
                                                   {"three.bin", cabbench::RandomBytes(150000, 3)}},
                                                  200000);
    ASSERT_EQ(cabinets, 3);
    RecordingLog log;
    ASSERT_EQ(Extract(&log), 1);  // no prompt: every cabinet and file1.cab are where setup looks
    EXPECT_TRUE(ReadBytes(install + "one.bin") == cabbench::RandomBytes(150000, 1));
    EXPECT_TRUE(ReadBytes(install + "two.bin") == cabbench::RandomBytes(150000, 2));
    EXPECT_TRUE(ReadBytes(install + "three.bin") == cabbench::RandomBytes(150000, 3));
    // Split mode logs one FILE line per extracted file, with its full installation path, in
    // cabinet order.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"FILE=" + install + "one.bin", "FILE=" + install + "two.bin",
                                                   "FILE=" + install + "three.bin"}));
    // Nothing of the split form goes to the work folder.
    EXPECT_TRUE(FilesIn(work_).empty());
}

TEST_F(CabinetExtract, TheCompressedFormLogsNothing) {
    cabbench::MakeCabinet(package_, {{"a.txt", "a"}});
    RecordingLog log;
    ASSERT_EQ(Extract(&log), 1);
    // The compressed form calls no WriteLog even when given a log.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CabinetExtract, CabinetsMadeByTheNativeBuilderAreRead) {
    // Made by the native qxpack (libgcab): tests/fixtures/cabinets/make.sh.
    const std::string source = std::string("Z:") + QX_SOURCE_DIR + "/tests/fixtures/cabinets/gcab_payload.cab";
    std::string path = source;
    for (char& c : path)
        if (c == '/') c = '\\';
    ASSERT_TRUE(CopyFileA(path.c_str(), (package_ + "file1.cab").c_str(), FALSE));
    ASSERT_EQ(Extract(), 1);
    EXPECT_EQ(FilesIn(work_), (std::set<std::string>{"F0_trombela.exe", "F1_font.dat", "license.rtf"}));
    EXPECT_TRUE(ReadBytes(work_ + "F0_trombela.exe") == std::string(300000, 'A'));
    EXPECT_EQ(ReadBytes(work_ + "license.rtf"), "{\\rtf1 licence}");
}

TEST_F(CabinetExtract, AnEmptyCabinetExtractsNothing) {
    cabbench::MakeCabinet(package_, {});
    // A valid cabinet with no entries still succeeds with 1, unlike the empty file above, which
    // fails with status 3.
    EXPECT_EQ(Extract(), 1);
    EXPECT_TRUE(FilesIn(work_).empty());
}

TEST_F(CabinetExtract, AnEmptyCabinetFromTheNativeBuilderExtractsNothing) {
    std::string path = std::string("Z:") + QX_SOURCE_DIR + "/tests/fixtures/cabinets/gcab_empty.cab";
    for (char& c : path)
        if (c == '/') c = '\\';
    ASSERT_TRUE(CopyFileA(path.c_str(), (package_ + "file1.cab").c_str(), FALSE));
    // The native builder's empty cabinet is read the same way as the writer's: success, and no
    // files.
    EXPECT_EQ(Extract(), 1);
    EXPECT_TRUE(FilesIn(work_).empty());
}

}  // namespace
