/*
 * Checks the location record that says where the data folder lies, and the paths built under that
 * folder. The initial record is 403 bytes: a kind byte, a length byte, the folder in code page
 * 1250, then zero padding. A folder longer than 200 bytes, or with a letter outside the code page,
 * is stored as kind 0, which keeps the starting folder. ResolveDataFolder chooses the starting
 * folder, the first path or the second path by kind, after the record is encoded and decoded
 * again.
 */
#include "trombela/data_folder.h"

#include <gtest/gtest.h>

namespace trombela {
namespace {

TEST(TrombelaLocation, InitialRecordBytes) {
    const Bytes b = EncodeLocation(InitialLocation(L"C:\\Koperty"));
    // Byte 1 holds 10, the length of "C:\Koperty", and the folder's bytes follow from index 2.
    ASSERT_EQ(b.size(), 403u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 10);
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 12), "C:\\Koperty");
    for (std::size_t i = 12; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

// A folder the record cannot hold exactly is not stored at all: kind 0 keeps
// the current directory, which is the folder the location file is in.
TEST(TrombelaLocation, FoldersTheRecordCannotHoldKeepTheCurrentDirectory) {
    struct Case {
        std::wstring folder;
        std::uint8_t kind;
        std::string first;
    } const cases[] = {
        {L"C:\\" + std::wstring(197, L'd'), 1, "C:\\" + std::string(197, 'd')},  // exactly 200
        {L"C:\\" + std::wstring(198, L'd'), 0, ""},                              // 201
        {L"C:\\" + std::wstring(250, L'd'), 0, ""},
        {L"C:\\\x0141\x00F3" L"d\x017A", 1, "C:\\\xA3\xF3" "d\x9F"},  // Łódź
        {L"C:\\N\x00FA\x00F1" L"ez", 0, ""},                            // ñ is not in code page 1250
        {L"C:\\\x65E5\x672C", 0, ""},
        {L"C:\\", 1, "C:"},
    };
    // "C:\" loses its trailing backslash and is stored as "C:", so resolving it gives the same
    // folder without the backslash.
    for (const auto& c : cases) {
        const LocationRecord r = DecodeLocation(EncodeLocation(InitialLocation(c.folder)));
        EXPECT_EQ(r.kind, c.kind) << c.folder.size();
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, "");
        // Whatever was stored, the data folder is the starting folder again.
        EXPECT_EQ(ResolveDataFolder(c.folder, r), WithoutTrailingBackslash(c.folder));
    }
}

TEST(TrombelaLocation, KindChoosesTheDataFolder) {
    struct Case {
        std::uint8_t kind;
        const char* first;
        const char* second;
        const wchar_t* folder;
    } cases[] = {
        {1, "D:\\dane", "\\\\serwer\\koperty", L"D:\\dane"},
        {2, "D:\\dane", "\\\\serwer\\koperty", L"\\\\serwer\\koperty"},
        {2, "D:\\dane", "", L""},  // root of the current drive
        {0, "D:\\dane", "E:\\x", L"C:\\start"},
        {3, "D:\\dane", "E:\\x", L"C:\\start"},
        {255, "D:\\dane", "E:\\x", L"C:\\start"},
        {1, "D:\\dane\\", "", L"D:\\dane"},
        {1, "D:\\\xAF\xF3\xB3w", "", L"D:\\\x017B\x00F3\x0142w"},  // stored in code page 1250
    };
    // Kind 1 takes the first path without a trailing backslash, and kind 2 takes the second even
    // when it is empty. Kind 0 and unknown kinds such as 3 and 255 fall back to the starting
    // folder.
    for (const auto& c : cases) {
        const LocationRecord r{c.kind, c.first, c.second};
        EXPECT_EQ(ResolveDataFolder(L"C:\\start", DecodeLocation(EncodeLocation(r))), c.folder) << int(c.kind);
    }
}

TEST(TrombelaLocation, FileNamesAppendUnchanged) {
    EXPECT_EQ(DataFilePath(L"C:\\k", kSettingsFile), L"C:\\k\\ADMINI\\dane_kop_1.dat");
    // The file-name constants are appended exactly as they stand, letter case included. An empty
    // folder gives a path starting at the root of the drive.
    EXPECT_EQ(DataFilePath(L"", kLocationFile), L"\\Admini\\siec.dat");
    EXPECT_EQ(DataFilePath(WithoutTrailingBackslash(L"C:\\"), kOptionsFile), L"C:\\ADMINI\\dane_kop_ori_1.dat");
    EXPECT_EQ(DataFilePath(L"D:\\N\x00FA\x00F1" L"ez", kEnvelopeSizeFile),
              L"D:\\N\x00FA\x00F1" L"ez\\ADMINI\\dane_kop_roz_1.dat");
    EXPECT_EQ(FontFilePath(L"C:\\k", kFontFileName), L"C:\\k\\FONT\\font_dolmen_2007.dat");
    EXPECT_EQ(FontFilePath(L"", kFontFileName), L"\\FONT\\font_dolmen_2007.dat");
}

}  // namespace
}  // namespace trombela
