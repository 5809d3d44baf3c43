/*
 * Checks that MinimalFeatureList keeps only the entries filed under Minimal in the SETUPTYPEKEYS
 * section, and that its TOTAL count is clamped before it drives the loop. CountingReader wraps
 * IniText and counts every Read call. That lets the table cap the reads at 1 + kMaxSetupTypeKeys
 * even when TOTAL is two thousand million. BoundedCount is then checked on its own at its edges.
 */
#include "setup/controller/setup_type_keys.h"

#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Counts the values read, so a test can see that a huge TOTAL is not walked.
class CountingReader : public KeyValueReader {
public:
    explicit CountingReader(const std::string& text) : ini_(text) {}
    std::string Read(const std::string& section, const std::string& key, std::size_t buffer) const override {
        // Read is const in the interface, so the count is mutable; every lookup is counted,
        // whether the key exists or not.
        ++reads;
        return ini_.Read(section, key, buffer);
    }
    std::vector<std::string> Keys(const std::string& section) const override { return ini_.Keys(section); }
    mutable long long reads = 0;

private:
    IniText ini_;
};

struct Case {
    const char* name;
    const char* script;
    const char* list;
};

class MinimalList : public ::testing::TestWithParam<Case> {};

TEST_P(MinimalList, KeepsTheMinimalFeatures) {
    CountingReader script(GetParam().script);
    // In the "two" case the Typical entry is dropped, and the segments after Minimal are joined
    // with no separator. Each feature ends in ';', so "Minimal\Docs\Help" gives "DocsHelp;".
    EXPECT_EQ(MinimalFeatureList(script), GetParam().list);
    EXPECT_LE(script.reads, 1 + kMaxSetupTypeKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinimalList,
    ::testing::Values(
        Case{"none", "", ""},
        Case{"typicalOnly", "[SETUPTYPEKEYS]\nTOTAL=1\n0=Setup Types\\Typical\\Core\n", ""},
        Case{"two", "[SETUPTYPEKEYS]\nTOTAL=3\n0=Setup Types\\Minimal\\Core\n1=Setup Types\\Typical\\Help\n"
                    "2=Setup Types\\Minimal\\Docs\\Help\n", "Core;DocsHelp;"},
        Case{"negative", "[SETUPTYPEKEYS]\nTOTAL=-4\n0=Setup Types\\Minimal\\Core\n", ""},
        // Two thousand million entries would hang start-up; only the table's worth is read.
        Case{"huge", "[SETUPTYPEKEYS]\nTOTAL=2000000000\n0=Setup Types\\Minimal\\Core\n", "Core;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedCount, ClampsToTheTable) {
    EXPECT_EQ(BoundedCount(-1, 20), 0);
    EXPECT_EQ(BoundedCount(0, 20), 0);
    EXPECT_EQ(BoundedCount(7, 20), 7);
    // The count is clamped into 0..limit: negative values give 0 and anything above the table size
    // gives the size.
    EXPECT_EQ(BoundedCount(2000000000, 20), 20);
}

}  // namespace
}  // namespace qx
