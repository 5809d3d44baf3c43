// Which programs setup may start and what the shell may be asked to open: a
// name without its folder would be looked for beside setup.exe and in the
// current folder first, where anyone could have put a program of that name.
#include "setup/controller/command_line_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

struct TargetCase {
    const char* name;
    std::string text;
    bool fullPath;  // IsFullProgramPath
    bool shell;     // IsShellTarget
};

class StartTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(StartTargets, AreFullPathsOrWebAddresses) {
    EXPECT_EQ(IsFullProgramPath(GetParam().text), GetParam().fullPath);
    EXPECT_EQ(IsShellTarget(GetParam().text), GetParam().shell);
    EXPECT_EQ(MayStartProgram(GetParam().text, "/s"), GetParam().fullPath);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartTargets,
    ::testing::Values(
        TargetCase{"DrivePath", "C:\\Program Files\\App\\app.exe", true, true},
        TargetCase{"LowerCaseDrive", "d:\\pkg\\tool.exe", true, true},
        TargetCase{"Share", "\\\\server\\share\\setup\\tool.exe", true, true},
        TargetCase{"Document", "C:\\App\\readme.txt", true, true},
        // Looked for along the search path: beside setup.exe first.
        TargetCase{"BareName", "regsvr32.exe", false, false},
        TargetCase{"BareNameWithoutExtension", "msiexec", false, false},
        TargetCase{"RelativeFolder", "tools\\tool.exe", false, false},
        TargetCase{"DotRelative", ".\\tool.exe", false, false},
        // The current folder of that drive.
        TargetCase{"DriveRelative", "C:tool.exe", false, false},
        // The current drive's root.
        TargetCase{"RootRelative", "\\tool.exe", false, false},
        TargetCase{"DriveOnly", "C:\\", false, false},
        TargetCase{"DoubledAfterDrive", "C:\\\\tool.exe", false, false},
        TargetCase{"Device", "\\\\.\\C:\\tool.exe", false, false},
        TargetCase{"RawPath", "\\\\?\\C:\\tool.exe", false, false},
        TargetCase{"TripleBackslash", "\\\\\\server\\x.exe", false, false},
        TargetCase{"Quoted", "\"C:\\App\\app.exe\"", false, false},
        TargetCase{"QuoteInside", "C:\\App\\app.exe\" /evil", false, false},
        TargetCase{"LineBreak", "C:\\App\\app.exe\r\nC:\\x.exe", false, false},
        TargetCase{"Empty", "", false, false},
        // Web addresses go to the shell, never to process creation.
        TargetCase{"WebAddress", "http://www.example.com/help", false, true},
        TargetCase{"SecureWebAddress", "HTTPS://www.example.com/", false, true},
        TargetCase{"SchemeOnly", "http://", false, false},
        TargetCase{"OtherScheme", "file://C:/x.exe", false, false},
        TargetCase{"WebAddressWithLineBreak", "http://x\r\n", false, false}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(ProgramStarts, ParametersWithControlCharactersAreRefused) {
    EXPECT_TRUE(MayStartProgram("C:\\App\\app.exe", ""));
    EXPECT_TRUE(MayStartProgram("C:\\App\\app.exe", " \"/S\" {CODE}"));
    EXPECT_FALSE(MayStartProgram("C:\\App\\app.exe", "/s\r\n/x"));
    EXPECT_FALSE(MayStartProgram("C:\\App\\app.exe", std::string("/s") + '\0' + "x"));
    EXPECT_FALSE(MayStartProgram("C:\\App\\app.exe", "a\tb"));
}

TEST(ProgramStarts, SystemToolsAreNamedByTheirFolder) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\windows\\system32", "regsvr32.exe", "C:\\windows\\system32\\regsvr32.exe"},
        {"C:\\windows\\system32\\", "msiexec.exe", "C:\\windows\\system32\\msiexec.exe"},
        {"C:\\windows\\\\", "explorer.exe", "C:\\windows\\explorer.exe"},
        {"C:\\", "x.exe", "C:\\x.exe"},
        {"", "regsvr32.exe", ""},
        {"system32", "regsvr32.exe", ""},
        {"C:\\windows\\system32", "", ""},
        {"C:\\windows\\system32", "..\\x.exe", ""},
        {"C:\\windows\\system32", "a/b.exe", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramIn(c.folder, c.name), c.path) << c.folder << " " << c.name;
}

}  // namespace
}  // namespace qx
