// INI table and entry paths, environment entries (append, expandable
// strings, removal records), service names and program paths, association
// texts and the uninstall entry's values, as tables.
#include "setup/base/table_limits.h"
#include "setup/engine/association_rules.h"
#include "setup/engine/environment_rules.h"
#include "setup/engine/ini_rules.h"
#include "setup/engine/service_rules.h"
#include "setup/engine/uninstall_rules.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// IniFileNameFromInfo removes each "INI Files\\" in the text and a trailing backslash, so the
// nested case keeps "sub\\a.ini". IniFilePathText joins folder and name with exactly one
// backslash, even when the folder is empty.
TEST(IniRules, NamesAndPaths) {
    EXPECT_EQ(IniFileNameFromInfo("INI Files\\app.ini\\"), "app.ini");
    EXPECT_EQ(IniFileNameFromInfo("INI Files\\app.ini"), "app.ini");
    EXPECT_EQ(IniFileNameFromInfo("INI Files\\sub\\INI Files\\a.ini"), "sub\\a.ini");
    EXPECT_EQ(IniFilePathText("<InstallDir>", "app.ini"), "<InstallDir>\\app.ini");
    EXPECT_EQ(IniFilePathText("C:\\x\\", "app.ini"), "C:\\x\\app.ini");
    EXPECT_EQ(IniFilePathText("", "app.ini"), "\\app.ini");
}

