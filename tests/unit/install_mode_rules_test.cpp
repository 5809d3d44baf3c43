/*
 * Tests the controller's pure decision rules on literal inputs. These rules split a registry
 * location text, pick an install mode, read a script's [SYSTEM] section into an operating-system
 * mask and probe switches, parse a memory figure, choose requirement messages from a language file
 * or English defaults, and build the command line for a started program. Script and language texts
 * are handed in as IniText built from in-memory strings. Parameterised suites run a table of cases
 * through one shared assertion body.
 */
#include "setup/base/ini_text.h"
#include "setup/controller/command_line_rules.h"
#include "setup/controller/install_mode_rules.h"
#include "setup/controller/requirement_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// One row of the split table: the text given to SplitRegistryLocation in a28, and the root, key
// path, value name and readability expected back.
struct SplitCase {
    const char* a28;
    const char* root;
    const char* keyPath;
    const char* valueName;
    bool readable;
};

class RegistryLocationSplit : public ::testing::TestWithParam<SplitCase> {};

// The root is the text before the first backslash and the value name is the text after the last
// one. The key path is what lies between. For "HKEY_LOCAL_MACHINE\\Value", the part before the
// last backslash is "HKEY_LOCAL_MACHINE" with no "<root>\" inside it, so it stays as the key path.
// A text with no backslash, or an empty text, yields three empty parts.
TEST_P(RegistryLocationSplit, TakesRootKeyAndValueAtTheBackslashes) {
    const auto& c = GetParam();
    RegistryLocation loc = SplitRegistryLocation(c.a28);
    EXPECT_EQ(loc.root, c.root);
    EXPECT_EQ(loc.keyPath, c.keyPath);
    EXPECT_EQ(loc.valueName, c.valueName);
    EXPECT_EQ(loc.Readable(), c.readable);
}

// Readable() holds only for the exact-case roots HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
// HKEY_CLASSES_ROOT and a lower-case root still split normally but report false.
INSTANTIATE_TEST_SUITE_P(
    Locations, RegistryLocationSplit,
    ::testing::Values(
        SplitCase{"HKEY_CURRENT_USER\\Software\\Maker\\Product\\Folder", "HKEY_CURRENT_USER", "Software\\Maker\\Product",
                  "Folder", true},
        SplitCase{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Product\\InstallPath", "HKEY_LOCAL_MACHINE",
                  "SOFTWARE\\Maker\\Product", "InstallPath", true},
        // Every "<root>\" goes, also one repeated inside the path.
        SplitCase{"HKEY_CURRENT_USER\\Software\\HKEY_CURRENT_USER\\Dir\\Value", "HKEY_CURRENT_USER", "Software\\Dir",
                  "Value", true},
        SplitCase{"HKEY_LOCAL_MACHINE\\Value", "HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE", "Value", true},
        SplitCase{"HKEY_CLASSES_ROOT\\Software\\Folder", "HKEY_CLASSES_ROOT", "Software", "Folder", false},
        SplitCase{"hkey_current_user\\Software\\Folder", "hkey_current_user", "Software", "Folder", false},
        SplitCase{"HKEY_CURRENT_USER", "", "", "", false}, SplitCase{"", "", "", "", false}));

