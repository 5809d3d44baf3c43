// The file walk's pass decoded in this process: a cabinet of several MSZIP
// and stored folders reaches the sink's destinations byte-exact with the
// entries' times, the attributes the library's walk gives, and the names in
// the program's code page; damage in the data ends the walk as the library's
// failed copy does, with the half file's handle closed and left to the sink;
// a cabinet the reader does not take is left to the library.
#include "setup/controller/globals.h"
#include "setup/payload/cabinet_entry.h"
#include "setup/payload/cabinet_io.h"
#include "setup/payload/cabinet_sink.h"
#include "setup/payload/cabinet_walk_in_process.h"
#include "setup/payload/compress.h"
#include "support/cabinet_bench.h"
#include "tests/support/cabinet_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Answers each name the walk offers with a handle to the path mapped for it, or 0 when there is
// none, and records every open and every close in call order so tests can compare the two by
// index.
class RecordingSink : public qx::ICabinetEntrySink {
public:
    // Keys are the flat names the walk passes, with any folder part dropped: the entry stored as
    // sub\F1_b.bin is offered as F1_b.bin. A name missing here is answered with 0.
    std::map<std::string, std::string> destinations;  // flat name -> path
    std::vector<std::string> opened;
    struct Closed {
        std::string name;
        bool whole;
        unsigned attributes;
    };
    std::vector<Closed> closed;

    // An answer of 0 skips the entry. In the first test, skipped.txt is recorded here but is never
    // closed and never written.
    INT_PTR OpenEntry(const std::string& flatName) override {
        opened.push_back(flatName);
        auto it = destinations.find(flatName);
        if (it == destinations.end()) return 0;
        bool madeNew = false;
        return qx::cabinet_io::OpenDestination(it->second, false, &madeNew);
    }
    bool EntryClosed(const std::string& flatName, bool whole, unsigned attributes) override {
        closed.push_back({flatName, whole, attributes});
        // Returning true lets the walk go on to the next entry.
        return true;
    }
};

class CabinetInProcess : public ::testing::Test {
protected:
    // Both folders point at the fresh folder, so anything the walk writes lands under root_, and
    // TearDown removes all of it.
    void SetUp() override {
        root_ = cabbench::FreshFolder("in_process");
        qx::g_PackageFolder = root_;
        qx::g_WorkFolder = root_;
    }
    void TearDown() override { cabbench::RemoveTree(root_); }
    // Every test writes its cabinet under the same name, file1.cab. Callers of WalkEntries ignore
    // the returned path because that walk takes no path and reads this file from the package
    // folder.
    std::string Cabinet(const cabtest::Built& built) {
        cabbench::WriteBytes(root_ + "file1.cab", built.bytes);
        return root_ + "file1.cab";
    }
    std::string root_;
};

// Fixed-seed pseudo-random words, so the content compresses and is the same on every run. With
// seed 1, x becomes 1103527590, x >> 20 is 1052, 1052 & 63 is 28, and bit 8 of x is clear, so the
// text starts "word28 ". The result is cut to exactly n bytes.
std::string Text(std::size_t n, unsigned seed) {
    std::string s;
    unsigned x = seed;
    while (s.size() < n) {
        x = x * 1103515245u + 12345u;
        s += "word" + std::to_string(x >> 20 & 63) + (x & 0x100 ? "\n" : " ");
    }
    s.resize(n);
    return s;
}

// DOS date: years since 1980 in bits 9 to 15, month in bits 5 to 8, day in bits 0 to 4. 2020-02-29
// gives 40 << 9 | 2 << 5 | 29 = 20573.
std::uint16_t DosDate(int year, int month, int day) {
    return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
}
// Seconds are stored halved, so odd seconds lose one. 23:59:58 gives 23 << 11 | 59 << 5 | 29 =
// 49021.
std::uint16_t DosTime(int hour, int minute, int second) {
    return static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
}

