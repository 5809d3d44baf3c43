// Which maintenance program stays in the Windows folder when a package brings
// its own.
#include "setup/base/program_version.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Each part holds up to 65535 and survives a round trip through VersionText. A default
// ProgramVersion prints as none. The packed value compares so that the first part decides before
// any later one.
TEST(ProgramVersion, PartsCompareFromTheMostSignificant) {
    EXPECT_EQ(VersionText(VersionOf(1, 2, 3, 4)), "1.2.3.4");
    EXPECT_EQ(VersionText(ProgramVersion{}), "none");
    EXPECT_EQ(VersionText(VersionOf(65535, 0, 0, 65535)), "65535.0.0.65535");
    // A later part never outweighs an earlier one.
    EXPECT_LT(VersionOf(1, 9, 65535, 65535).value, VersionOf(2, 0, 0, 0).value);
    EXPECT_LT(VersionOf(1, 1, 0, 9).value, VersionOf(1, 1, 1, 0).value);
}

// A copy is replaced when the present one states no version, or when the shipped one is at least
// as new. If only the shipped copy states no version, the present one stays. If neither states
// one, the copy is replaced.
TEST(ProgramVersion, TheShippedCopyNeverReplacesANewerOne) {
    const ProgramVersion none;
    struct Case {
        const char* name;
        ProgramVersion shipped, present;
        bool replaces;
    } cases[] = {
        {"nothing there", VersionOf(1, 0, 0, 0), none, true},
        {"neither states one, as before", none, none, true},
        {"newer shipped", VersionOf(1, 1, 0, 0), VersionOf(1, 0, 9, 9), true},
        {"same version", VersionOf(1, 1, 0, 0), VersionOf(1, 1, 0, 0), true},
        {"older shipped", VersionOf(1, 0, 0, 0), VersionOf(1, 1, 0, 0), false},
        {"older in the last part", VersionOf(1, 1, 0, 1), VersionOf(1, 1, 0, 2), false},
        {"shipped states none", none, VersionOf(0, 0, 0, 1), false},
        {"there states none", VersionOf(0, 0, 0, 1), none, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ShippedReplacesPresent(c.shipped, c.present), c.replaces) << c.name;
}

}  // namespace
}  // namespace qx
