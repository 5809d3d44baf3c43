// Shortcut folder names to real folders (all users' and the current user's
// folders alike), the folder that receives an item, the levels made below a
// shortcut folder, and the small shortcut and path rules.
#include "setup/engine/path_parts.h"
#include "setup/engine/shortcut_folder_rules.h"
#include "setup/engine/shortcut_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Each slot serves one shortcut name, as the map cases show: first "Start Menu\Programs Menu",
// second "Start Menu\StartUp", third the base of "Active Desktop", fourth "Desktop", fifth
// "Favorites", sixth "Start Menu" alone.
const ShortcutFolders kAllUsers{
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp",
    "C:\\ProgramData",
    "C:\\users\\Public\\Desktop",
    "C:\\users\\Public\\Favorites",
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu",
};
// Its third path ends in a backslash, which the Active Desktop row uses to check that joining
// makes no doubled one; its startup path is spelled "Startup", and the mapped results keep that
// spelling.
const ShortcutFolders kCurrentUser{
    "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
    "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup",
    "C:\\users\\ann\\AppData\\Roaming\\",
    "C:\\users\\ann\\Desktop",
    "C:\\users\\ann\\Favorites",
    "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu",
};

// The folders member is a pointer, so each row can name either folder set.
struct MapCase {
    const ShortcutFolders* folders;
    const char* text;
    const char* mapped;
};

class ShortcutFolderMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(ShortcutFolderMap, MapsTheLeadingName) {
    // The input text goes into the failure message, so a failing row can be found among the
    // instantiated cases.
    EXPECT_EQ(MapShortcutFolder(GetParam().text, *GetParam().folders), GetParam().mapped) << GetParam().text;
}

