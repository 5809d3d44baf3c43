// Folder creation with its parents and its attempt limit, against a small
// in-memory file system.
#include "setup/base/table_limits.h"
#include "setup/engine/folder_creation.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace qx {
namespace {

// Folders that exist; creating one needs its parent.
struct FakeDisk {
    std::set<std::string> folders = {"C:"};
    std::set<std::string> refused;  // creating these fails with another error
    std::vector<std::string> calls;

    FolderCreateResult Create(const std::string& path) {
        calls.push_back(path);
        if (refused.count(path)) return FolderCreateResult::kFailed;
        if (folders.count(path)) return FolderCreateResult::kAlreadyExists;
        const std::size_t slash = path.rfind('\\');
        if (slash == std::string::npos || !folders.count(path.substr(0, slash)))
            return FolderCreateResult::kPathNotFound;
        folders.insert(path);
        return FolderCreateResult::kCreated;
    }
    CreateOneFolder Fn() {
        return [this](const std::string& p) { return Create(p); };
    }
};

TEST(CreateFolderPath, ClimbsToTheDeepestExistingFolderThenCreatesDownwards) {
    FakeDisk disk;
    disk.folders.insert("C:\\Program Files");
    ASSERT_TRUE(CreateFolderPathWith("C:\\Program Files\\Morvaine\\Trombela\\", disk.Fn()));
    EXPECT_TRUE(disk.folders.count("C:\\Program Files\\Morvaine\\Trombela"));
    // Trombela has no parent yet; Morvaine's parent exists, so it is made on
    // the second attempt and Trombela on the third.
    const std::vector<std::string> expected = {"C:\\Program Files\\Morvaine\\Trombela",
                                               "C:\\Program Files\\Morvaine",
                                               "C:\\Program Files\\Morvaine\\Trombela"};
    EXPECT_EQ(disk.calls, expected);
}

TEST(CreateFolderPath, AnExistingFolderTakesOneAttempt) {
    FakeDisk disk;
    disk.folders.insert("C:\\A");
    EXPECT_TRUE(CreateFolderPathWith("C:\\A", disk.Fn()));
    EXPECT_EQ(disk.calls.size(), 1u);
}

TEST(CreateFolderPath, TenAttemptsAreEnoughForFiveNewLevelsButNotSix) {
    // Five new levels below C:\: four attempts find no parent, the fifth
    // creates "C:\a", four more go down: nine.
    FakeDisk five;
    EXPECT_TRUE(CreateFolderPathWith("C:\\a\\b\\c\\d\\e", five.Fn()));
    EXPECT_EQ(five.calls.size(), 9u);
    FakeDisk deeper;
    deeper.folders.insert("C:\\x");
    // Six new levels below C:\x need six attempts up and five down: eleven.
    EXPECT_FALSE(CreateFolderPathWith("C:\\x\\1\\2\\3\\4\\5\\6", deeper.Fn()));
    EXPECT_EQ(deeper.calls.size(), static_cast<std::size_t>(kMaxFolderCreationAttempts));
}

TEST(CreateFolderPath, AnyOtherErrorFails) {
    FakeDisk disk;
    disk.refused.insert("C:\\Locked");
    EXPECT_FALSE(CreateFolderPathWith("C:\\Locked\\Inner", disk.Fn()));
    EXPECT_FALSE(disk.folders.count("C:\\Locked\\Inner"));
}

TEST(CreateFolderPath, AMissingDriveFailsWithoutLooping) {
    FakeDisk disk;
    EXPECT_FALSE(CreateFolderPathWith("Q:\\a\\b", disk.Fn()));
    EXPECT_LE(disk.calls.size(), 3u);
    EXPECT_FALSE(CreateFolderPathWith("nofolder", disk.Fn()));
}

TEST(CreateFolderPath, PathLengthIsBounded) {
    FakeDisk disk;
    const std::string atLimit = "C:\\" + std::string(kMaxFolderPath - 3, 'n');
    EXPECT_TRUE(CreateFolderPathWith(atLimit, disk.Fn()));
    const std::string over = "C:\\" + std::string(kMaxFolderPath - 2, 'n');
    disk.calls.clear();
    EXPECT_FALSE(CreateFolderPathWith(over, disk.Fn()));
    EXPECT_TRUE(disk.calls.empty());
    EXPECT_FALSE(CreateFolderPathWith("", disk.Fn()));
}

}  // namespace
}  // namespace qx
