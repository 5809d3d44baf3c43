/*
 * Tests setup's merge-module rules: reading one entry's keys from a [MERGEMODULES] script,
 * bounding its count, turning the program path into the path to run, the feature check, and
 * choosing the package file and its installer parameters. Each rule is a free function fed an
 * IniText, a folder text or a callback, so no file is touched.
 */
#include "setup/controller/merge_module_rules.h"

#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace qx {
namespace {

TEST(MergeModuleRules, ReadsTheKeysAndBoundsTheCount) {
    const IniText script(
        "[MERGEMODULES]\nTOTAL=2\nC0=<ResourceDir>\\tool.EXE\nD0=/quiet\nE0=65535\nF0=Help|Files\nG0=No Condition\n"
        "C1=readme.txt\nG1=Stop\n");
    // The count comes from TOTAL, capped above at kMaxMergeModules and below at 0.
    EXPECT_EQ(MergeModuleCount(script), 2);
    const MergeModuleKeys m = ReadMergeModule(script, 0);
    EXPECT_EQ(m.program, "<ResourceDir>\\tool.EXE");
    EXPECT_EQ(m.parameters, "/quiet");
    EXPECT_EQ(m.osMask, 65535);
    EXPECT_EQ(m.feature, "Help|Files");
    // Keys C to G belong to entry 0 and carry the entry's number as a suffix.
    EXPECT_EQ(m.condition, "") << "No Condition is none";
    EXPECT_EQ(ReadMergeModule(script, 1).condition, "Stop");
    EXPECT_EQ(MergeModuleCount(IniText("[MERGEMODULES]\nTOTAL=2000000000\n")), kMaxMergeModules);
    EXPECT_EQ(MergeModuleCount(IniText("[MERGEMODULES]\nTOTAL=-3\n")), 0);
}

TEST(MergeModuleRules, OnlyExeProgramsRunFromTheSupportFolder) {
    // <ResourceDir> becomes the package's SupportFiles folder; a program not ending in .exe,
    // whatever its case, or an empty one gives an empty path.
    EXPECT_EQ(ModuleProgram("<ResourceDir>\\tool.EXE", "D:\\pkg\\"), "D:\\pkg\\SupportFiles\\tool.EXE");
    EXPECT_EQ(ModuleProgram("C:\\x\\setup.exe", "D:\\pkg\\"), "C:\\x\\setup.exe");
    EXPECT_EQ(ModuleProgram("<ResourceDir>\\readme.txt", "D:\\pkg\\"), "");
    EXPECT_EQ(ModuleProgram("", "D:\\pkg\\"), "");
}

TEST(MergeModuleRules, ADeselectedFeatureBlocksItsModule) {
    const std::map<std::string, int> table = {{"HelpFiles", 255}, {"Core", 0}};
    // Null stands for a feature the table does not know.
    auto stateOf = [&](const std::string& name) -> const int* {
        auto it = table.find(name);
        return it == table.end() ? nullptr : &it->second;
    };
    // A state of 255 blocks the module and 0 lets it through; bars are stripped before the
    // look-up, and an unknown, empty or bars-only name passes.
    EXPECT_FALSE(ModuleFeaturePasses("HelpFiles", stateOf));
    EXPECT_FALSE(ModuleFeaturePasses("Help|Files|", stateOf)) << "bars go before the look-up";
    EXPECT_TRUE(ModuleFeaturePasses("Core", stateOf));
    EXPECT_TRUE(ModuleFeaturePasses("Unknown", stateOf));
    EXPECT_TRUE(ModuleFeaturePasses("", stateOf));
    EXPECT_TRUE(ModuleFeaturePasses("||", stateOf));
}

TEST(MergeModuleRules, ThePackageBesideSetupWins) {
    struct Case {
        std::set<std::string> present;
        const char* chosen;
    };
    // The copy beside setup wins over the one in SupportFiles; with neither present the result is
    // empty.
    const Case cases[] = {{{"D:\\pkg\\mergemod.msi", "D:\\pkg\\SupportFiles\\mergemod.msi"}, "D:\\pkg\\mergemod.msi"},
                          {{"D:\\pkg\\SupportFiles\\mergemod.msi"}, "D:\\pkg\\SupportFiles\\mergemod.msi"},
                          {{"D:\\pkg\\mergemod.msi"}, "D:\\pkg\\mergemod.msi"},
                          {{}, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MergeModulePackage("D:\\pkg\\", [&](const std::string& p) { return c.present.count(p) > 0; }),
                  c.chosen);
    EXPECT_EQ(MergeModuleParameters("D:\\pkg\\mergemod.msi"), "/i \"D:\\pkg\\mergemod.msi\" /q");
}

}  // namespace
}  // namespace qx
