// Cabinet entries as the extraction writes them: the flat name inside the
// destination folder, the DOS stamp, the kept attributes.
#include <gtest/gtest.h>

#include "setup/payload/cabinet_entry.h"

namespace {

// A test row: an entry name and the flat name expected from FlatEntryName.
struct NameCase {
    const char* entry;
    const char* flat;  // "" when the entry is not written
};

// Only the part after the last backslash, slash or colon survives, and trailing dots and spaces
// are stripped. Device names such as CON, NUL, AUX, COM1 to COM9, LPT1 to LPT9 and CONOUT$ are
// refused with or without an extension or trailing space. COM0, COM10 and CONSOLE pass, and a
// leading space is kept.
TEST(CabinetEntry, NamesLandFlatInTheDestinationFolder) {
    const NameCase cases[] = {
        {"a.txt", "a.txt"},
        {"F0_trombela.exe", "F0_trombela.exe"},
        {"sub\\a.txt", "a.txt"},
        {"deep\\er\\folder\\b.dll", "b.dll"},
        {"..\\evil.txt", "evil.txt"},
        {"..\\..\\..\\Windows\\system32\\evil.dll", "evil.dll"},
        {"C:\\x.txt", "x.txt"},
        {"C:x.txt", "x.txt"},
        {"\\\\server\\share\\x.txt", "x.txt"},
        {"\\rooted.txt", "rooted.txt"},
        {"sub/unix.txt", "unix.txt"},
        {"..\\..", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"sub\\", ""},
        {"C:", ""},
        {"...", ""},
        {". .", ""},
        {"name.", "name"},
        {"name . ", "name"},
        {"a.txt:stream", "stream"},
        {"CON", ""},
        {"con.txt", ""},
        {"sub\\NUL", ""},
        {"aux ", ""},
        {"COM1", ""},
        {"lpt9.log", ""},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"CONSOLE.txt", "CONSOLE.txt"},
        {"CONOUT$", ""},
        {" leading.txt", " leading.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(qx::FlatEntryName(c.entry), c.flat);
    }
}

TEST(CabinetEntry, ANulInsideTheNameEndsIt) {
    // The explicit length keeps the bytes after the embedded NUL in the string, so the test shows
    // that FlatEntryName itself stops at the NUL.
    EXPECT_EQ(qx::FlatEntryName(std::string("ok.txt\0..\\evil", 15)), "ok.txt");
}

struct StampCase {
    int year, month, day, hour, minute, second;
    bool valid;
};

// Packs year minus 1980 into bits 9 to 15, the month into bits 5 to 8 and the day into bits 0 to
// 4. For example, 2007-06-15 is 27<<9 | 6<<5 | 15 = 14031.
std::uint16_t DosDate(int y, int m, int d) { return static_cast<std::uint16_t>(((y - 1980) << 9) | (m << 5) | d); }
// Seconds are stored halved, so 30 seconds become 15; the table uses only even seconds because odd
// ones lose their last bit.
std::uint16_t DosTime(int h, int mi, int s) { return static_cast<std::uint16_t>((h << 11) | (mi << 5) | (s / 2)); }

// 2000 and 2004 allow 29 February, but 1999 and 2100 do not. 2107 is the last year the 7-bit field
// holds (1980 + 127), and 60 seconds is stored as 30, which must be refused.
TEST(CabinetEntry, DosStampsDecodeToCalendarFields) {
    const StampCase cases[] = {
        {1980, 1, 1, 0, 0, 0, true},       {2007, 6, 15, 13, 45, 30, true},  {2107, 12, 31, 23, 59, 58, true},
        {2000, 2, 29, 12, 0, 0, true},     {2004, 2, 29, 0, 0, 0, true},     {1999, 2, 29, 0, 0, 0, false},
        {2100, 2, 29, 0, 0, 0, false},     {2023, 4, 31, 0, 0, 0, false},    {2023, 4, 30, 0, 0, 0, true},
        {2023, 0, 10, 0, 0, 0, false},     {2023, 13, 10, 0, 0, 0, false},   {2023, 5, 0, 0, 0, 0, false},
        {2023, 5, 10, 24, 0, 0, false},    {2023, 5, 10, 23, 60, 0, false},  {2023, 5, 10, 23, 59, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute
                                        << ":" << c.second);
        qx::DosStamp s;
        ASSERT_EQ(qx::DecodeDosDateTime(DosDate(c.year, c.month, c.day), DosTime(c.hour, c.minute, c.second), &s),
                  c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(s.year, c.year);
        EXPECT_EQ(s.month, c.month);
        EXPECT_EQ(s.day, c.day);
        EXPECT_EQ(s.hour, c.hour);
        EXPECT_EQ(s.minute, c.minute);
        EXPECT_EQ(s.second, c.second);
    }
}

TEST(CabinetEntry, SecondsTakeTwoSecondSteps) {
    qx::DosStamp s;
    // The stored field 29 is 58 seconds; 30 and 31 would be 60 and 62.
    ASSERT_TRUE(qx::DecodeDosDateTime(DosDate(2010, 1, 1), 29, &s));
    EXPECT_EQ(s.second, 58);
    EXPECT_FALSE(qx::DecodeDosDateTime(DosDate(2010, 1, 1), 30, &s));
    EXPECT_FALSE(qx::DecodeDosDateTime(DosDate(2010, 1, 1), 31, &s));
}

// The expected results show 0x80 whenever none of 0x01, 0x02, 0x04 and 0x20 remain. For example,
// 0xD8 keeps nothing and gives 0x80, while 0xA1 keeps 0x21.
TEST(CabinetEntry, OnlyReadOnlyHiddenSystemAndArchiveAreKept) {
    const struct {
        unsigned entry, set;
    } cases[] = {
        {0x01, 0x01}, {0x02, 0x02}, {0x04, 0x04}, {0x20, 0x20}, {0x27, 0x27},
        // Directory, volume, execute and name-is-UTF-8 bits are dropped.
        {0x08, 0x80}, {0x10, 0x80}, {0x40, 0x80}, {0x80, 0x80}, {0xFF, 0x27}, {0xD8, 0x80}, {0xA1, 0x21},
        {0x00, 0x80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(qx::ExtractedFileAttributes(c.entry), c.set);
    }
}

// The folder part keeps its trailing backslash, and a path without a backslash gives an empty
// folder.
TEST(CabinetEntry, CabinetPathSplitsAfterItsLastBackslash) {
    std::string folder, name;
    qx::SplitCabinetPath("C:\\pkg\\file1.cab", &folder, &name);
    EXPECT_EQ(folder, "C:\\pkg\\");
    EXPECT_EQ(name, "file1.cab");
    qx::SplitCabinetPath("\\\\srv\\share\\disk\\file1.cab", &folder, &name);
    EXPECT_EQ(folder, "\\\\srv\\share\\disk\\");
    EXPECT_EQ(name, "file1.cab");
    qx::SplitCabinetPath("file1.cab", &folder, &name);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(name, "file1.cab");
}

}  // namespace
