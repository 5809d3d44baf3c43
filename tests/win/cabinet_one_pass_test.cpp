// The cabinet walked once for the file walk, through the system's cabinet
// library: every entry goes to the sink in cabinet order with its bytes in the
// destination the sink opened, the sink stopping the walk stops the library,
// and the listing reads names without writing anything.
#include "setup/controller/globals.h"
#include "setup/payload/cabinet_io.h"
#include "setup/payload/cabinet_sink.h"
#include "setup/payload/compress.h"
#include "support/cabinet_bench.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Opens each entry at a path the test chose, and notes what the walk said.
class RecordingSink : public qx::ICabinetEntrySink {
public:
    std::map<std::string, std::string> destinations;  // flat name -> path
    std::string stopAt;                               // answer -1 for this entry
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, bool>> closed;  // name, whole

    INT_PTR OpenEntry(const std::string& flatName) override {
        opened.push_back(flatName);
        if (flatName == stopAt) return -1;
        auto it = destinations.find(flatName);
        if (it == destinations.end()) return 0;
        bool madeNew = false;
        return qx::cabinet_io::OpenDestination(it->second, false, &madeNew);
    }
    bool EntryClosed(const std::string& flatName, bool whole, unsigned) override {
        closed.emplace_back(flatName, whole);
        return true;
    }
};

class CabinetOnePass : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = cabbench::FreshFolder("one_pass");
        qx::g_PackageFolder = root_;
        qx::g_WorkFolder = root_;
    }
    void TearDown() override { cabbench::RemoveTree(root_); }
    std::string root_;
};

TEST_F(CabinetOnePass, EntriesReachTheSinksDestinationsInCabinetOrder) {
    const std::string big = cabbench::RandomBytes(1500000, 3);
    cabbench::MakeCabinet(root_, {{"license.rtf", "licence"}, {"F0_a.bin", big}, {"F1_b.txt", "bee"}});
    cabbench::WriteBytes(root_ + "old.txt", "an older and longer file");
    RecordingSink sink;
    sink.destinations = {{"F0_a.bin", root_ + "a.bin"}, {"F1_b.txt", root_ + "old.txt"}};
    qx::CCompress cabinet;
    EXPECT_EQ(cabinet.WalkEntries(&sink, [](const std::string& n) { return n != "license.rtf"; }), 1);
    EXPECT_EQ(sink.opened, (std::vector<std::string>{"F0_a.bin", "F1_b.txt"}));
    EXPECT_EQ(sink.closed, (std::vector<std::pair<std::string, bool>>{{"F0_a.bin", true}, {"F1_b.txt", true}}));
    EXPECT_TRUE(cabbench::ReadBytes(root_ + "a.bin") == big);
    // An existing file is emptied first: no tail of the old one stays.
    EXPECT_EQ(cabbench::ReadBytes(root_ + "old.txt"), "bee");
    EXPECT_EQ(GetFileAttributesA((root_ + "license.rtf").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CabinetOnePass, TheSinkStoppingTheWalkStopsTheLibrary) {
    cabbench::MakeCabinet(root_, {{"F0_a.txt", "a"}, {"F1_b.txt", "b"}, {"F2_c.txt", "c"}});
    RecordingSink sink;
    sink.destinations = {{"F0_a.txt", root_ + "a.txt"}, {"F2_c.txt", root_ + "c.txt"}};
    sink.stopAt = "F1_b.txt";
    qx::CCompress cabinet;
    EXPECT_EQ(cabinet.WalkEntries(&sink, nullptr), 0);
    EXPECT_EQ(sink.opened, (std::vector<std::string>{"F0_a.txt", "F1_b.txt"}));
    EXPECT_EQ(cabbench::ReadBytes(root_ + "a.txt"), "a");
    EXPECT_EQ(GetFileAttributesA((root_ + "c.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CabinetOnePass, TheListingNamesTheEntriesAndWritesNothing) {
    cabbench::MakeCabinet(root_, {{"license.rtf", "licence"}, {"sub\\F0_a.txt", "a"}, {"F1_b.txt", "b"}});
    qx::CCompress cabinet;
    std::vector<std::string> names;
    bool inSet = true;
    ASSERT_TRUE(cabinet.ListEntries(&names, &inSet));
    EXPECT_FALSE(inSet);
    EXPECT_EQ(names, (std::vector<std::string>{"license.rtf", "F0_a.txt", "F1_b.txt"}));
    for (const char* name : {"license.rtf", "F0_a.txt", "F1_b.txt"})
        EXPECT_EQ(GetFileAttributesA((root_ + name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
}

TEST_F(CabinetOnePass, AListingOfACutCabinetFails) {
    cabbench::MakeCabinet(root_, {{"F0_a.bin", cabbench::RandomBytes(200000, 9)}});
    const std::string bytes = cabbench::ReadBytes(root_ + "file1.cab");
    cabbench::WriteBytes(root_ + "file1.cab", bytes.substr(0, bytes.size() - 1000));
    qx::CCompress cabinet;
    std::vector<std::string> names;
    bool inSet = false;
    EXPECT_FALSE(cabinet.ListEntries(&names, &inSet));
}

}  // namespace