// The first Add of a name wins: a repeat returns kKnown and leaves the stored path alone. Names
// compare case-sensitively. Once kMaxIniFiles names are held a new name gets kFull, but a known
// one still gets kKnown, so the known check comes before the capacity check.
TEST(IniRules, TableRegistersANameOnceAndHoldsFifty) {
    IniTable table;
    EXPECT_EQ(table.Add("app.ini", "C:\\a\\app.ini"), IniAddResult::kAdded);
    EXPECT_EQ(table.Add("app.ini", "D:\\other\\app.ini"), IniAddResult::kKnown);
    EXPECT_EQ(table.Records()[0].path, "C:\\a\\app.ini") << "the first registration holds";
    EXPECT_EQ(table.Add("App.ini", "C:\\a\\App.ini"), IniAddResult::kAdded) << "names compare case-sensitively";
    for (int i = table.Count(); i < kMaxIniFiles; ++i)
        EXPECT_EQ(table.Add("f" + std::to_string(i), "p"), IniAddResult::kAdded);
    EXPECT_EQ(table.Count(), kMaxIniFiles);
    EXPECT_EQ(table.Add("one.more", "p"), IniAddResult::kFull);
    EXPECT_EQ(table.Add("app.ini", "p"), IniAddResult::kKnown);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

// One row: the item text, the expected table index (-1 for none), and the section and key found.
struct IniCase {
    const char* item;
    int file;
    const char* section;
    const char* key;
};

class IniLocate : public ::testing::TestWithParam<IniCase> {};

// Each instance builds a fresh table in this order, so "app.ini", "my.app.ini" and
// "conf\\tool.ini" are indices 0, 1 and 2.
TEST_P(IniLocate, FileSectionAndKey) {
    IniTable table;
    table.Add("app.ini", "C:\\a\\app.ini");
    table.Add("my.app.ini", "C:\\a\\my.app.ini");
    table.Add("conf\\tool.ini", "C:\\a\\conf\\tool.ini");
    const IniEntryTarget t = LocateIniEntry(GetParam().item, table);
    EXPECT_EQ(t.file, GetParam().file) << GetParam().item;
    EXPECT_EQ(t.section, GetParam().section) << GetParam().item;
    EXPECT_EQ(t.key, GetParam().key) << GetParam().item;
}

// An optional "INI Files\\" prefix is followed by a registered name, matched exactly,
// case-sensitively and up to a backslash, so "my.app.ini" is not read as "app.ini". The next part
// is the section, and the rest, with a trailing backslash dropped, is the key, which may hold
// backslashes. A missing section or key gives -1 and empty texts.
INSTANTIATE_TEST_SUITE_P(
    Table, IniLocate,
    ::testing::Values(IniCase{"INI Files\\app.ini\\Options\\Path", 0, "Options", "Path"},
                      IniCase{"INI Files\\app.ini\\Options\\Path\\", 0, "Options", "Path"},
                      // A name that holds another one's is its own file.
                      IniCase{"INI Files\\my.app.ini\\Options\\Path", 1, "Options", "Path"},
                      IniCase{"INI Files\\conf\\tool.ini\\S\\K", 2, "S", "K"},
                      IniCase{"INI Files\\app.ini\\S\\Sub\\Key", 0, "S", "Sub\\Key"},
                      IniCase{"app.ini\\S\\K", 0, "S", "K"},
                      IniCase{"INI Files\\other.ini\\S\\K", -1, "", ""},
                      IniCase{"INI Files\\APP.INI\\S\\K", -1, "", ""},
                      // No section or no key: nothing (an empty key would delete the section).
                      IniCase{"INI Files\\app.ini\\S", -1, "", ""}, IniCase{"INI Files\\app.ini\\S\\", -1, "", ""},
                      IniCase{"INI Files\\app.ini\\\\K", -1, "", ""}, IniCase{"INI Files\\app.ini", -1, "", ""},
                      IniCase{"", -1, "", ""}));

// Only the exact words "User" and "System" name a scope. The log text is that scope's Environment
// registry key followed by the variable name, and kNone gives an empty text.
TEST(EnvironmentRules, ScopesKeysAndLines) {
    EXPECT_EQ(EnvironmentScopeFrom("User"), EnvironmentScope::kUser);
    EXPECT_EQ(EnvironmentScopeFrom("System"), EnvironmentScope::kSystem);
    EXPECT_EQ(EnvironmentScopeFrom("user"), EnvironmentScope::kNone);
    EXPECT_EQ(EnvironmentScopeFrom(""), EnvironmentScope::kNone);
    EXPECT_EQ(EnvironmentLogText(EnvironmentScope::kUser, "TROMBELA_HOME"), "HKEY_CURRENT_USER\\Environment\\TROMBELA_HOME");
    EXPECT_EQ(EnvironmentLogText(EnvironmentScope::kSystem, "X"),
              "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment\\X");
    EXPECT_EQ(EnvironmentLogText(EnvironmentScope::kNone, "X"), "");
}

// Removal outranks append, which outranks set. An unknown scope or an empty variable name gives
// kNothing whatever else is filled in.
TEST(EnvironmentRules, Actions) {
    EnvironmentTexts e;
    e.name = "X";
    e.scope = "User";
    EXPECT_EQ(DecideEnvironmentAction(e), EnvironmentAction::kSet);
    e.append = "Append";
    EXPECT_EQ(DecideEnvironmentAction(e), EnvironmentAction::kAppend);
    e.removeNow = "Remove";
    EXPECT_EQ(DecideEnvironmentAction(e), EnvironmentAction::kRemove) << "removal wins";
    e.scope = "Machine";
    EXPECT_EQ(DecideEnvironmentAction(e), EnvironmentAction::kNothing);
    e.scope = "System";
    e.name.clear();
    EXPECT_EQ(DecideEnvironmentAction(e), EnvironmentAction::kNothing);
}

struct AppendCase {
    const char* current;
    const char* addition;
    const char* result;
};

class EnvironmentAppend : public ::testing::TestWithParam<AppendCase> {};

// The addition is appended after ";" unless it already equals one whole semicolon-separated part,
// compared case-insensitively, so "D:\\Tools2" does not match "D:\\Tools". An empty current value
// gives the addition alone, and an empty addition leaves the value as it was. A trailing ";" is
// kept, which gives ";;".
TEST_P(EnvironmentAppend, Table) {
    EXPECT_EQ(AppendedEnvironmentValue(GetParam().current, GetParam().addition), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, EnvironmentAppend,
                         ::testing::Values(AppendCase{"C:\\Bin", "D:\\Tools", "C:\\Bin;D:\\Tools"},
                                           AppendCase{"", "D:\\Tools", "D:\\Tools"},
                                           AppendCase{"C:\\Bin;D:\\Tools", "D:\\Tools", "C:\\Bin;D:\\Tools"},
                                           AppendCase{"d:\\tools;C:\\Bin", "D:\\Tools", "d:\\tools;C:\\Bin"},
                                           AppendCase{"C:\\Bin;", "D:\\Tools", "C:\\Bin;;D:\\Tools"},
                                           AppendCase{"C:\\Bin", "", "C:\\Bin"},
                                           AppendCase{"C:\\Bin;D:\\Tools2", "D:\\Tools", "C:\\Bin;D:\\Tools2;D:\\Tools"}));

// Expandable when asked for; otherwise only when the text holds a %name% pair with something
// between the signs. A lone "%" or an adjacent "%%" does not count.
TEST(EnvironmentRules, ExpandableStrings) {
    EXPECT_TRUE(WriteAsExpandable(true, "C:\\x"));
    EXPECT_TRUE(WriteAsExpandable(false, "%USERPROFILE%\\x"));
    EXPECT_FALSE(WriteAsExpandable(false, "C:\\x"));
    EXPECT_FALSE(WriteAsExpandable(false, "100%"));
    EXPECT_FALSE(WriteAsExpandable(false, "50%%"));
}

// Per the rows and messages: after kSet a removal is recorded whenever the value was written
// (third argument). After kAppend it is recorded only when the fourth argument is false. After
// kRemove it is never recorded. removeLater must be exactly "Remove".
TEST(EnvironmentRules, RemovalRecords) {
    EnvironmentTexts e;
    e.removeLater = "Remove";
    EXPECT_TRUE(RecordsEnvironmentRemoval(EnvironmentAction::kSet, e, true, true));
    EXPECT_TRUE(RecordsEnvironmentRemoval(EnvironmentAction::kSet, e, true, false));
    EXPECT_FALSE(RecordsEnvironmentRemoval(EnvironmentAction::kSet, e, false, false)) << "nothing was written";
    EXPECT_TRUE(RecordsEnvironmentRemoval(EnvironmentAction::kAppend, e, true, false));
    EXPECT_FALSE(RecordsEnvironmentRemoval(EnvironmentAction::kAppend, e, true, true)) << "someone else's value";
    EXPECT_FALSE(RecordsEnvironmentRemoval(EnvironmentAction::kRemove, e, true, true));
    e.removeLater = "remove";
    EXPECT_FALSE(RecordsEnvironmentRemoval(EnvironmentAction::kSet, e, true, false));
}

// Names map to the service API's numbers. The interactive type is 256 + 16, and an empty type
// gives 16. An unrecognised start name, including a lower-case one, gives 3. An unrecognised
// error-control name gives 1. Of the tested start values only 2 starts the service after
// installation.
TEST(ServiceRules, NamesToTheApisValues) {
    EXPECT_EQ(ServiceTypeFromName("SERVICE_WIN32_OWN_PROCESS"), 16u);
    EXPECT_EQ(ServiceTypeFromName("SERVICE_WIN32_SHARE_PROCESS"), 32u);
    EXPECT_EQ(ServiceTypeFromName("SERVICE_INTERACTIVE_PROCESS"), 256u + 16u);
    EXPECT_EQ(ServiceTypeFromName(""), 16u);
    EXPECT_EQ(ServiceTypeFromName("16"), 16u);
    EXPECT_EQ(ServiceStartFromName("SERVICE_AUTO_START"), 2u);
    EXPECT_EQ(ServiceStartFromName("SERVICE_DEMAND_START"), 3u);
    EXPECT_EQ(ServiceStartFromName("SERVICE_DISABLED"), 4u);
    EXPECT_EQ(ServiceStartFromName("SERVICE_BOOT_START"), 0u);
    EXPECT_EQ(ServiceStartFromName("SERVICE_SYSTEM_START"), 1u);
    EXPECT_EQ(ServiceStartFromName("service_auto_start"), 3u);
    EXPECT_EQ(ServiceErrorControlFromName("SERVICE_ERROR_NORMAL"), 1u);
    EXPECT_EQ(ServiceErrorControlFromName("SERVICE_ERROR_IGNORE"), 0u);
    EXPECT_EQ(ServiceErrorControlFromName("SERVICE_ERROR_CRITICAL"), 3u);
    EXPECT_EQ(ServiceErrorControlFromName("SERVICE_ERROR_SEVERE"), 1u);
    EXPECT_TRUE(StartsAfterInstall(2));
    EXPECT_FALSE(StartsAfterInstall(3));
    EXPECT_FALSE(StartsAfterInstall(4));
}

// Only "95", "98", "98SE" and "ME" are treated as lacking services, so an empty system name counts
// as having them.
TEST(ServiceRules, SystemsWithServices) {
    for (const char* nt : {"NT4", "2000", "XP", "NET", "VIS", ""}) EXPECT_TRUE(SystemHasServices(nt)) << nt;
    for (const char* nine : {"95", "98", "98SE", "ME"}) EXPECT_FALSE(SystemHasServices(nine)) << nine;
}

// The whole text is quoted only when it is an existing file path containing blanks. Text already
// quoted, or not naming an existing file, such as a path followed by arguments, is passed through
// unchanged. Empty stays empty.
TEST(ServiceRules, ProgramPathsWithBlanksAreQuoted) {
    auto exists = [](const std::string& path) { return path == "C:\\Program Files\\T\\svc.exe"; };
    EXPECT_EQ(ServiceCommandLine("C:\\Program Files\\T\\svc.exe", exists), "\"C:\\Program Files\\T\\svc.exe\"");
    EXPECT_EQ(ServiceCommandLine("C:\\T\\svc.exe", exists), "C:\\T\\svc.exe");
    EXPECT_EQ(ServiceCommandLine("\"C:\\Program Files\\T\\svc.exe\" -run", exists),
              "\"C:\\Program Files\\T\\svc.exe\" -run");
    EXPECT_EQ(ServiceCommandLine("C:\\T\\svc.exe -run now", exists), "C:\\T\\svc.exe -run now");
    EXPECT_EQ(ServiceCommandLine("", exists), "");
    // Both questions put the service name into a fixed sentence.
    EXPECT_EQ(ServiceInstallQuestion("Trombela Agent"), "Quendrix can't install Trombela Agent service. What do you want to do ?");
    EXPECT_EQ(ServiceStartQuestion("Trombela Agent"), "Quendrix can't start Trombela Agent service. What do you want to do ?");
}

// The key name drops a trailing backslash. The open command quotes the program and adds a blank,
// then the arguments, and the blank stays when the arguments are empty. The icon name is the last
// path part. The default icon is the installed icon path when given, otherwise the program plus
// ",0".
TEST(AssociationRules, Texts) {
    AssociationTexts a;
    a.program = "C:\\Program Files\\Morvaine\\Trombela\\trombela.exe";
    a.extension = ".kop";
    a.typeName = "Trombela.Profile\\";
    a.arguments = "\"%1\"";
    a.iconFile = "C:\\Build\\icons\\profile.ico";
    EXPECT_TRUE(IsUsableAssociation(a));
    EXPECT_EQ(AssociationKeyName(a.typeName), "Trombela.Profile");
    EXPECT_EQ(OpenCommandText(a), "\"C:\\Program Files\\Morvaine\\Trombela\\trombela.exe\" \"%1\"");
    EXPECT_EQ(AssociationIconName(a), "profile.ico");
    EXPECT_EQ(DefaultIconText(a, "C:\\P\\profile.ico"), "C:\\P\\profile.ico");
    EXPECT_EQ(DefaultIconText(a, ""), "C:\\Program Files\\Morvaine\\Trombela\\trombela.exe,0");
    EXPECT_EQ(ClassesRootLogText(".kop"), "HKEY_CLASSES_ROOT\\.kop");
    a.arguments.clear();
    EXPECT_EQ(OpenCommandText(a), "\"C:\\Program Files\\Morvaine\\Trombela\\trombela.exe\" ");
    // An extension or type name that is empty, only backslashes, or starts with a backslash makes
    // the association unusable.
    for (const char* bad : {"", "\\", "\\\\", "\\.kop"}) {
        AssociationTexts b = a;
        b.extension = bad;
        EXPECT_FALSE(IsUsableAssociation(b)) << bad;
        b = a;
        b.typeName = bad;
        EXPECT_FALSE(IsUsableAssociation(b)) << bad;
    }
}

// The key path is the fixed Uninstall key plus the product code, and an empty code or one with a
// relative path part is refused. NamesSourceDirectly needs the "<InstallDir>" prefix.
// SkipsThemeCopy holds only for the folder "C:\\" plus the theme name, with or without a trailing
// backslash, compared case-sensitively.
TEST(UninstallRules, KeyAndCodes) {
    EXPECT_EQ(UninstallKeyPath("{X}"), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{X}");
    EXPECT_TRUE(IsUsableProductCode("{6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}"));
    EXPECT_FALSE(IsUsableProductCode(""));
    EXPECT_FALSE(IsUsableProductCode("..\\Other"));
    EXPECT_TRUE(NamesSourceDirectly("<InstallDir>remove.exe"));
    EXPECT_FALSE(NamesSourceDirectly("remove.exe"));
    EXPECT_TRUE(IsWebUninstallProgram("http://morvaine.example/remove"));
    EXPECT_FALSE(IsWebUninstallProgram("https://morvaine.example/remove"));
    EXPECT_TRUE(SkipsThemeCopy("Halvex", "C:\\Halvex\\"));
    EXPECT_TRUE(SkipsThemeCopy("Halvex", "C:\\Halvex"));
    EXPECT_FALSE(SkipsThemeCopy("Halvex", "D:\\Halvex\\"));
    EXPECT_FALSE(SkipsThemeCopy("Trombela", "C:\\Halvex\\"));
    EXPECT_FALSE(SkipsThemeCopy("Halvex", "c:\\halvex\\"));
}

// Bytes round up to whole KiB, so 1025 gives 2. (2^32 - 1) * 1024 gives exactly 0xFFFFFFFF, and
// the largest 64-bit count saturates there rather than overflowing in the round-up.
TEST(UninstallRules, Kib) {
    EXPECT_EQ(KibFromBytes(0), 0u);
    EXPECT_EQ(KibFromBytes(1), 1u);
    EXPECT_EQ(KibFromBytes(1024), 1u);
    EXPECT_EQ(KibFromBytes(1025), 2u);
    EXPECT_EQ(KibFromBytes(0xFFFFFFFFULL * 1024), 0xFFFFFFFFu);
    EXPECT_EQ(KibFromBytes(0xFFFFFFFFFFFFFFFFULL), 0xFFFFFFFFu);
}

// Each value is rendered as name=text, or name=#number for numeric ones, one per line, so a whole
// list compares as one string.
std::string Describe(const std::vector<RegistryValueText>& values) {
    std::string out;
    for (const auto& v : values) out += v.name + "=" + (v.number ? "#" + std::to_string(v.value) : v.text) + "\n";
    return out;
}

// Values come in a fixed order. DisplayVersion is always written, even when empty, while
// Publisher, Comments, the URLs and the help texts appear only when set. Both path values take
// installDir. Modify, uninstall and quiet uninstall are the program with /M, /R or /S plus the
// code. EstimatedSize is numeric.
TEST(UninstallRules, AddRemoveValues) {
    AddRemoveTexts t;
    t.displayName = "Trombela";
    t.productCode = "{C}";
    t.installDir = "C:\\P\\T\\";
    t.installSource = "Z:\\pkg";
    t.estimatedKib = 3;
    EXPECT_EQ(Describe(AddRemoveValues(t)),
              "DisplayName=Trombela\nDisplayVersion=\nLastInstallationPath=C:\\P\\T\\\nInstallLocation=C:\\P\\T\\\n"
              "ModifyPath=qxexec.exe /M {C}\nUninstallString=qxexec.exe /R {C}\n"
              "QuietUninstallString=qxexec.exe /S {C}\nInstallSource=Z:\\pkg\nEstimatedSize=#3\n");
    t.displayVersion = "2.0";
    t.publisher = "Morvaine Software";
    t.comments = "c";
    t.urlInfoAbout = "u1";
    t.urlUpdateInfo = "u2";
    t.helpLink = "h";
    t.helpTelephone = "t";
    // NoModify and NoRepair are written as #1 only for exactly "Yes", so noRemove "yes" adds
    // nothing. SetupSha256 is written only when set, after InstallSource.
    t.noModify = "Yes";
    t.noRemove = "yes";
    t.noRepair = "Yes";
    t.setupSha256 = std::string(64, 'a');
    EXPECT_EQ(Describe(AddRemoveValues(t)),
              "DisplayName=Trombela\nDisplayVersion=2.0\nPublisher=Morvaine Software\nComments=c\nURLInfoAbout=u1\n"
              "URLUpdateInfo=u2\nHelpLink=h\nHelpTelephone=t\nLastInstallationPath=C:\\P\\T\\\n"
              "InstallLocation=C:\\P\\T\\\nModifyPath=qxexec.exe /M {C}\nUninstallString=qxexec.exe /R {C}\n"
              "QuietUninstallString=qxexec.exe /S {C}\nInstallSource=Z:\\pkg\nSetupSha256=" + std::string(64, 'a') +
                  "\nEstimatedSize=#3\nNoModify=#1\n"
              "NoRepair=#1\n");
}

}  // namespace
}  // namespace qx
