// The work folder's removal: with everything in it, and with the process's
// current directory inside it (as after the product was started from there),
// which the system would otherwise refuse to delete.
#include "setup/controller/work_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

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

TEST(WorkFolder, AMissingFolderIsNoFailure) {
    EXPECT_TRUE(RemoveFolderTree("C:\\qx_no_such_folder_at_all", CurrentDirectory()));
    EXPECT_TRUE(RemoveFolderTree("", CurrentDirectory()));
}

}  // namespace
}  // namespace qx
