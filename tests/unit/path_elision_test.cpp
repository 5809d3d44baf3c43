// Long folders in a box of fixed width keep their drive and last folder.
#include "setup/pages/path_elision.h"

#include <gtest/gtest.h>

namespace {

using qx::pages::ElideMiddleOfPath;

// One unit per character, as a fixed-pitch font would draw it.
int Characters(const std::wstring& text) { return static_cast<int>(text.size()); }

TEST(PathElision, TheMiddleGivesWayWhereTheBoxIsTooNarrow) {
    struct Case {
        const wchar_t* path;
        int available;
        const wchar_t* shown;
    } cases[] = {
        {L"C:\\Program Files\\Trombela\\", 40, L"C:\\Program Files\\Trombela\\"},
        {L"C:\\Program Files\\Morvaine\\Trombela\\", 24, L"C:\\Program ...\\Trombela\\"},
        {L"C:\\Program Files\\Morvaine\\Trombela\\", 16, L"C:\\...\\Trombela\\"},
        // Not even the drive fits beside the last folder.
        {L"C:\\Program Files\\Morvaine\\Trombela\\", 13, L"...\\Trombela\\"},
        // Too narrow for the last folder: it is left for the drawing to cut.
        {L"C:\\Program Files\\Morvaine\\Trombela\\", 5, L"...\\Trombela\\"},
        {L"C:\\Alpha\\Beta\\Last", 12, L"C:\\A...\\Last"},
        {L"\\\\server\\share\\deep\\folder\\", 22, L"\\\\server\\sh...\\folder\\"},
        // A single name has no middle to leave out.
        {L"Trombela", 3, L"Trombela"},
        {L"", 0, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ElideMiddleOfPath(c.path, c.available, Characters), c.shown) << c.path;
}

TEST(PathElision, AFolderOfTwoHundredCharactersFitsItsBox) {
    std::wstring path = L"C:\\";
    for (int i = 0; i < 19; ++i) path += L"Folder" + std::to_wstring(i % 10) + L"xx\\";
    path += L"Trombela\\";
    const std::wstring shown = ElideMiddleOfPath(path, 60, Characters);
    EXPECT_LE(shown.size(), 60u);
    EXPECT_EQ(shown.substr(0, 3), L"C:\\");
    EXPECT_EQ(shown.substr(shown.size() - 10), L"\\Trombela\\");
    EXPECT_NE(shown.find(L"..."), std::wstring::npos);
}

}  // namespace