TEST_F(CabinetInProcess, SeveralFoldersReachTheDestinationsWithTimesAndAttributes) {
    cabtest::Shape shape;
    shape.folders = {1, 0, 1};
    shape.blockReserve = 3;
    shape.entries = {
        {"F0_a.txt", Text(100000, 1), 0, 0x21, DosDate(2020, 2, 29), DosTime(23, 59, 58)},
        {"skipped.txt", Text(5000, 2), 0, 0x20},
        {"sub\\F1_b.bin", cabbench::RandomBytes(40000, 3), 1, 0x22, DosDate(1999, 12, 31), DosTime(8, 0, 0)},
        {"F2_c.txt", Text(70000, 4), 2, 0x00, DosDate(2030, 1, 2), DosTime(3, 4, 6)},
        // 30 February is no moment: the file keeps the time it got when written.
        {"F3_\xc3\xa9.txt", "", 2, 0x80 | 0x20, DosDate(2021, 2, 30), DosTime(1, 2, 4)},
    };
    const std::string cabinet = Cabinet(cabtest::Build(shape));
    // Longer than the entry: no tail of it may stay.
    cabbench::WriteBytes(root_ + "b.bin", std::string(50000, 'x'));
    RecordingSink sink;
    sink.destinations = {{"F0_a.txt", root_ + "a.txt"},
                         {"F1_b.bin", root_ + "b.bin"},
                         {"F2_c.txt", root_ + "c.txt"},
                         {"F3_\xe9.txt", root_ + "d.txt"}};
    // A null filter means every entry is offered to the sink.
    ASSERT_EQ(qx::WalkCabinetInProcess(cabinet, &sink, nullptr), qx::InProcessWalk::kDone);
    // The UTF-8 name arrives in the ANSI code page (e acute is 0xE9 in the
    // Western and Central European ones alike).
    EXPECT_EQ(sink.opened,
              (std::vector<std::string>{"F0_a.txt", "skipped.txt", "F1_b.bin", "F2_c.txt", "F3_\xe9.txt"}));
    // Four closes for five opens, because skipped.txt got a handle of 0.
    ASSERT_EQ(sink.closed.size(), 4u);
    const std::string paths[] = {root_ + "a.txt", root_ + "b.bin", root_ + "c.txt", root_ + "d.txt"};
    // Maps each close, by index, to its entry in shape.entries, stepping over entry 1
    // (skipped.txt).
    const std::size_t entries[] = {0, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        const cabtest::Entry& e = shape.entries[entries[i]];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(sink.closed[i].name, sink.opened[entries[i]]);
        EXPECT_TRUE(sink.closed[i].whole);
        EXPECT_EQ(sink.closed[i].attributes, qx::ExtractedFileAttributes(e.attributes));
        EXPECT_TRUE(cabbench::ReadBytes(paths[i]) == e.content);
    }
    // The expected times are the entries' DOS times read as local time. Only three are listed,
    // because the fourth entry's date does not exist.
    const FILETIME expected[] = {cabbench::FromLocal(2020, 2, 29, 23, 59, 58), cabbench::FromLocal(1999, 12, 31, 8, 0, 0),
                                 cabbench::FromLocal(2030, 1, 2, 3, 4, 6)};
    for (std::size_t i = 0; i < 3; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        ASSERT_TRUE(GetFileAttributesExA(paths[i].c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &expected[i]), 0) << paths[i];
    }
    WIN32_FILE_ATTRIBUTE_DATA fresh;
    ASSERT_TRUE(GetFileAttributesExA(paths[3].c_str(), GetFileExInfoStandard, &fresh));
    SYSTEMTIME year;
    FileTimeToSystemTime(&fresh.ftLastWriteTime, &year);
    // The write time can only be the moment of writing, so the check is that its year is recent.
    EXPECT_GE(year.wYear, 2024);
    // The skipped entry is not written under its own name either.
    EXPECT_EQ(GetFileAttributesA((root_ + "skipped.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CabinetInProcess, TheFilterAndTheSinksStopAreHeard) {
    cabtest::Shape shape;
    shape.entries = {{"license.rtf", "licence"}, {"F0_a.txt", "a"}, {"F1_b.txt", "b"}, {"F2_c.txt", "c"}};
    const std::string cabinet = Cabinet(cabtest::Build(shape));
    struct StoppingSink : RecordingSink {
        INT_PTR OpenEntry(const std::string& flatName) override {
            // The stop is answered before the base class records anything, so F2_c.txt never shows
            // up in opened.
            if (flatName == "F2_c.txt") return -1;
            return RecordingSink::OpenEntry(flatName);
        }
    } sink;
    sink.destinations = {{"F0_a.txt", root_ + "a.txt"}, {"F1_b.txt", root_ + "b.txt"}};
    qx::CCompress walk;
    // The filter keeps F1_b.txt from ever reaching the sink. The -1 for F2_c.txt then ends the
    // walk with 0, and the status reports a failed copy.
    EXPECT_EQ(walk.WalkEntries(&sink, [](const std::string& n) { return n != "F1_b.txt"; }), 0);
    EXPECT_EQ(qx::LastExtractionStatus(), qx::kExtractionCopyFailed);
    EXPECT_EQ(sink.opened, (std::vector<std::string>{"license.rtf", "F0_a.txt"}));
    EXPECT_EQ(cabbench::ReadBytes(root_ + "a.txt"), "a");
    EXPECT_EQ(GetFileAttributesA((root_ + "b.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CabinetInProcess, DamageEndsTheWalkWithTheHalfFileClosedAndLeftToTheSink) {
    cabtest::Shape shape;
    shape.entries = {{"F0_a.txt", Text(20000, 5)}, {"F1_b.txt", Text(90000, 6)}, {"F2_c.txt", "c"}};
    cabtest::Built built = cabtest::Build(shape);
    // The third block lies inside F1_b.txt.
    built.bytes[built.blocksAt[2] + 30] ^= 0x44;
    Cabinet(built);
    RecordingSink sink;
    sink.destinations = {{"F0_a.txt", root_ + "a.txt"}, {"F1_b.txt", root_ + "b.txt"}, {"F2_c.txt", root_ + "c.txt"}};
    qx::CCompress walk;
    EXPECT_EQ(walk.WalkEntries(&sink, nullptr), 0);
    EXPECT_EQ(qx::LastExtractionStatus(), qx::kExtractionCopyFailed);
    EXPECT_EQ(sink.opened, (std::vector<std::string>{"F0_a.txt", "F1_b.txt"}));
    // Only F0_a.txt is reported closed. The damaged entry never gets EntryClosed, and F2_c.txt is
    // never offered.
    ASSERT_EQ(sink.closed.size(), 1u);
    EXPECT_EQ(sink.closed[0].name, "F0_a.txt");
    EXPECT_TRUE(cabbench::ReadBytes(root_ + "a.txt") == shape.entries[0].content);
    // The half file is not open any more: nobody else may have it.
    HANDLE half = CreateFileA((root_ + "b.txt").c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(half, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(half);
    EXPECT_LT(cabbench::ReadBytes(root_ + "b.txt").size(), shape.entries[1].content.size());
}

TEST_F(CabinetInProcess, ACabinetTheReaderDoesNotTakeIsLeftToTheLibrary) {
    cabtest::Shape shape;
    shape.entries = {{"F0_a.txt", "a"}};
    cabtest::Built lzx = cabtest::Build(shape);
    // Offset 6 of the first folder record is the compression-type field in the CAB format; it is
    // overwritten with a type the reader does not take.
    cabtest::Put16(lzx.bytes, lzx.foldersAt + 6, 0x1503);
    cabtest::Built set = cabtest::Build(shape);
    // Offset 30 is the header's flags field.
    cabtest::Put16(set.bytes, 30, 2);  // names a next cabinet, and none follows
    for (const cabtest::Built* built : {&lzx, &set}) {
        const std::string cabinet = Cabinet(*built);
        RecordingSink sink;
        sink.destinations = {{"F0_a.txt", root_ + "a.txt"}};
        EXPECT_EQ(qx::WalkCabinetInProcess(cabinet, &sink, nullptr), qx::InProcessWalk::kNotTaken);
        // The reader declines before opening anything, so the library can still walk the cabinet
        // from the start.
        EXPECT_TRUE(sink.opened.empty());
    }
    RecordingSink sink;
    // A missing cabinet is also declined rather than reported as a failure.
    EXPECT_EQ(qx::WalkCabinetInProcess(root_ + "missing.cab", &sink, nullptr), qx::InProcessWalk::kNotTaken);
}

}  // namespace
