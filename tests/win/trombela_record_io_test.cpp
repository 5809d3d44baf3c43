// Checked record input and output on real files: missing folders, short
// files, read-only files, attributes, and a failed write that must leave the
// stored record intact. Also the program's code page table against the
// system's own conversion.
#include "support/trombela_driver.h"
#include "trombela/cp1250.h"
#include "trombela/record_io_win.h"

#include <gtest/gtest.h>

namespace trombela {
namespace {

using namespace trombela_test;

TEST(TrombelaRecordIo, WriteThenReadBackExactly) {
    const std::wstring folder = MakeTempFolder(L"io");
    const std::wstring path = folder + L"\\ADMINI_dane.dat";
    const Bytes record = {1, 2, 3, 0, 255};
    WriteRecord(path, record);
    EXPECT_EQ(ReadRecord(path, 5), record);
    EXPECT_TRUE(FileExists(path));
    // Nothing is left beside the file, also after replacing it.
    WriteRecord(path, Bytes{5, 4, 3, 2, 1});
    EXPECT_EQ(ReadRecord(path, 5), (Bytes{5, 4, 3, 2, 1}));
    EXPECT_EQ(GetFileAttributesW((path + L".~new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TrombelaRecordIo, FailuresCarryTheSystemCode) {
    const std::wstring base = MakeTempFolder(L"io");
    WriteBytes(base + L"\\short.dat", "ab");
    WriteBytes(base + L"\\tylko.dat", "abc");
    SetFileAttributesW((base + L"\\tylko.dat").c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryW((base + L"\\katalog.dat").c_str(), nullptr);
    struct Case {
        std::wstring path;
        bool write;
        std::uint32_t code;
    } cases[] = {
        {base + L"\\ADMINI\\dane_kop_1.dat", false, ERROR_PATH_NOT_FOUND},
        {base + L"\\ADMINI\\dane_kop_1.dat", true, ERROR_PATH_NOT_FOUND},
        {base + L"\\brak.dat", false, ERROR_FILE_NOT_FOUND},
        {base + L"\\short.dat", false, ERROR_HANDLE_EOF},
        {base + L"\\tylko.dat", true, ERROR_ACCESS_DENIED},
        {base + L"\\katalog.dat", true, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        try {
            if (c.write) WriteRecord(c.path, Bytes(3, 0));
            else ReadRecord(c.path, 3);
            ADD_FAILURE() << "no error for " << std::string(c.path.begin(), c.path.end());
        } catch (const InOutError& e) {
            EXPECT_EQ(e.code(), c.code) << std::string(c.path.begin(), c.path.end());
            EXPECT_EQ(e.path(), c.path);
        }
    }
    // The read-only file is as it was, and still read-only.
    EXPECT_EQ(ReadBytes(base + L"\\tylko.dat"), "abc");
    EXPECT_TRUE(GetFileAttributesW((base + L"\\tylko.dat").c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW((base + L"\\tylko.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(TrombelaRecordIo, ReplacingKeepsTheAttributes) {
    const std::wstring path = MakeTempFolder(L"io") + L"\\dane.dat";
    const DWORD kinds[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_NORMAL};
    for (DWORD kind : kinds) {
        WriteRecord(path, Bytes{1});
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), kind));
        WriteRecord(path, Bytes{2});
        EXPECT_EQ(ReadRecord(path, 1), Bytes{2});
        const DWORD now = GetFileAttributesW(path.c_str());
        const DWORD wanted = kind & ~DWORD(FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(now & wanted, wanted) << kind;
        // A changed file is due for the next backup.
        EXPECT_TRUE(now & FILE_ATTRIBUTE_ARCHIVE) << kind;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(TrombelaRecordIo, FailedWriteLeavesTheStoredRecordIntact) {
    const std::wstring folder = MakeTempFolder(L"io");
    const std::wstring target = folder + L"\\dane.dat";
    const Bytes old_record = {9, 9, 9};
    WriteRecord(target, old_record);
    {
        // Another program holds the file open and forbids deleting it.
        HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_THROW(WriteRecord(target, Bytes{1, 2, 3}), InOutError);
        CloseHandle(held);
    }
    EXPECT_EQ(ReadRecord(target, 3), old_record);
    EXPECT_EQ(GetFileAttributesW((target + L".~new").c_str()), INVALID_FILE_ATTRIBUTES);

    // The scratch file cannot be created.
    ASSERT_TRUE(CreateDirectoryW((target + L".~new").c_str(), nullptr));
    EXPECT_THROW(WriteRecord(target, Bytes{1, 2, 3}), InOutError);
    EXPECT_EQ(ReadRecord(target, 3), old_record);
}

TEST(TrombelaRecordIo, ReadOrCreateWritesOnlyWhenMissing) {
    const std::wstring path = MakeTempFolder(L"io") + L"\\siec.dat";
    EXPECT_EQ(ReadOrCreateRecord(path, Bytes{1, 0}), (Bytes{1, 0}));
    WriteRecord(path, Bytes{2, 5});
    EXPECT_EQ(ReadOrCreateRecord(path, Bytes{1, 0}), (Bytes{2, 5}));
}

TEST(TrombelaRecordIo, PathsOutsideTheRecordCodePage) {
    const std::wstring folder = MakeTempFolder(L"io") + L"\\N\x00FA\x00F1" L"ez \x65E5\x672C";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"\\\x00F1.dat";
    WriteRecord(path, Bytes{7, 7});
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadRecord(path, 2), (Bytes{7, 7}));
}

// The program's own table is the system's code page 1250, byte for byte.
TEST(TrombelaCodePage, SameAsTheSystemConversion) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    wchar_t system[256];
    ASSERT_EQ(MultiByteToWideChar(1250, 0, all.data(), 256, system, 256), 256);
    const std::wstring ours = Cp1250ToWide(all);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(unsigned(ours[b]), unsigned(system[b])) << "byte " << b;
    // And where the system would substitute a look-alike letter, the
    // program refuses.
    char narrow[8] = {};
    BOOL defaulted = FALSE;
    WideCharToMultiByte(1250, 0, L"\x00F1", 1, narrow, 8, nullptr, &defaulted);
    EXPECT_EQ(narrow[0], 'n');
    EXPECT_FALSE(WideToCp1250(L"\x00F1").has_value());
}

}  // namespace
}  // namespace trombela
