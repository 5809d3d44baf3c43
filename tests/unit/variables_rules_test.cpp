/*
 * Tests the rules for setup script variables: exact matching of source names, reading a variable's
 * lettered keys from [VARIABLES], falling back to a default, and the bounded variable table. It
 * also covers the order in which tokens and variables are replaced, registry root names, splitting
 * a web address, and reducing a web reply to one bounded line. The reply cases check that a second
 * line, such as a FILE= line, never survives into the value.
 */
#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"
#include "setup/controller/token_expansion.h"
#include "setup/controller/variable_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(VariableSources, AreComparedExactly) {
    // The text recognised for the web source is "Retrive from Web"; the spelling "Retrieve from
    // Web" is Unknown, and so is a lowercase "registry".
    const std::pair<const char*, VariableSource> cases[] = {
        {"Nowhere", VariableSource::Nowhere},          {"Registry", VariableSource::Registry},
        {"INI Files", VariableSource::IniFiles},       {"Find File/Folder", VariableSource::FindFile},
        {"Retrive from Web", VariableSource::Web},     {"Find Window", VariableSource::FindWindow},
        {"Retrieve from Web", VariableSource::Unknown}, {"registry", VariableSource::Unknown},
        {"", VariableSource::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(VariableSourceFromText(c.first), c.second) << c.first;
}

TEST(VariableKeys, ReadEveryLetterOfOneVariableInto100Characters) {
    const std::string longText(150, 'x');
    // Each key is a letter followed by the variable's index, A1 through Q1 here. Q1 holds 150
    // characters to test the length bound.
    IniText script("[VARIABLES]\nTOTAL=2\nA1=<V>\nB1=def\nC1=engine\nD1=Registry\nE1=HKEY_CURRENT_USER\n"
                   "F1=Software\\M\nG1=Folder\nH1=<InstallDir>a.ini\nI1=S\nJ1=K\nK1=never\nL1=*.txt\nM1=m\nN1=n\n"
                   "O1=http://h/p\nP1=Cls\nQ1=" + longText + "\n");
    EXPECT_EQ(VariableTotal(script), 2);
    VariableKeys v = ReadVariableKeys(script, 1);
    EXPECT_EQ(v.name, "<V>");
    EXPECT_EQ(v.defaultValue, "def");
    EXPECT_EQ(v.engineText, "engine");
    EXPECT_EQ(v.source, "Registry");
    EXPECT_EQ(v.root, "HKEY_CURRENT_USER");
    EXPECT_EQ(v.keyPath, "Software\\M");
    EXPECT_EQ(v.valueName, "Folder");
    EXPECT_EQ(v.iniPath, "<InstallDir>a.ini");
    EXPECT_EQ(v.iniSection, "S");
    EXPECT_EQ(v.iniKey, "K");
    EXPECT_EQ(v.findPath, "*.txt");
    EXPECT_EQ(v.url, "http://h/p");
    EXPECT_EQ(v.windowClass, "Cls");
    // Only the first 99 characters of a long value are kept.
    EXPECT_EQ(v.windowTitle, longText.substr(0, 99));
    // Index 0 matches no keys, so every field comes back empty.
    EXPECT_EQ(ReadVariableKeys(script, 0).name, "");
}

TEST(VariableValues, FallBackToTheDefaultOnlyWhenEmpty) {
    EXPECT_EQ(ValueOrDefault("", "def"), "def");
    // Only an empty value falls back to the default; "0" is a real value and is kept.
    EXPECT_EQ(ValueOrDefault("0", "def"), "0");
    EXPECT_EQ(TrueFalse(true), "TRUE");
    EXPECT_EQ(TrueFalse(false), "FALSE");
}

TEST(VariableTable, RefusesEntriesBeyondItsSize) {
    VariableTable t;
    // The loop adds kMaxVariables + 7 entries in order. The extras are dropped rather than
    // replacing earlier ones, and engineTexts stays the same length as entries.
    for (int i = 0; i < kMaxVariables + 7; ++i)
        t.Add("<V" + std::to_string(i) + ">", "c", std::to_string(i));
    ASSERT_EQ(t.Count(), kMaxVariables);
    ASSERT_EQ(t.engineTexts.size(), static_cast<std::size_t>(kMaxVariables));
    // The last kept entry is <V49>, the kMaxVariables-th added.
    EXPECT_EQ(t.entries.back().first, "<V49>");
}

TEST(VariableReplacement, FollowsTableOrderSoALaterLongerNameIsNotFound) {
    TokenValues none;
    VariableTable t;
    t.Add("<Dir", "", "X");
    t.Add("<DirName>", "", "never");
    // Replacement follows table order. "<Dir" turns "<DirName>" into "XName>" first, so
    // "<DirName>" is no longer there to match.
    EXPECT_EQ(ExpandTokens("<DirName>", none, t.entries), "XName>");

    VariableTable longerFirst;
    longerFirst.Add("<DirName>", "", "full");
    longerFirst.Add("<Dir", "", "X");
    // With the longer name first, "<DirName>" becomes "full", and then "<Dir" turns "<Dir>" into
    // "X>".
    EXPECT_EQ(ExpandTokens("<DirName> <Dir>", none, longerFirst.entries), "full X>");
    // A value that contains a later name is replaced again by that later entry.
    VariableTable chained;
    chained.Add("<A>", "", "<B>");
    chained.Add("<B>", "", "b");
    // "<A>" becomes "<B>", and the later "<B>" entry then replaces that with "b".
    EXPECT_EQ(ExpandTokens("<A>", none, chained.entries), "b");
    // Built-in tokens come first, so a variable cannot shadow them.
    TokenValues v;
    v.productName = "Trombela";
    VariableTable shadow;
    shadow.Add("<ProductName>", "", "other");
    // Built-in tokens are replaced before the table is applied, so the variable named
    // "<ProductName>" never sees its token.
    EXPECT_EQ(ExpandTokens("<ProductName>", v, shadow.entries), "Trombela");
}

TEST(RegistryRoots, KnowTheFiveNames) {
    // Only the five full uppercase names are recognised; abbreviations such as HKLM and lowercase
    // names give None.
    EXPECT_EQ(RegistryRootFromName("HKEY_CLASSES_ROOT"), RegistryRoot::ClassesRoot);
    EXPECT_EQ(RegistryRootFromName("HKEY_CURRENT_USER"), RegistryRoot::CurrentUser);
    EXPECT_EQ(RegistryRootFromName("HKEY_LOCAL_MACHINE"), RegistryRoot::LocalMachine);
    EXPECT_EQ(RegistryRootFromName("HKEY_USERS"), RegistryRoot::Users);
    EXPECT_EQ(RegistryRootFromName("HKEY_CURRENT_CONFIG"), RegistryRoot::CurrentConfig);
    EXPECT_EQ(RegistryRootFromName("HKLM"), RegistryRoot::None);
    EXPECT_EQ(RegistryRootFromName("hkey_current_user"), RegistryRoot::None);
}

TEST(WebAddresses, SplitIntoHostAndPath) {
    const struct {
        const char* address;
        const char* host;
        const char* path;
    } cases[] = {
        {"http://127.0.0.1/version.txt", "127.0.0.1", "/version.txt"},
        {"http://example.test/a/b?c=d", "example.test", "/a/b?c=d"},
        {"http://example.test", "example.test", "/"},
        {"example.test/x", "example.test", "/x"},
        {"", "", "/"},
    };
    for (const auto& c : cases) {
        WebAddress w = SplitWebAddress(c.address);
        EXPECT_EQ(w.host, c.host) << c.address;
        EXPECT_EQ(w.path, c.path) << c.address;
    }
}

TEST(WebBodies, AreCutToTheAnnouncedLength) {
    // Length −1 means no length was announced, 0 cuts everything, and a length past the end leaves
    // the body as it is.
    EXPECT_EQ(CutToContentLength("1.2.3 and more", 5), "1.2.3");
    EXPECT_EQ(CutToContentLength("short", 50), "short");
    EXPECT_EQ(CutToContentLength("no length", -1), "no length");
    EXPECT_EQ(CutToContentLength("zero", 0), "");
}

struct WebValueCase {
    const char* name;
    std::string body;
    // Length −1 means the reply announced no length.
    long long length;
    std::string expected;
};

class WebValues : public ::testing::TestWithParam<WebValueCase> {};

TEST_P(WebValues, AreTheFirstLineBounded) {
    // The body is cut to the announced length first. The value then ends at the first CR, LF, tab,
    // NUL or DEL, while bytes above 0x7F stay. The result is capped at 32767 characters, so a
    // break just past that cap is never reached.
    EXPECT_EQ(WebVariableValue(GetParam().body, GetParam().length), GetParam().expected);
}

// The lambda names each instance after its case, so every case name must be unique and usable as a
// test name.
INSTANTIATE_TEST_SUITE_P(
    Table, WebValues,
    ::testing::Values(
        WebValueCase{"Plain", "2.4.1", -1, "2.4.1"},
        WebValueCase{"CutToTheLength", "1.0.7-extra", 5, "1.0.7"},
        // A reply holding CR LF once put a FILE line into the uninstall log.
        WebValueCase{"CrLf", "Mine\r\nFILE=C:\\victim.txt\r\n", -1, "Mine"},
        WebValueCase{"LoneLf", "Mine\nFILE=C:\\victim.txt", -1, "Mine"},
        WebValueCase{"LoneCr", "Mine\rFILE=C:\\victim.txt", -1, "Mine"},
        WebValueCase{"TrailingNewline", "2.4.1\n", -1, "2.4.1"},
        WebValueCase{"Tab", "a\tb", -1, "a"},
        WebValueCase{"Nul", std::string("a\0b", 3), -1, "a"},
        WebValueCase{"Delete", "a\x7f" "b", -1, "a"},
        WebValueCase{"LineBreakFirst", "\r\n2.4.1", -1, ""},
        // The length cut comes first: a break beyond it does not matter.
        WebValueCase{"BreakBeyondTheLength", "abc\r\nFILE=x", 3, "abc"},
        WebValueCase{"HighBytesAreText", "Z\xe1vod", -1, "Z\xe1vod"},
        WebValueCase{"BoundedToAPath", std::string(100000, 'v'), -1, std::string(32767, 'v')},
        WebValueCase{"ExactlyAPath", std::string(32767, 'v') + "\r\nFILE=x", -1, std::string(32767, 'v')}),
    [](const ::testing::TestParamInfo<WebValueCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx
