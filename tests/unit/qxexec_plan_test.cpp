// The undo plan: which lines are undone, in which order, and which are
// refused or skipped and why.
#include <gtest/gtest.h>

#include "qxexec/undo_plan.h"

namespace {

using qx::Reason;
using qx::StepKind;

// Fixed Windows locations for every plan here, all on C:. That is why C: is always among a plan's
// drives. .ini files directly in the settings folders are refused, and the protected folders are
// never removed as folders.
qx::PlanPlaces Places() {
    qx::PlanPlaces p;
    p.productCode = "{CODE}";
    p.windowsFolder = "C:\\windows";
    p.fontsFolder = "C:\\windows\\Fonts";
    p.installerFolder = "C:\\windows\\Installer\\{CODE}";
    p.maintenanceProgram = "C:\\windows\\qxexec.exe";
    p.settingsFolders = {"C:\\windows", "C:\\windows\\system32"};
    p.protectedFolders = {"C:\\windows",
                          "C:\\windows\\system32",
                          "C:\\windows\\Fonts",
                          "C:\\Program Files",
                          "C:\\Program Files\\Common Files",
                          "C:\\users\\Public\\Desktop",
                          "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
                          "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp"};
    return p;
}

// A damaged log would plan nothing and hide the real fault. This check reports the parser's
// problem text and its line number instead.
qx::UndoPlan Plan(const std::string& body, const qx::PlanPlaces& places = Places()) {
    const qx::UninstallLog log = qx::ParseUninstallLog(body);
    EXPECT_FALSE(log.Damaged()) << qx::LogProblemText(log.problem) << " at line " << log.problemLine;
    return qx::PlanUndo(log, places);
}

// A null target skips the comparison, for steps whose identity lies in other fields.
struct Expect {
    StepKind kind;
    int line;
    const char* target;
};

void ExpectSteps(const qx::UndoPlan& plan, const std::vector<Expect>& expected) {
    // ASSERT keeps the indexing below within both vectors.
    ASSERT_EQ(plan.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(plan.steps[i].kind, expected[i].kind);
        EXPECT_EQ(plan.steps[i].line, expected[i].line);
        if (expected[i].target) {
            EXPECT_EQ(plan.steps[i].target, expected[i].target);
        }
    }
}

const char* const kFullLog =
    "TOTALFILE=3\r\n"                                                           // 1
    "DIR=C:\\Program Files\\Maker\\App\\\r\n"                                    // 2
    "DIR=C:\\Program Files\\Maker\\App\\data\r\n"                                // 3
    "DIR=C:\\Program Files\\Maker\\App\r\n"                                      // 4
    "RUN3RD=undo.exe\r\n"                                                        // 5
    "RUN3RDCMD=/quiet\r\n"                                                       // 6
    "REMOVEALL=Yes\r\n"                                                          // 7
    "FILE=C:\\Program Files\\Maker\\App\\app.exe\r\n"                            // 8
    "FILE=C:\\Program Files\\Maker\\App\\data\\a.dat\r\n"                        // 9
    "FILE=C:\\windows\\Fonts\\qx.ttf\r\n"                                        // 10
    "DIR=C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\App\\\r\n"   // 11
    "SHORTCUT=C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\App\\App.lnk\r\n"  // 12
    "FILE=C:\\Program Files\\Maker\\App\\app.ini\r\n"                            // 13
    "REGKEY=HKEY_LOCAL_MACHINE\\Software\\Maker\r\n"                             // 14
    "REGKEY=HKEY_LOCAL_MACHINE\\Software\\Maker\\App\r\n"                        // 15
    "REGVAL=HKEY_LOCAL_MACHINE\\Software\\Maker\\App\\Path\r\n"                  // 16
    "REMKEY=HKEY_CLASSES_ROOT\\App.Document\r\n"                                 // 17
    "REMKEY=HKEY_CLASSES_ROOT\\.qxt\r\n"                                         // 18
    "FILE=C:\\Program Files\\Maker\\App\\doc.ico\r\n"                            // 19
    "REGVAL=HKEY_CURRENT_USER\\Environment\\APP_HOME\r\n"                        // 20
    "NTSERVICE=AppService\r\n"                                                   // 21
    "FILE=C:\\Program Files\\Maker\\App\\pendrik.exe\r\n"                        // 22
    "FILE=C:\\Program Files\\Maker\\App\\\r\n";                                  // 23

TEST(QxexecPlan, ReverseOrderThenKeysAndFoldersDeepestFirstThenTheRegistration) {
    const qx::UndoPlan plan = Plan(kFullLog);
    EXPECT_EQ(plan.installFolder, "C:\\Program Files\\Maker\\App");
    EXPECT_EQ(plan.drives, (std::vector<std::string>{"C:"}));
    EXPECT_TRUE(plan.refused.empty());
    EXPECT_TRUE(plan.skipped.empty());
    ExpectSteps(plan, {
        {StepKind::File, 22, "C:\\Program Files\\Maker\\App\\pendrik.exe"},
        {StepKind::Service, 21, "AppService"},
        {StepKind::EnvironmentValue, 20, nullptr},
        {StepKind::File, 19, "C:\\Program Files\\Maker\\App\\doc.ico"},
        {StepKind::ExtensionKey, 18, nullptr},
        {StepKind::TypeKey, 17, nullptr},
        {StepKind::RegistryValue, 16, nullptr},
        {StepKind::File, 13, "C:\\Program Files\\Maker\\App\\app.ini"},
        {StepKind::Shortcut, 12, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\App\\App.lnk"},
        {StepKind::File, 10, "C:\\windows\\Fonts\\qx.ttf"},
        {StepKind::File, 9, "C:\\Program Files\\Maker\\App\\data\\a.dat"},
        {StepKind::File, 8, "C:\\Program Files\\Maker\\App\\app.exe"},
        {StepKind::ProductUninstaller, 5, "C:\\windows\\Installer\\{CODE}\\undo.exe"},
        {StepKind::RegistryKey, 15, "HKEY_LOCAL_MACHINE\\Software\\Maker\\App"},
        {StepKind::RegistryKey, 14, "HKEY_LOCAL_MACHINE\\Software\\Maker"},
        {StepKind::Folder, 11, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\App"},
        {StepKind::Folder, 3, "C:\\Program Files\\Maker\\App\\data"},
        // The companion tools' folder line, the installation folder twice: one step.
        {StepKind::Folder, 23, "C:\\Program Files\\Maker\\App"},
        {StepKind::UninstallEntry, 0, nullptr},
        {StepKind::InstallerFolder, 0, "C:\\windows\\Installer\\{CODE}"},
    });
    // The environment step carries the split root, key and value name, taken from
    // "HKEY_CURRENT_USER\Environment\APP_HOME".
    const auto& env = plan.steps[2];
    EXPECT_EQ(env.root, qx::RegRoot::CurrentUser);
    EXPECT_EQ(env.key, "Environment");
    EXPECT_EQ(env.name, "APP_HOME");
    // The extension step lists the type keys named by REMKEY lines (App.Document), so the step for
    // .qxt knows which types it may point to.
    EXPECT_EQ(plan.steps[4].key, ".qxt");
    EXPECT_EQ(plan.steps[4].types, (std::vector<std::string>{"App.Document"}));
    EXPECT_EQ(plan.steps[5].key, "App.Document");
    // The first reading is the split at the last backslash, as RegValReadings orders them.
    EXPECT_EQ(plan.steps[6].readings.front().key, "Software\\Maker\\App");
    EXPECT_EQ(plan.steps[6].readings.front().name, "Path");
    EXPECT_EQ(plan.steps[12].name, "undo.exe");
    EXPECT_EQ(plan.steps[12].arguments, "/quiet");
    EXPECT_EQ(plan.steps.back().target, "C:\\windows\\Installer\\{CODE}");
}

// Duplicates are found by the plain path, without regard to case, and service names are compared
// the same way. The surviving step sits at the last duplicate's line (5, 7 and 9) and takes that
// line's spelling, so the service is "svc".
TEST(QxexecPlan, DuplicateLinesBecomeOneStep) {
    const qx::UndoPlan plan = Plan(
        "TOTALFILE=1\r\nDIR=C:\\App\r\nFILE=C:\\App\\a.txt\r\nFILE=c:\\app\\A.TXT\r\nFILE=C:\\App\\\\a.txt\r\n"
        "NTSERVICE=Svc\r\nNTSERVICE=svc\r\nREGVAL=HKEY_CURRENT_USER\\Software\\M\\V\r\n"
        "REGVAL=HKEY_CURRENT_USER\\Software\\M\\V\r\n");
    ExpectSteps(plan, {{StepKind::RegistryValue, 9, nullptr},
                       {StepKind::Service, 7, "svc"},
                       {StepKind::File, 5, "C:\\App\\a.txt"},
                       {StepKind::Folder, 2, "C:\\App"},
                       {StepKind::UninstallEntry, 0, nullptr},
                       {StepKind::InstallerFolder, 0, nullptr}});
}

struct RefuseCase {
    const char* line;
    Reason reason;
};

TEST(QxexecPlan, LinesThatAreNotFollowed) {
    const RefuseCase cases[] = {
        {"FILE=Z:\\tmp\\x.txt", Reason::OtherDrive},
        {"DIR=E:\\App", Reason::OtherDrive},
        {"SHORTCUT=Z:\\x\\App.lnk", Reason::OtherDrive},
        {"FILE=x.txt", Reason::NotFullPath},
        {"FILE=\\App\\x.txt", Reason::NotFullPath},
        {"FILE=", Reason::NotFullPath},
        {"FILE=\\\\server\\share\\x.txt", Reason::UnsafePath},
        {"FILE=<InstallDir>\\x.txt", Reason::UnexpandedVariable},
        {"DIR=C:\\App\\..\\windows", Reason::UnsafePath},
        {"FILE=C:\\App\\*.*", Reason::UnsafePath},
        {"FILE=C:\\windows\\qxexec.exe", Reason::MaintenanceProgram},
        {"FILE=C:\\WINDOWS\\QXEXEC.EXE", Reason::MaintenanceProgram},
        {"FILE=C:\\windows\\win.ini", Reason::SettingsFile},
        {"FILE=C:\\windows\\system32\\odbc.INI", Reason::SettingsFile},
        {"SHORTCUT=C:\\App\\App.exe", Reason::NotAShortcut},
        {"SHORTCUT=C:\\App\\", Reason::NotAShortcut},
        {"REGKEY=hkey_local_machine\\Software\\M", Reason::NotRegistryPath},
        {"REGVAL=HKLM\\Software\\M\\V", Reason::NotRegistryPath},
        {"REGVAL=HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ProgramFilesDir",
         Reason::ProtectedKey},
        {"REGVAL=HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Shell",
         Reason::ProtectedKey},
        {"REGVAL=HKEY_CLASSES_ROOT\\exefile\\shell\\open\\command\\", Reason::ProtectedKey},
        {"REMKEY=HKEY_CLASSES_ROOT\\.exe", Reason::ProtectedKey},
        {"REMKEY=HKEY_CLASSES_ROOT\\txtfile", Reason::ProtectedKey},
        {"REMKEY=HKEY_CLASSES_ROOT\\CLSID", Reason::ProtectedKey},
        {"REMKEY=HKEY_CLASSES_ROOT\\", Reason::NotRegistryPath},
        {"REMKEY=HKEY_CURRENT_USER\\Software\\M", Reason::NotRegistryPath},
        {"REMKEY=HKEY_CLASSES_ROOT\\App\\shell", Reason::NotRegistryPath},
        {"NTSERVICE=", Reason::BadName},
        {"NTSERVICE=a\\b", Reason::BadName},
        {"RUN3RD=http://www.example.com/uninstall.exe", Reason::UninstallerIsWebAddress},
        {"RUN3RD=..\\undo.exe", Reason::BadName},
        {"RUN3RD=C:\\undo.exe", Reason::BadName},
        {"RUN3RD=", Reason::BadName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const qx::UndoPlan plan = Plan(std::string("TOTALFILE=1\r\nDIR=D:\\App\r\n") + c.line + "\r\n");
        ASSERT_EQ(plan.refused.size(), 1u);
        EXPECT_EQ(plan.refused[0].reason, c.reason);
        EXPECT_EQ(plan.refused[0].line, 3);
        EXPECT_EQ(plan.refused[0].outcome, qx::Outcome::Refused);
        // A refused line must add no step. Only the folder line and the two registration steps may
        // remain.
        for (const auto& s : plan.steps)
            EXPECT_TRUE(s.kind == StepKind::Folder || s.kind == StepKind::UninstallEntry ||
                        s.kind == StepKind::InstallerFolder)
                << static_cast<int>(s.kind);
    }
}

// FILEKEPT lines, including the folder form, go to skipped, not refused. productFiles holds only
// the file that is removed.
TEST(QxexecPlan, KeptFilesAreNeverRemovedAndTheirFoldersStayForThem) {
    const qx::UndoPlan plan = Plan(
        "TOTALFILE=2\r\nDIR=C:\\App\r\nFILE=C:\\App\\app.exe\r\nFILEKEPT=C:\\App\\user.cfg\r\n"
        "FILEKEPT=C:\\App\\\r\n");
    EXPECT_TRUE(plan.refused.empty());
    EXPECT_EQ(plan.skipped, (std::vector<int>{4, 5}));
    ExpectSteps(plan, {{StepKind::File, 3, "C:\\App\\app.exe"},
                       {StepKind::Folder, 2, "C:\\App"},
                       {StepKind::UninstallEntry, 0, nullptr},
                       {StepKind::InstallerFolder, 0, nullptr}});
    EXPECT_EQ(plan.productFiles, (std::vector<std::string>{"C:\\App\\app.exe"}));
}

TEST(QxexecPlan, FoldersAndKeysOfWindowsAreSkippedNotListed) {
    const qx::UndoPlan plan = Plan(
        "TOTALFILE=1\r\nDIR=C:\\Program Files\\\r\nDIR=C:\\windows\\system32\r\nDIR=C:\\\r\n"
        "DIR=C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp\\\r\n"
        "DIR=C:\\ProgramData\r\nFILE=C:\\Program Files\\Common Files\\\r\n"
        "REGKEY=HKEY_LOCAL_MACHINE\\Software\r\nREGKEY=HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n"
        "REGVAL=\r\nFILE=C:\\windows\\sub\\x.ini\r\n");
    EXPECT_TRUE(plan.refused.empty());
    EXPECT_EQ(plan.skipped, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ExpectSteps(plan, {{StepKind::File, 11, "C:\\windows\\sub\\x.ini"},
                       {StepKind::UninstallEntry, 0, nullptr},
                       {StepKind::InstallerFolder, 0, nullptr}});
    // The installation folder is protected, so nothing counts as the product's folder.
    EXPECT_TRUE(plan.productFolders.empty());
}

// The root of a drive is never a folder to remove, also on a drive that
// holds no protected folder (every protected folder here is on C:, so the
// root of C: is also above one of them).
TEST(QxexecPlan, TheRootOfADriveWithoutProtectedFoldersIsSkipped) {
    for (const char* root : {"D:\\", "d:\\\\"}) {
        SCOPED_TRACE(root);
        const qx::UndoPlan plan = Plan(std::string("TOTALFILE=1\r\nDIR=D:\\App\\\r\nDIR=") + root + "\r\nFILE=" + root +
                                       "\r\n");
        EXPECT_EQ(plan.drives, (std::vector<std::string>{"C:", "D:"}));
        EXPECT_TRUE(plan.refused.empty());
        EXPECT_EQ(plan.skipped, (std::vector<int>{3, 4}));
        ExpectSteps(plan, {{StepKind::Folder, 2, "D:\\App"},
                           {StepKind::UninstallEntry, 0, nullptr},
                           {StepKind::InstallerFolder, 0, nullptr}});
    }
    // Any drive root counts as protected, including a bare "E:", even when the list is empty. A
    // folder below a root, such as D:\App, is not.
    for (const char* root : {"D:\\", "E:", "z:\\"})
        EXPECT_TRUE(qx::IsProtectedFolder(root, Places().protectedFolders)) << root;
    EXPECT_TRUE(qx::IsProtectedFolder("D:\\", {})) << "with no protected folder at all";
    EXPECT_FALSE(qx::IsProtectedFolder("D:\\App", Places().protectedFolders));
}

// Shell links and Internet shortcuts are both shortcuts; the extension is
// compared without regard to case.
TEST(QxexecPlan, LinksAndInternetShortcutsAreShortcuts) {
    const qx::UndoPlan plan =
        Plan("TOTALFILE=1\r\nDIR=C:\\App\\\r\nSHORTCUT=C:\\App\\App.lnk\r\nSHORTCUT=C:\\App\\Site.url\r\n"
             "SHORTCUT=C:\\App\\Help.LNK\r\nSHORTCUT=C:\\App\\Web.Url\r\n");
    EXPECT_TRUE(plan.refused.empty());
    // The shortcuts come in reverse log order. All four are accepted, whatever the case of .lnk or
    // .url.
    ExpectSteps(plan, {{StepKind::Shortcut, 6, "C:\\App\\Web.Url"},
                       {StepKind::Shortcut, 5, "C:\\App\\Help.LNK"},
                       {StepKind::Shortcut, 4, "C:\\App\\Site.url"},
                       {StepKind::Shortcut, 3, "C:\\App\\App.lnk"},
                       {StepKind::Folder, 2, "C:\\App"},
                       {StepKind::UninstallEntry, 0, nullptr},
                       {StepKind::InstallerFolder, 0, nullptr}});
}

// The drives are the Windows drive plus the installation folder's drive. The installation folder
// comes from the first folder line, or from knownInstallFolder without its trailing backslash.
// With neither, D:\App\a and E:\App\a are both refused, which gives two refusals.
TEST(QxexecPlan, TheInstallationsDrivesAreItsFolderAndWindows) {
    qx::PlanPlaces places = Places();
    const std::string lines = "FILE=C:\\windows\\Fonts\\a.ttf\r\nFILE=D:\\App\\a\r\nFILE=E:\\App\\a\r\n";
    qx::UndoPlan plan = Plan("TOTALFILE=1\r\nDIR=D:\\App\r\n" + lines, places);
    EXPECT_EQ(plan.drives, (std::vector<std::string>{"C:", "D:"}));
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].what, "E:\\App\\a");

    // A log cut short before its first folder: the uninstall entry's folder.
    places.knownInstallFolder = "E:\\App\\";
    plan = Plan("TOTALFILE=1\r\n" + lines, places);
    EXPECT_EQ(plan.installFolder, "E:\\App");
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].what, "D:\\App\\a");

    // Neither: only the Windows drive.
    places.knownInstallFolder.clear();
    plan = Plan("TOTALFILE=1\r\n" + lines, places);
    EXPECT_EQ(plan.drives, (std::vector<std::string>{"C:"}));
    EXPECT_EQ(plan.refused.size(), 2u);
}

// The registration's copy is removed only when it lies directly in the installation folder and has
// the RUN3RD file name, compared without regard to case. It is then removed as a File step right
// after the uninstaller runs. Another name, another folder, a subfolder or an empty copy adds no
// step. An empty RUN3RDCMD gives empty arguments.
TEST(QxexecPlan, TheRegistrationsCopyOfTheUninstallProgramGoesAfterItRan) {
    qx::PlanPlaces places = Places();
    const std::string log = "TOTALFILE=0\r\nDIR=C:\\App\\\r\nRUN3RD=Undo.exe\r\nRUN3RDCMD=\r\n";
    struct Case {
        const char* copy;
        bool removed;
    } cases[] = {{"C:\\App\\undo.exe", true},
                 {"C:\\App\\other.exe", false},
                 {"C:\\Elsewhere\\Undo.exe", false},
                 {"C:\\App\\sub\\Undo.exe", false},
                 {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        places.productUninstallerCopy = c.copy;
        const qx::UndoPlan plan = Plan(log, places);
        ASSERT_GE(plan.steps.size(), 2u);
        EXPECT_EQ(plan.steps[0].kind, StepKind::ProductUninstaller);
        EXPECT_EQ(plan.steps[0].arguments, "");
        EXPECT_EQ(plan.steps[1].kind == StepKind::File, c.removed);
        if (c.removed) {
            EXPECT_EQ(plan.steps[1].target, c.copy);
        }
    }
}

// The log is parsed directly here, because the Plan helper would report the damage as a test
// failure. A log that ParseUninstallLog marks damaged yields neither steps nor refusals.
TEST(QxexecPlan, ADamagedLogPlansNothing) {
    const qx::UndoPlan plan = qx::PlanUndo(qx::ParseUninstallLog("TOTALFILE=1\r\nFILE=C:\\a"), Places());
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_TRUE(plan.refused.empty());
}

// The program is the quoted first token, or the start of an unquoted line, even with spaces in it
// ("C:\Program Files\App\svc.exe -run"). It is the product's when it lies inside a product folder
// by whole part or equals a listed product file. The folder itself, "Apple", "appsvc.exe2",
// svchost and an empty line are not.
TEST(QxexecPlan, ServiceProgramsOfTheProduct) {
    const std::vector<std::string> folders = {"C:\\Program Files\\App"};
    const std::vector<std::string> files = {"C:\\windows\\system32\\appsvc.exe"};
    struct Case {
        const char* command;
        bool ours;
    } cases[] = {
        {"\"C:\\Program Files\\App\\svc.exe\" -run", true},
        {"C:\\Program Files\\App\\svc.exe -run", true},
        {"c:\\program files\\app\\bin\\svc.exe", true},
        {"C:\\windows\\system32\\appsvc.exe", true},
        {"C:\\windows\\system32\\appsvc.exe /x", true},
        {"C:\\windows\\system32\\appsvc.exe2", false},
        {"C:\\Program Files\\Apple\\svc.exe", false},
        {"C:\\Program Files\\App", false},
        {"C:\\windows\\system32\\svchost.exe -k netsvcs", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(qx::CommandLineIsProducts(c.command, folders, files), c.ours) << c.command;
}

// Plain names with spaces are valid codes. Empty or dot names, path separators, a colon,
// wildcards, quotes, angle brackets, pipes, a tab, a leading or trailing space, a trailing dot,
// and a 201-character name are rejected.
TEST(QxexecPlan, ProductCodes) {
    EXPECT_TRUE(qx::IsValidProductCode("{6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}"));
    EXPECT_TRUE(qx::IsValidProductCode("My Product 2"));
    for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:", "a*", "a?", "a\"b", "<a>", "a|b", " a", "a ", "a.",
                            "a\tb"})
        EXPECT_FALSE(qx::IsValidProductCode(bad)) << bad;
    EXPECT_FALSE(qx::IsValidProductCode(std::string(201, 'a')));
}

}  // namespace
