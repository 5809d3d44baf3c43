// When Modify may start the setup program the installation ran from.
#include "qxexec/modify_rules.h"
#include "setup/payload/sha256_sum.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// ModifySetupPath puts setup.exe in the recorded folder and adds a backslash only when the folder
// lacks one. "D:\Downloads\Trombela\" therefore gives "D:\Downloads\Trombela\setup.exe", with no
// doubled separator, and a share root is handled the same way as a drive folder.
TEST(ModifyRules, TheSetupProgramIsLookedForInTheEntrysFolder) {
    EXPECT_EQ(ModifySetupPath("D:\\Downloads\\Trombela"), "D:\\Downloads\\Trombela\\setup.exe");
    EXPECT_EQ(ModifySetupPath("D:\\Downloads\\Trombela\\"), "D:\\Downloads\\Trombela\\setup.exe");
    EXPECT_EQ(ModifySetupPath("\\\\server\\share"), "\\\\server\\share\\setup.exe");
}

TEST(ModifyRules, OnlyTheRecordedProgramByAFullPathIsStarted) {
    // These are raw digests. Sha256Hex(ours) stands for the value recorded at installation, so a
    // digest of ours matches it and other plays a different program found at the same path.
    const std::string ours = Sha256Of("the setup that installed"), other = Sha256Of("a planted program");
    struct Case {
        const char* name;
        bool noModify;
        std::string source;
        bool there;
        std::string recordedHex;
        std::string digest;
        ModifyState state;
    } cases[] = {
        {"the recorded program", false, "D:\\Downloads", true, Sha256Hex(ours), ours, ModifyState::kReady},
        {"recorded in capitals", false, "D:\\Downloads", true, "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855",
         Sha256Of(""), ModifyState::kReady},
        {"on a share", false, "\\\\server\\pkgs\\trombela", true, Sha256Hex(ours), ours, ModifyState::kReady},
        {"another program", false, "D:\\Downloads", true, Sha256Hex(ours), other, ModifyState::kUnproven},
        {"not read", false, "D:\\Downloads", true, Sha256Hex(ours), "", ModifyState::kUnproven},
        {"no digest recorded", false, "D:\\Downloads", true, "", ours, ModifyState::kUnproven},
        {"a damaged digest", false, "D:\\Downloads", true, Sha256Hex(ours).substr(2), ours, ModifyState::kUnproven},
        {"a relative folder", false, "Downloads", true, Sha256Hex(ours), ours, ModifyState::kUnproven},
        {"a drive-relative folder", false, "D:Downloads", true, Sha256Hex(ours), ours, ModifyState::kUnproven},
        {"a device path", false, "\\\\?\\D:\\Downloads", true, Sha256Hex(ours), ours, ModifyState::kUnproven},
        {"gone", false, "D:\\Downloads", false, Sha256Hex(ours), "", ModifyState::kGone},
        {"NoModify", true, "D:\\Downloads", true, Sha256Hex(ours), ours, ModifyState::kForbidden},
        {"no folder", false, "", false, Sha256Hex(ours), "", ModifyState::kForbidden},
    };
    // setupPath is derived from the case's folder through ModifySetupPath, so each case also
    // exercises the folder-to-program rule. For the "no folder" case it is built from an empty
    // string.
    for (const Case& c : cases) {
        ModifyFacts facts;
        facts.noModify = c.noModify;
        facts.installSource = c.source;
        facts.setupPath = ModifySetupPath(c.source);
        facts.setupThere = c.there;
        facts.recordedHex = c.recordedHex;
        facts.digest = c.digest;
        EXPECT_EQ(DecideModify(facts), c.state) << c.name;
    }
}

}  // namespace
}  // namespace qx