// Both texts are compared exactly. Only "New Installation" and "Upgrade" choose a mode, so
// "upgrade" gives Other. With "Upgrade", only the exact "Auto-Detect" chooses auto-detection;
// "auto-detect" or an empty text falls to the registry mode.
TEST(InstallModes, AreChosenByExactTexts) {
    EXPECT_EQ(DecideInstallMode("New Installation", "Auto-Detect"), InstallMode::NewInstallation);
    EXPECT_EQ(DecideInstallMode("Upgrade", "Auto-Detect"), InstallMode::UpgradeAutoDetect);
    EXPECT_EQ(DecideInstallMode("Upgrade", "auto-detect"), InstallMode::UpgradeFromRegistry);
    EXPECT_EQ(DecideInstallMode("Upgrade", ""), InstallMode::UpgradeFromRegistry);
    EXPECT_EQ(DecideInstallMode("upgrade", "Auto-Detect"), InstallMode::Other);
    EXPECT_EQ(DecideInstallMode("", ""), InstallMode::Other);
    // The product code is appended as given, braces included, after the fixed uninstall key path.
    EXPECT_EQ(UninstallKeyFor("{PC}"), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{PC}");
}

// An osN key sets bit N only when its trimmed value is exactly "Yes". Here os1 is lower-case, so
// the mask is 1+8+32+128 = 169. Keys 1 to 4 each hold the text that turns its probe off, so only
// the operating-system probe stays on.
TEST(SystemSection, BuildsTheMaskFromExactYes) {
    SystemRequirements r = ReadSystemRequirements(
        IniText("[SYSTEM]\nos0=Yes\nos1=yes\nos3=Yes\nos5=Yes \nos7=Yes\n1=All Processors\n2=Any\n3=checkSCREEN\n"
                "4=Any colors\n"));
    // The profile rules trim the blank after "Yes" on os5.
    EXPECT_EQ(r.osMask, 1 + 8 + 32 + 128);
    // The operating-system probe depends on more than the mask, as the cases below show. The full
    // mask 255 skips it. A mask of 0 from explicit "No" entries runs it. A mask of 0 from an
    // absent section skips it.
    EXPECT_TRUE(ChecksOperatingSystem(r));
    EXPECT_FALSE(ChecksProcessor(r));
    EXPECT_FALSE(ChecksMemory(r));
    EXPECT_FALSE(ChecksResolution(r));
    EXPECT_FALSE(ChecksColours(r));

    SystemRequirements all = ReadSystemRequirements(
        IniText("[SYSTEM]\nos0=Yes\nos1=Yes\nos2=Yes\nos3=Yes\nos4=Yes\nos5=Yes\nos6=Yes\nos7=Yes\n"));
    EXPECT_EQ(all.osMask, 255);
    EXPECT_FALSE(ChecksOperatingSystem(all)) << "all eight systems: the probe is skipped";
    SystemRequirements noneAllowed = ReadSystemRequirements(IniText("[SYSTEM]\nos0=No\nos5=no\n"));
    EXPECT_EQ(noneAllowed.osMask, 0);
    EXPECT_TRUE(ChecksOperatingSystem(noneAllowed)) << "mask 0 goes to the probe";
    // An absent section asks for everything it can: empty texts are not the skip words.
    SystemRequirements none = ReadSystemRequirements(IniText(""));
    EXPECT_EQ(none.osMask, 0);
    EXPECT_FALSE(ChecksOperatingSystem(none)) << "a script naming no system asks for none";
    EXPECT_FALSE(ChecksProcessor(none)) << "every name contains the empty text";
    EXPECT_TRUE(ChecksMemory(none));
    EXPECT_TRUE(ChecksResolution(none));
    EXPECT_TRUE(ChecksColours(none));
    // A value that merely extends a skip text, as "All Processors2" does, turns the processor
    // probe back on, so the value is not matched by prefix.
    EXPECT_TRUE(ChecksProcessor(ReadSystemRequirements(IniText("[SYSTEM]\n1=All Processors2\n"))));
}

// The suffix is removed wherever it appears before the number is read, so "2 MB56" comes out as
// 256. A text left without digits reads as 0.
TEST(SystemSection, MemoryWithOrWithoutSuffixIsTheSame) {
    EXPECT_EQ(RequiredMegabytes("256 MB"), 256);
    EXPECT_EQ(RequiredMegabytes("256"), 256);
    EXPECT_EQ(RequiredMegabytes("999999 MB"), 999999);
    EXPECT_EQ(RequiredMegabytes("2 MB56"), 256) << "every suffix is removed before reading";
    EXPECT_EQ(RequiredMegabytes("MB"), 0);
}

// A language text found under [REQ] is returned as written, square brackets included. An empty
// entry such as "3=" counts as absent, and Memory falls back to its English default.
TEST(RequirementMessages, ComeFromTheLanguageFileOrTheDefaults) {
    IniText language("[REQ]\n0=System [ProductName] zbyt stary\n3=\n");
    EXPECT_EQ(RequirementMessageText(RequirementMessage::OperatingSystem, language), "System [ProductName] zbyt stary");
    EXPECT_EQ(RequirementMessageText(RequirementMessage::Memory, language),
              "The amount of RAM is not adequate for running <ProductName>.");
    // Listed in key order: OperatingSystem, Colours, Screen, Memory, Processor. The defaults write
    // the product placeholder with angle brackets.
    const std::pair<RequirementMessage, const char*> defaults[] = {
        {RequirementMessage::OperatingSystem, "The operating system is not adequate for running <ProductName>."},
        {RequirementMessage::Colours, "The color settings of your system are not adequate for running <ProductName>."},
        {RequirementMessage::Screen, "The screen resolution is not adequate for running <ProductName>."},
        {RequirementMessage::Memory, "The amount of RAM is not adequate for running <ProductName>."},
        {RequirementMessage::Processor, "The processor is not adequate for running <ProductName>."},
    };
    IniText empty("");
    // Counts alongside the table, so each message's key must be its position as decimal text, 0 to
    // 4.
    int key = 0;
    for (const auto& d : defaults) {
        EXPECT_EQ(RequirementMessageText(d.first, empty), d.second);
        EXPECT_EQ(RequirementMessageKey(d.first), std::to_string(key++));
    }
}

// One row for CommandLineFor: the program path, the parameter text, and the full line expected
// back.
struct CommandLineCase {
    const char* program;
    const char* parameters;
    const char* line;
};

class StartedCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// The started program reads its own name first; the upgrade's removal text
// begins with the blank that follows it.
TEST_P(StartedCommandLine, BeginsWithTheQuotedProgram) {
    const auto& c = GetParam();
    EXPECT_EQ(CommandLineFor(c.program, c.parameters), c.line);
}

// The path is always wrapped in double quotes and the parameters follow with no separator added. A
// leading blank or tab in the parameters is what divides them from the path, and empty parameters
// leave just the quoted path.
INSTANTIATE_TEST_SUITE_P(
    Lines, StartedCommandLine,
    ::testing::Values(
        CommandLineCase{"C:\\windows\\qxexec.exe", " \"/S\" {6F1C}", "\"C:\\windows\\qxexec.exe\" \"/S\" {6F1C}"},
        CommandLineCase{"C:\\Program Files\\Tool\\tool.exe", "/quiet x", "\"C:\\Program Files\\Tool\\tool.exe\" /quiet x"},
        CommandLineCase{"C:\\tool.exe", "", "\"C:\\tool.exe\""},
        CommandLineCase{"C:\\tool.exe", "\t-x", "\"C:\\tool.exe\"\t-x"}));

}  // namespace
}  // namespace qx
