// Which cabinet entry carries which list entry, and when the file walk can
// take the cabinet in one pass instead of unpacking it into the work folder.
#include "setup/engine/one_pass_plan.h"

#include <gtest/gtest.h>

#include <cctype>

namespace qx {
namespace {

// Entries get only fileName, in the order given, so each entry's index is its position in the
// initializer list.
std::vector<FileEntry> List(std::initializer_list<const char*> names) {
    std::vector<FileEntry> list;
    for (const char* n : names) {
        FileEntry e;
        e.fileName = n;
        list.push_back(e);
    }
    return list;
}

// One row: cabinet entry names in cabinet order, whether the cabinet is part of a set, the
// expected inOrder, and for each cabinet entry the list index it carries, or -1.
struct PlanCase {
    const char* what;
    std::vector<std::string> cabinet;
    bool inSet;
    bool inOrder;
    std::vector<int> carries;
};

class OnePassPlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(OnePassPlanTable, OrderAndCarriedEntries) {
    const PlanCase& c = GetParam();
    // The list repeats "a.exe" at 0 and 2, so a name alone cannot pick the entry; the cabinet
    // name's index has to agree with the name.
    const OnePassPlan plan = PlanOnePass(List({"a.exe", "b.dll", "a.exe", "readme.txt"}), c.cabinet, c.inSet);
    EXPECT_EQ(plan.inOrder, c.inOrder) << c.what;
    EXPECT_EQ(plan.carries, c.carries) << c.what;
}

// A cabinet name carries entry i only as "F" in either case, then the decimal i, "_", then entry
// i's file name compared case-insensitively. Anything else is a loose file (-1) and does not
// affect the order. inOrder needs strictly rising carried indices, which a repeated 0 breaks, and
// a cabinet outside any set.
INSTANTIATE_TEST_SUITE_P(
    Table, OnePassPlanTable,
    ::testing::Values(
        PlanCase{"the builder's order", {"F0_a.exe", "F1_b.dll", "F2_a.exe", "F3_readme.txt"}, false, true,
                 {0, 1, 2, 3}},
        PlanCase{"loose files first, as the builder writes them",
                 {"license.rtf", "start.lcd", "F0_a.exe", "F2_a.exe"}, false, true, {-1, -1, 0, 2}},
        PlanCase{"loose files between entries", {"F0_a.exe", "x.bmp", "F3_readme.txt"}, false, true, {0, -1, 3}},
        PlanCase{"case does not matter", {"f0_A.EXE", "F1_B.dll"}, false, true, {0, 1}},
        PlanCase{"out of list order", {"F1_b.dll", "F0_a.exe"}, false, false, {1, 0}},
        PlanCase{"one payload twice", {"F0_a.exe", "F0_a.exe"}, false, false, {0, 0}},
        PlanCase{"a set keeps the two-step path", {"F0_a.exe", "F1_b.dll"}, true, false, {0, 1}},
        PlanCase{"the index must match the name", {"F1_a.exe", "F0_b.dll", "F9_a.exe"}, false, true, {-1, -1, -1}},
        PlanCase{"an empty cabinet", {}, false, true, {}},
        PlanCase{"no F prefix is a loose file", {"0_a.exe", "a.exe", "F_a.exe", "F0a.exe"}, false, true,
                 {-1, -1, -1, -1}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) {
        // Test names keep only the letters and digits of the description, because the generated
        // name may not contain blanks or punctuation.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// The index decides between names that differ only in case: "F1_Y.TXT" is entry 1 and "f2_y.txt"
// is entry 2. An empty name or an empty index gives -1.
TEST(OnePassPlan, NamesAreFoundByTheirPayloadName) {
    const PayloadNameIndex names = PayloadNames(List({"x", "y.txt", "Y.TXT"}));
    EXPECT_EQ(CarriedEntry(names, "F0_x"), 0);
    EXPECT_EQ(CarriedEntry(names, "f2_y.txt"), 2);
    EXPECT_EQ(CarriedEntry(names, "F1_Y.TXT"), 1);
    EXPECT_EQ(CarriedEntry(names, "F3_x"), -1);
    EXPECT_EQ(CarriedEntry(names, ""), -1);
    EXPECT_EQ(CarriedEntry(PayloadNames({}), "F0_x"), -1);
}

}  // namespace
}  // namespace qx
