// The work folder's removal: with everything in it, and with the process's
// current directory inside it (as after the product was started from there),
// which the system would otherwise refuse to delete.
#include "setup/controller/work_folder.h"

#include "support/unix_command.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace qx {
namespace {

std::string FreshFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "qxwf_" + std::to_string(GetCurrentProcessId()) + "_" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
    for (const char* file : {"\\setup.inf", "\\data.inf", "\\sub\\licence.rtf"}) {
        FILE* f = std::fopen((folder + file).c_str(), "wb");
        if (f) {
            std::fputs("plain text", f);
            std::fclose(f);
        }
    }
    return folder;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string CurrentDirectory() {
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    return current;
}

TEST(WorkFolder, GoesWithEverythingInIt) {
    const std::string folder = FreshFolder("plain");
    EXPECT_TRUE(RemoveFolderTree(folder + "\\", CurrentDirectory()));
    EXPECT_FALSE(Exists(folder));
}

TEST(WorkFolder, GoesWithReadOnlyFilesAndNestedFolders) {
    const std::string folder = FreshFolder("readonly");
    std::string deep = folder;
    for (int level = 0; level < 6; ++level) {
        deep += "\\d" + std::to_string(level);
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    }
    for (const std::string& file : {folder + "\\sub\\locked.txt", deep + "\\locked.txt"}) {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("kept?", f);
        std::fclose(f);
        ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    SetFileAttributesA((folder + "\\sub").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(RemoveFolderTree(folder, CurrentDirectory()));
    EXPECT_FALSE(Exists(folder));
}

TEST(WorkFolder, GoesEvenWithTheCurrentDirectoryInside) {
    const std::string before = CurrentDirectory();
    for (const char* inside : {"", "\\sub"}) {
        const std::string folder = FreshFolder(std::string("current") + (*inside ? "_sub" : ""));
        ASSERT_TRUE(SetCurrentDirectoryA((folder + inside).c_str()));
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        EXPECT_TRUE(RemoveFolderTree(folder, temp)) << inside;
        EXPECT_FALSE(Exists(folder)) << inside;
        EXPECT_TRUE(PathIsInside(CurrentDirectory(), temp)) << "moved to the given folder";
    }
    SetCurrentDirectoryA(before.c_str());
}

TEST(WorkFolder, AFolderWithASimilarNameIsNotInside) {
    const std::string before = CurrentDirectory();
    const std::string folder = FreshFolder("similar");
    const std::string sibling = folder + "x";
    CreateDirectoryA(sibling.c_str(), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(sibling.c_str()));
    EXPECT_TRUE(RemoveFolderTree(folder, before));
    EXPECT_EQ(CurrentDirectory(), sibling) << "the current directory stays where it is";
    SetCurrentDirectoryA(before.c_str());
    RemoveDirectoryA(sibling.c_str());
}

TEST(WorkFolder, InsideIsDecidedByWholeFolderNames) {
    EXPECT_TRUE(PathIsInside("C:\\Temp\\qx120000", "C:\\Temp\\qx120000\\"));
    EXPECT_TRUE(PathIsInside("c:\\temp\\QX120000\\sub", "C:\\Temp\\qx120000"));
    EXPECT_FALSE(PathIsInside("C:\\Temp\\qx1200001", "C:\\Temp\\qx120000"));
    EXPECT_FALSE(PathIsInside("C:\\Temp", "C:\\Temp\\qx120000"));
    EXPECT_FALSE(PathIsInside("C:\\Temp", ""));
}

std::string TempPath() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A Unix symbolic link in the temporary folder, as another user of the
// machine would plant it; Wine shows it as a linked folder.
bool PlantLink(const std::string& name, const std::string& target) {
    const std::string link = testing::UnixPathOf(Wide(TempPath() + name));
    const std::string to = target.empty() ? "/nonexistent/qx-dangling" : testing::UnixPathOf(Wide(target));
    return !link.empty() && testing::RunUnixCommand("ln -sfn '" + to + "' '" + link + "'") == 0;
}

void RemoveLink(const std::string& name) {
    testing::RunUnixCommand("rm -f '" + testing::UnixPathOf(Wide(TempPath() + name)) + "'");
}

std::string Name(const char* what) { return "qxwf" + std::to_string(GetCurrentProcessId()) + what; }

// Whatever stands at the work folder's name (a folder of someone else, a
// link to one, a link that leads nowhere, a file) is never used: the run
// gets a folder of its own under another name, and nothing is written
// through the link.
TEST(WorkFolder, ATakenNameIsNeverUsed) {
    const std::string victim = FreshFolder("victim");
    const std::string temp = TempPath();
    struct Case {
        const char* what;
        int kind;  // 0 a link to the victim, 1 a dangling link, 2 a folder, 3 a file
    } cases[] = {{"link", 0}, {"dangling", 1}, {"folder", 2}, {"file", 3}};
    for (const Case& c : cases) {
        const std::string planted = Name(c.what);
        if (c.kind == 0) {
            ASSERT_TRUE(PlantLink(planted, victim));
        }
        if (c.kind == 1) {
            ASSERT_TRUE(PlantLink(planted, ""));
        }
        if (c.kind == 2) {
            ASSERT_TRUE(CreateDirectoryA((temp + planted).c_str(), nullptr));
        }
        if (c.kind == 3) {
            FILE* f = std::fopen((temp + planted).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        std::string created;
        unsigned long error = 0;
        ASSERT_TRUE(CreateWorkFolder(temp, planted, &created, &error)) << c.what << " error " << error;
        EXPECT_NE(created, planted) << c.what;
        EXPECT_EQ(created.rfind(planted + "_", 0), 0u) << c.what << ": " << created;
        const DWORD a = GetFileAttributesA((temp + created).c_str());
        EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(a & FILE_ATTRIBUTE_REPARSE_POINT))
            << c.what;
        EXPECT_TRUE(RemoveFolderTree(temp + created, temp)) << c.what;
        if (c.kind <= 1) RemoveLink(planted);
        if (c.kind == 2) RemoveDirectoryA((temp + planted).c_str());
        if (c.kind == 3) DeleteFileA((temp + planted).c_str());
    }
    EXPECT_TRUE(Exists(victim + "\\setup.inf")) << "nothing of the victim's folder is touched";
    RemoveFolderTree(victim, TempPath());
}

// The folder is made with the private descriptor. Wine keeps no access
// list of its own but turns the descriptor into the folder's mode on the
// host, where other users get nothing (a folder made without it gets 755).
TEST(WorkFolder, OtherUsersHaveNoAccess) {
    const std::string temp = TempPath();
    std::string created;
    ASSERT_TRUE(CreateWorkFolder(temp, Name("acl"), &created, nullptr));
    EXPECT_EQ(created, Name("acl")) << "a free name is used as it is";
    std::string mode;
    ASSERT_EQ(testing::RunUnixCommand("stat -c %a '" + testing::UnixPathOf(Wide(temp + created)) + "'", &mode), 0);
    ASSERT_GE(mode.size(), 3u) << mode;
    EXPECT_EQ(mode[2], '0') << "others may open the work folder: mode " << mode;
    EXPECT_TRUE(RemoveFolderTree(temp + created, temp));
}

// The removal never follows a link, at the top or below, and leaves the
// link itself alone: Wine's removal of a link removes the folder it leads to
// when that is empty. A folder of someone else's, empty or not, stays.
TEST(WorkFolder, RemovalNeverFollowsALink) {
    const std::string victim = FreshFolder("linked");
    const std::string emptyVictim = FreshFolder("linkedempty");
    for (const char* file : {"\\setup.inf", "\\data.inf", "\\sub\\licence.rtf"})
        DeleteFileA((emptyVictim + file).c_str());
    RemoveDirectoryA((emptyVictim + "\\sub").c_str());
    const std::string temp = TempPath();
    for (const std::string& target : {victim, emptyVictim}) {
        const std::string top = Name("toplink");
        ASSERT_TRUE(PlantLink(top, target));
        EXPECT_FALSE(RemoveFolderTree(temp + top, temp)) << "a link in the folder's place is not ours";
        RemoveLink(top);

        const std::string work = FreshFolder("withlink");
        const std::string inner = work.substr(temp.size()) + "\\inner";
        ASSERT_TRUE(PlantLink(inner, target));
        EXPECT_FALSE(RemoveFolderTree(work, temp)) << "the folder that holds a link stays";
        EXPECT_FALSE(Exists(work + "\\setup.inf")) << "the rest of it goes";
        RemoveLink(inner);
        EXPECT_TRUE(RemoveFolderTree(work, temp));
    }
    EXPECT_TRUE(Exists(victim + "\\setup.inf")) << "a link was followed";
    EXPECT_TRUE(Exists(victim + "\\sub\\licence.rtf"));
    EXPECT_TRUE(Exists(emptyVictim)) << "the empty folder a link led to was removed";
    RemoveFolderTree(victim, temp);
    RemoveFolderTree(emptyVictim, temp);
}

TEST(WorkFolder, AMissingFolderIsNoFailure) {
    EXPECT_TRUE(RemoveFolderTree("C:\\qx_no_such_folder_at_all", CurrentDirectory()));
    EXPECT_TRUE(RemoveFolderTree("", CurrentDirectory()));
}

}  // namespace
}  // namespace qx
