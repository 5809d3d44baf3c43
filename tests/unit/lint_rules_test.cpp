// Single rules of the package checker, on packages made in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/qxpack/lint_package.h"
#include "tools/qxpack/lint_script_keys.h"

namespace qx::lint {
namespace {

// MatchKey lists every way a key fits the section's patterns. A "%i" number takes no leading zero,
// so "100" under "%i%i" splits only as 10 and 0 (1 and "00" is refused), while "123" splits two
// ways, 1 and 23 or 12 and 3.
TEST(LintKeys, MatchKeyFollowsTheProfileRules) {
    struct Case {
        const char* section;
        const char* key;
        // Each match is written as its pattern and its two numbers; -1 stands where the pattern
        // has no such number.
        std::vector<std::string> matches;  // "pattern first second"
    } cases[] = {
        {"APPINFO", "a1", {"a1 -1 -1"}},
        {"APPINFO", "A1", {"a1 -1 -1"}},  // keys are found without regard to case
        {"APPINFO", "a23", {}},
        {"DIALOGLIST", "W0", {"W%i 0 -1"}},
        {"DIALOGLIST", "W19", {"W%i 19 -1"}},
        {"DIALOGLIST", "W01", {}},  // "%i" never writes a leading zero
        {"DIALOGLIST", "W", {}},
        {"DIALOGLIST", "W-1", {}},
        {"SYSTEM", "os7", {"os%i 7 -1"}},
        {"SETUPTYPE", "FeatureName12", {"FeatureName%i 12 -1"}},
        {"CONDITIONS", "123", {"%i%i 1 23", "%i%i 12 3"}},
        {"CONDITIONS", "10", {"%i%i 1 0"}},
        {"CONDITIONS", "1", {}},
        {"CONDITIONS", "100", {"%i%i 10 0"}},
        {"SETUPTYPEKEYS", "0", {"%i 0 -1"}},
        {"PENDRIK", "5", {"5 -1 -1"}},
        {"PENDRIK", "6", {}},
    };
    for (const auto& c : cases) {
        // Section names are looked up without regard to case; a section outside the table gives
        // null.
        const ScriptSection* s = FindSection(c.section);
        ASSERT_NE(s, nullptr) << c.section;
        std::vector<std::string> got;
        for (const auto& m : MatchKey(*s, c.key))
            got.push_back(m.rule->pattern + " " + std::to_string(m.first) + " " + std::to_string(m.second));
        EXPECT_EQ(got, c.matches) << c.section << " " << c.key;
    }
    EXPECT_EQ(FindSection("appinfo"), FindSection("APPINFO"));
    EXPECT_EQ(FindSection("SHORTCUTS"), nullptr);
    // One %i shows as <n> and a pair as <i><j>; a fixed key is shown as written.
    EXPECT_EQ(DisplayPattern("W%i"), "W<n>");
    EXPECT_EQ(DisplayPattern("%i%i"), "<i><j>");
    EXPECT_EQ(DisplayPattern("CT10"), "CT10");
}

TEST(LintReport, FormatsOneLinePerFinding) {
    // A line of 0 leaves out the ":line" part. The optional prefix gets a "/" only when it does
    // not already end in one, and a prefix written with backslashes turns the file's slashes into
    // backslashes as well.
    EXPECT_EQ(FormatFinding({"setup.inf", 12, Severity::Error, "text"}), "setup.inf:12: error: text");
    EXPECT_EQ(FormatFinding({"theme/a.lcd", 0, Severity::Warning, "t"}, "pkg"), "pkg/theme/a.lcd: warning: t");
    EXPECT_EQ(FormatFinding({"data.inf", 3, Severity::Warning, "t"}, "pkg/"), "pkg/data.inf:3: warning: t");
    EXPECT_EQ(FormatFinding({"theme/a.lcd", 2, Severity::Error, "t"}, "C:\\pkg"), "C:\\pkg\\theme\\a.lcd:2: error: t");
}

// A package in memory: the script and file list given, nothing else.
std::vector<std::string> Lint(const std::string& setupInf, const std::string& dataInf = "",
                              const std::vector<std::string>& webCopies = {}) {
    // texts holds file contents by relative path and files holds the names listed in a folder, so
    // nothing touches the disk.
    PlainFiles plain;
    // The web folder exists only when copies are given.
    if (!webCopies.empty()) plain.files["web"] = webCopies;
    plain.texts["setup.inf"] = setupInf;
    plain.texts["data.inf"] = dataInf;
    // Every package gets the same language file and unpack theme, which yield no finding of their
    // own, so the expected lists below come from the script and file list alone.
    plain.texts["language.lan"] = "[CancelSetup]\r\n0=q\r\n1=n\r\n2=y\r\n[SetupError]\r\n3=OK\r\n";
    // The page shown while a cabinet unpacks.
    plain.files["theme"] = {"start.lcd"};
    plain.texts["theme/start.lcd"] = "[MAINWINDOW]\r\ncaption=Start\r\n";
    Report report;
    // Default options, so every rule runs as in a default check.
    LintPackage(plain, Options(), &report);
    std::vector<std::string> lines;
    for (const auto& f : report.Findings()) lines.push_back(FormatFinding(f));
    return lines;
}

const char* kBase = "[APPINFO]\r\na3={X}\r\na4=<ProgramFilesFolder>\\X\r\n";

TEST(LintRules, PathVariables) {
    struct Case {
        const char* name;
        std::string value;   // APPINFO a1
        std::vector<std::string> findings;
    } cases[] = {
        {"known tokens", "<ProductName> <Install Dir> <USERNAME> <CurrentDrive>", {}},
        {"prose with angle brackets", "< Back and Next > and a<b", {}},
        {"variable", "<Edition>", {}},
        {"misspelt token", "<Productname>",
         {"setup.inf:4: error: <Productname> in [APPINFO] a1 is neither a path variable of setup nor a variable of "
          "[VARIABLES]; setup leaves it as written"}},
        {"resource folder outside resources", "<ResourceDir>\\x",
         {"setup.inf:4: error: <ResourceDir> is known only in FILEACTION B<n> and MERGEMODULES C<n>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // [VARIABLES] defines <Edition>, so that token counts as known while a miscased path token
        // does not.
        const std::string script = std::string(kBase) + "a1=" + c.value +
                                   "\r\n[VARIABLES]\r\nTOTAL=1\r\nA0=<Edition>\r\nD0=Nowhere\r\n";
        EXPECT_EQ(Lint(script), c.findings);
    }
}

TEST(LintRules, AWebEntryWithoutADigestIsWarnedAboutUnlessTheBuilderCanFillIt) {
    // 64 hex digits form a well-formed digest; dropping one leaves 63, which is reported as
    // malformed.
    const std::string digest = std::string(64, 'C');
    const std::string folder = "\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n";
    const std::string warning =
        "data.inf:1: warning: the web entry tool.exe names no SHA-256, so setup installs whatever the network "
        "brings: put a copy of the file in web/ (the builder writes its digest) or end the line with {sha256=...}";
    const std::string malformed =
        "data.inf:1: error: the {sha256=...} of this web entry is not 64 hexadecimal digits; setup fails the file";
    struct Case {
        std::string source;
        std::vector<std::string> web;
        std::vector<std::string> findings;
    } cases[] = {
        {"http://h/tool.exe", {}, {warning}},
        {"http://h/tool.exe{Fresh}", {"other.exe"}, {warning}},
        {"http://h/tool.exe", {"TOOL.EXE"}, {}},  // the builder fills it from the copy
        {"http://h/tool.exe{sha256=" + digest + "}", {}, {}},
        {"http://h/tool.exe{sha256=" + digest.substr(1) + "}", {}, {malformed}},
        {"http://h/tool.exe{sha256=" + digest.substr(1) + "}", {"tool.exe"}, {malformed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Lint(kBase, c.source + folder, c.web), c.findings);
    }
}

TEST(LintRules, FeaturesAreErrorsOnlyWhenThePackageHasFeatures) {
    const std::string list = "C:\\a.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Docs\r\n"
                             "C:\\b.txt\r\nDestination Computer\\<InstallDir>*0*0*0|Docs\r\n"
                             "http://x/c.txt{sha256=" + std::string(64, 'a') +
                             "}\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n";
    PlainFiles plain;
    // Without SETUPTYPE features only the first entry naming Docs gets a warning, while each
    // missing payload is its own error on the entry's first line.
    EXPECT_EQ(Lint(kBase, list),
              (std::vector<std::string>{
                  "data.inf:1: error: the payload file of entry 0 is missing: put it in payload/ as F0_a.txt or a.txt",
                  "data.inf:2: warning: the entry names the feature \"Docs\", but SETUPTYPE defines no features, so it is "
                  "always installed",
                  "data.inf:3: error: the payload file of entry 1 is missing: put it in payload/ as F1_b.txt or b.txt"}));
    const std::string withFeatures = std::string(kBase) + "[SETUPTYPE]\r\nTOTAL=1\r\nFeatureName0=Program\r\n";
    const auto lines = Lint(withFeatures, list);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "data.inf:2: error: the entry names the feature \"Docs\", which SETUPTYPE does not define; "
                        "setup then installs it whatever the user chooses");
    EXPECT_EQ(lines[3].substr(0, 17), "data.inf:4: error");
}

TEST(LintRules, YesAndNoAreComparedWhole) {
    EXPECT_EQ(Lint(std::string(kBase) + "a9=YES\r\n[DIALOGLIST]\r\nCT9=no\r\nCT14=Yes\r\n"),
              (std::vector<std::string>{
                  "setup.inf:4: warning: a9=YES is off: setup takes only exactly \"Yes\" as yes",
                  "setup.inf:5: warning: the page list is empty: setup ends at once without installing",
                  "setup.inf:6: warning: CT9=no is on: setup takes only exactly \"No\" as no"}));
}

TEST(LintRules, DamagedCountsCostNothing) {
    // Counts of millions over empty sections read no entry beyond the keys there.
    const auto lines = Lint(std::string(kBase) +
                            "[REGISTRY]\r\nTOTAL=2000000000\r\n[MERGEMODULES]\r\nTOTAL=99999999\r\n"
                            "[CONDITIONS]\r\nTOTAL=1\r\nA0=c\r\nC0===\r\nF0=2000000000\r\n");
    // The bound on findings shows the checker does not report per claimed entry when TOTAL far
    // exceeds the keys present.
    EXPECT_LT(lines.size(), 20u);
}

}  // namespace
}  // namespace qx::lint
