/*
 * Tests how setup reads its command line. ParseSetupCommandLine turns the argument text into a
 * silent flag, a usage flag, an install folder, a log file and the first rejected token, and
 * Valid() holds exactly when nothing was rejected. ArgumentsAfterProgram first cuts the program
 * name off the whole command line. The table shows the rules: switches ignore case, /D= comes last
 * and takes the rest of the line, and /LOG= and /D= accept only absolute paths.
 */
#include "setup/controller/setup_command_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// One row holds the input text and the expected fields; an empty string means unset, or nothing
// rejected.
struct Case {
    const char* arguments;
    bool silent;
    bool usage;
    const char* installDir;
    const char* logFile;
    const char* rejected;
};

TEST(SetupCommandLine, ReadsTheSwitchesOfDeploymentTools) {
    const Case cases[] = {
        // No switch changes nothing.
        {"", false, false, "", "", ""},
        {"   \t ", false, false, "", "", ""},
        {"/S", true, false, "", "", ""},
        {"/s", true, false, "", "", ""},
        {"/?", false, true, "", "", ""},
        {"/LOG=C:\\logs\\run.log", false, false, "", "C:\\logs\\run.log", ""},
        {"/log=C:\\x.log /S", true, false, "", "C:\\x.log", ""},
        // Quotes around a whole switch or around its value.
        {"\"/LOG=C:\\my logs\\run.log\" /S", true, false, "", "C:\\my logs\\run.log", ""},
        {"/LOG=\"C:\\my logs\\run.log\" /S", true, false, "", "C:\\my logs\\run.log", ""},
        {"\"/S\"", true, false, "", "", ""},
        // /D= is last and takes the rest of the line, blanks included.
        {"/S /D=C:\\Program Files\\My App", true, false, "C:\\Program Files\\My App", "", ""},
        {"/D=C:\\Program Files\\My App /S", false, false, "C:\\Program Files\\My App /S", "", ""},
        {"/d=c:\\a  b ", false, false, "c:\\a  b", "", ""},
        {"/S /D=\"C:\\Program Files\\My App\"", true, false, "C:\\Program Files\\My App", "", ""},
        {"/S \"/D=C:\\Program Files\\My App\"", true, false, "C:\\Program Files\\My App", "", ""},
        {"/D=\\\\server\\share\\app", false, false, "\\\\server\\share\\app", "", ""},
        {"/LOG=C:\\l.log /S /D=C:\\x", true, false, "C:\\x", "C:\\l.log", ""},
        // Unknown switches and unusable values are rejected, the first named.
        {"/X", false, false, "", "", "/X"},
        {"/S /silent", true, false, "", "", "/silent"},
        {"-S", false, false, "", "", "-S"},
        {"/SS", false, false, "", "", "/SS"},
        {"S", false, false, "", "", "S"},
        {"/S /Q /R", true, false, "", "", "/Q"},
        {"/LOG=", false, false, "", "", "/LOG="},
        {"/LOG=run.log", false, false, "", "", "/LOG=run.log"},
        {"/LOG=C:run.log", false, false, "", "", "/LOG=C:run.log"},
        {"/LOG=C:\\a\\*.log", false, false, "", "", "/LOG=C:\\a\\*.log"},
        {"/LOG", false, false, "", "", "/LOG"},
        {"/D=", false, false, "", "", "/D="},
        {"/D=Program Files\\App", false, false, "", "", "/D=Program Files\\App"},
        {"/D=C:\\a\\..\\b:c", false, false, "", "", "/D=C:\\a\\..\\b:c"},
        {"/D=\\\\?\\C:\\app", false, false, "", "", "/D=\\\\?\\C:\\app"},
        {"\"\"", false, false, "", "", "\"\""},
        {"/? /X", false, true, "", "", "/X"},
    };
    for (const Case& c : cases) {
        const SetupCommandLine parsed = ParseSetupCommandLine(c.arguments);
        EXPECT_EQ(parsed.silent, c.silent) << c.arguments;
        EXPECT_EQ(parsed.usage, c.usage) << c.arguments;
        EXPECT_EQ(parsed.installDir, c.installDir) << c.arguments;
        EXPECT_EQ(parsed.logFile, c.logFile) << c.arguments;
        EXPECT_EQ(parsed.rejected, c.rejected) << c.arguments;
        // Valid() must be true exactly when no token was rejected.
        EXPECT_EQ(parsed.Valid(), std::string(c.rejected).empty()) << c.arguments;
    }
}

// Newline, other control bytes, DEL and tab inside a value make the whole line invalid, and the
// log file stays empty, so no part of such a value is kept.
TEST(SetupCommandLine, ControlCharactersNeverReachAValue) {
    const char* lines[] = {
        "/LOG=C:\\a\nb.log",
        "/LOG=C:\\a\x01.log",
        "/D=C:\\a\rb",
        "/D=C:\\a\x7f",
        "/D=C:\\a\tb",
    };
    for (const char* line : lines) {
        const SetupCommandLine parsed = ParseSetupCommandLine(line);
        EXPECT_FALSE(parsed.Valid()) << line;
        EXPECT_TRUE(parsed.logFile.empty()) << line;
    }
}

// The program name, quoted or not, is removed together with the blanks around it. An unclosed
// quote swallows the rest of the line, leaving no arguments.
TEST(SetupCommandLine, CutsTheProgramNameOffTheWholeLine) {
    const struct {
        const char* line;
        const char* arguments;
    } cases[] = {
        {"setup.exe", ""},
        {"setup.exe /S", "/S"},
        {"\"C:\\my pkg\\setup.exe\" /S /D=C:\\a b", "/S /D=C:\\a b"},
        {"  C:\\pkg\\setup.exe   /?  ", "/?"},
        {"\"C:\\unclosed /S", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ArgumentsAfterProgram(c.line), c.arguments) << c.line;
}

}  // namespace
}  // namespace qx