// Only the leading part is replaced, and the longest whole name wins. "Start Menu\Programs
// Menu\Trombela\Trombela" takes the first slot and keeps "\Trombela\Trombela", while "Start
// Menu\Programs Menus\x" falls back to "Start Menu" and keeps "\Programs Menus\x". "Start
// Menu\Startup\x" falls back the same way, because "StartUp" is compared with case. A leading pair
// of backslashes survives the collapsing of doubled ones.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutFolderMap,
    ::testing::Values(
        MapCase{&kAllUsers, "Start Menu\\Programs Menu\\Trombela\\Trombela",
                "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Trombela\\Trombela"},
        MapCase{&kAllUsers, "Start Menu\\Programs Menu", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
        MapCase{&kAllUsers, "Start Menu\\StartUp\\Agent",
                "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp\\Agent"},
        MapCase{&kAllUsers, "Start Menu\\Trombela", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Trombela"},
        MapCase{&kAllUsers, "Start Menu", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu"},
        MapCase{&kAllUsers, "Desktop\\Trombela", "C:\\users\\Public\\Desktop\\Trombela"},
        MapCase{&kAllUsers, "Favorites\\Morvaine\\Site", "C:\\users\\Public\\Favorites\\Morvaine\\Site"},
        MapCase{&kAllUsers, "Active Desktop\\Trombela",
                "C:\\ProgramData\\Microsoft\\Internet Explorer\\Quick Launch\\Trombela"},
        MapCase{&kCurrentUser, "Start Menu\\Programs Menu\\Trombela\\Help",
                "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Trombela\\Help"},
        MapCase{&kCurrentUser, "Start Menu\\StartUp\\Agent",
                "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\Agent"},
        MapCase{&kCurrentUser, "Desktop\\Trombela", "C:\\users\\ann\\Desktop\\Trombela"},
        MapCase{&kCurrentUser, "Favorites\\Site", "C:\\users\\ann\\Favorites\\Site"},
        // The Application Data folder's trailing backslash makes no doubled one.
        MapCase{&kCurrentUser, "Active Desktop\\Trombela",
                "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\Trombela"},
        MapCase{&kCurrentUser, "Start Menu\\Trombela",
                "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Trombela"},
        // Names further in are folder names of the product, not shortcut folders.
        MapCase{&kAllUsers, "Start Menu\\Programs Menu\\Desktop Tools\\Favorites",
                "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Desktop Tools\\Favorites"},
        MapCase{&kAllUsers, "Desktop\\Start Menu\\x", "C:\\users\\Public\\Desktop\\Start Menu\\x"},
        // A name must be a whole first part.
        MapCase{&kAllUsers, "Desktops\\x", "Desktops\\x"}, MapCase{&kAllUsers, "Start Menus\\x", "Start Menus\\x"},
        MapCase{&kAllUsers, "Start Menu\\Programs Menus\\x",
                "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs Menus\\x"},
        // Case matters.
        MapCase{&kAllUsers, "desktop\\x", "desktop\\x"},
        MapCase{&kAllUsers, "Start Menu\\Startup\\x", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Startup\\x"},
        // Unknown names stay (to be expanded); doubled backslashes become single.
        MapCase{&kAllUsers, "<InstallDir>\\\\Links\\x", "<InstallDir>\\Links\\x"},
        MapCase{&kAllUsers, "Desktop\\\\Tools\\\\x", "C:\\users\\Public\\Desktop\\Tools\\x"},
        MapCase{&kAllUsers, "\\\\server\\share\\\\x", "\\\\server\\share\\x"}, MapCase{&kAllUsers, "", ""}));

// With every folder empty, the prefix maps to nothing and the rest keeps its leading backslash. So
// "Desktop\x" becomes the relative "\x", and its link folder is relative too.
TEST(ShortcutFolderMap, AnEmptySystemFolderLeavesARelativePath) {
    ShortcutFolders none;
    EXPECT_EQ(MapShortcutFolder("Desktop\\x", none), "\\x");
    EXPECT_FALSE(IsAbsolutePath(LinkFolderOf(MapShortcutFolder("Desktop\\x", none), false)));
    EXPECT_EQ(MapShortcutFolder("Active Desktop\\x", none), "\\Microsoft\\Internet Explorer\\Quick Launch\\x");
}

// The name is the leading text as written. The Active Desktop folder is built from the third slot
// plus the Quick Launch suffix rather than read from one field.
TEST(ShortcutFolderMatch, TellsTheFolderAndTheName) {
    const ShortcutFolderMatch m = MatchShortcutFolder("Start Menu\\Programs Menu\\A\\B", kCurrentUser);
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.name, "Start Menu\\Programs Menu");
    EXPECT_EQ(m.folder, kCurrentUser.programs);
    const ShortcutFolderMatch q = MatchShortcutFolder("Active Desktop\\A", kCurrentUser);
    EXPECT_EQ(q.folder, "C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch");
    EXPECT_FALSE(MatchShortcutFolder("<InstallDir>x", kCurrentUser).found);
}

// With false, the result is the parent with one trailing backslash; a trailing backslash on the
// item is ignored first, and a bare name gives empty text. With true, the path itself becomes the
// folder.
TEST(ShortcutLinkFolder, IsTheItemsFolder) {
    EXPECT_EQ(LinkFolderOf("C:\\P\\Product\\Product Help", false), "C:\\P\\Product\\");
    EXPECT_EQ(LinkFolderOf("C:\\P\\Readme", false), "C:\\P\\");
    EXPECT_EQ(LinkFolderOf("C:\\P\\Readme\\", false), "C:\\P\\");
    EXPECT_EQ(LinkFolderOf("Readme", false), "");
    // An item path that is a shortcut folder alone names that folder.
    EXPECT_EQ(LinkFolderOf("C:\\users\\Public\\Desktop", true), "C:\\users\\Public\\Desktop\\");
    EXPECT_EQ(LinkFolderOf("", true), "");
}

struct LevelsCase {
    const char* root;
    const char* link;
    std::vector<std::string> levels;
};

class ShortcutLevels : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(ShortcutLevels, BelowTheShortcutFolderOutermostFirst) {
    // FoldersBelow lists each folder strictly below root, down to and including link.
    EXPECT_EQ(FoldersBelow(GetParam().root, GetParam().link), GetParam().levels) << GetParam().link;
}

// Root "C:\P" with link "C:\P\Vendor\Product\" gives "C:\P\Vendor\" then "C:\P\Vendor\Product\",
// with or without root's trailing backslash. "C:\Px\" shares root's text but not a whole folder
// name, so it gives nothing. The case-insensitive row keeps the link's own spelling.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutLevels,
    ::testing::Values(
        LevelsCase{"C:\\P", "C:\\P\\Product\\", {"C:\\P\\Product\\"}},
        LevelsCase{"C:\\P", "C:\\P\\Vendor\\Product\\", {"C:\\P\\Vendor\\", "C:\\P\\Vendor\\Product\\"}},
        LevelsCase{"C:\\P\\", "C:\\P\\Vendor\\Product\\", {"C:\\P\\Vendor\\", "C:\\P\\Vendor\\Product\\"}},
        // The shortcut folder itself is the system's: never a level.
        LevelsCase{"C:\\P", "C:\\P\\", {}},
        LevelsCase{"C:\\users\\Public\\Desktop", "C:\\users\\Public\\Desktop\\", {}},
        LevelsCase{"C:\\P", "C:\\Q\\x\\", {}}, LevelsCase{"C:\\P", "C:\\Px\\", {}},
        // Paths compare as the file system does.
        LevelsCase{"C:\\p", "c:\\P\\Tools\\", {"c:\\P\\Tools\\"}}, LevelsCase{"", "C:\\x\\", {}}));

// Only the exact words "Maximized" and "Minimized" pick a command. Other case, other spelling, a
// trailing space or empty text all give kShowUnchanged.
TEST(ShortcutRules, ShowCommands) {
    EXPECT_EQ(ShortcutShowCommand("Maximized"), kShowMaximized);
    EXPECT_EQ(ShortcutShowCommand("Minimized"), kShowMinimizedQuiet);
    for (const char* other : {"", "Normal", "maximized", "Minimised", "Maximized "})
        EXPECT_EQ(ShortcutShowCommand(other), kShowUnchanged) << other;
}

TEST(ShortcutRules, WebTargets) {
    EXPECT_TRUE(IsWebShortcutTarget("http://www.morvaine.example/"));
    EXPECT_TRUE(IsWebShortcutTarget("HTTP://X"));
    EXPECT_TRUE(IsWebShortcutTarget("https://x"));
    EXPECT_FALSE(IsWebShortcutTarget("<InstallDir>trombela.exe"));
    EXPECT_FALSE(IsWebShortcutTarget("Http://x"));
    EXPECT_EQ(ShortcutItemPath("Desktop\\Trombela\\"), "Desktop\\Trombela");
    EXPECT_EQ(ShortcutItemPath("Desktop\\Trombela\\\\"), "Desktop\\Trombela\\");
}

// IsAbsolutePath accepts a letter, colon and backslash, or exactly two leading backslashes; three
// backslashes, a digit drive or a colon without a backslash are refused. IsPlainFileName allows
// inner spaces and a leading dot, but refuses separators, reserved characters, tabs, ".." and
// space-padded names. SamePathText ignores case but not a trailing backslash.
TEST(PathParts, Table) {
    EXPECT_EQ(PathFileName("C:\\a\\b.ico"), "b.ico");
    EXPECT_EQ(PathFileName("b.ico"), "b.ico");
    EXPECT_EQ(PathFileName("C:\\a\\"), "");
    EXPECT_EQ(EndWithBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(EndWithBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(EndWithBackslash(""), "");
    EXPECT_EQ(WithoutTrailingBackslash("C:\\a\\"), "C:\\a");
    EXPECT_TRUE(IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(IsAbsolutePath("z:\\"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\share"));
    for (const char* relative : {"", "x", "\\x", "C:x", "C:", "\\\\\\x", "1:\\x", "Desktop\\x"})
        EXPECT_FALSE(IsAbsolutePath(relative)) << relative;
    EXPECT_TRUE(IsPlainFileName("Trombela 2.0"));
    EXPECT_TRUE(IsPlainFileName(".kop"));
    for (const char* bad : {"", "a\\b", "a/b", "a:b", "a*", "a?", "a\"", "<a>", "a|b", "..", " . ", "a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    EXPECT_TRUE(SamePathText("C:\\Program Files", "c:\\program files"));
    EXPECT_FALSE(SamePathText("C:\\a", "C:\\a\\"));
}

}  // namespace
}  // namespace qx
