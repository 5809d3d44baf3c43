// The rollback of a failed or cancelled run: the removal's planner and
// runner on the run's own lines, against a machine in memory, with what the
// run noted before it changed things (backups, earlier values, what was there).
#include <gtest/gtest.h>

#include <map>

#include "qxexec/rollback.h"
#include "qxexec_fake_machine.h"

namespace {

using qx::ActResult;
using qx::RegRoot;
using qx::StepKind;

const std::string kApp = "C:\\Program Files\\Maker\\App";
const std::string kInstaller = "C:\\windows\\Installer\\{CODE}";
const std::string kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{CODE}";

qx::PlanPlaces Places() {
    qx::PlanPlaces p;
    p.productCode = "{CODE}";
    p.windowsFolder = "C:\\windows";
    p.fontsFolder = "C:\\windows\\Fonts";
    p.installerFolder = kInstaller;
    p.maintenanceProgram = "C:\\windows\\qxexec.exe";
    p.settingsFolders = {"C:\\windows", "C:\\windows\\system32"};
    p.protectedFolders = {"C:\\windows", "C:\\windows\\system32", "C:\\windows\\Fonts", "C:\\Program Files"};
    return p;
}

// Files carry contents here, so a restored file can be told from the run's.
class Restorer : public qx::RollbackRestorer {
public:
    explicit Restorer(qxtest::FakeMachine& m) : m_(m) {}
    ActResult RestoreFile(const std::string& target, const std::string& backup) override {
        auto it = contents.find(backup);
        if (it == contents.end()) return ActResult::Failed;
        m_.AddFile(target);
        contents[target] = it->second;
        return ActResult::Done;
    }
    ActResult RestoreValue(const qx::SavedValue& v) override {
        m_.SetValue(v.root, v.key, v.name, v.data);
        return ActResult::Done;
    }
    std::map<std::string, std::string> contents;

private:
    qxtest::FakeMachine& m_;
};

qx::SavedValue Saved(RegRoot root, const std::string& key, const std::string& name, bool existed,
                     const std::string& data = "") {
    qx::SavedValue v;
    v.root = root;
    v.key = key;
    v.name = name;
    v.existed = existed;
    v.type = 1;
    v.data = data;
    return v;
}

qx::UndoOutcome Roll(const std::string& log, qxtest::FakeMachine& m, Restorer& r, const qx::RollbackRecord& record,
                     bool installerFolderIsNew) {
    const qx::UninstallLog parsed = qx::ParseUninstallLog(log);
    EXPECT_FALSE(parsed.Damaged()) << qx::LogProblemText(parsed.problem) << " at " << parsed.problemLine;
    return qx::RunRollback(parsed, Places(), installerFolderIsNew, record, m, r);
}

TEST(QxexecRollback, FilesTheRunWroteGoReplacedOnesComeBackOthersStay) {
    struct Case {
        const char* name;
        const char* line;        // the run's line for the file, "" for none
        bool existedBefore;      // a backup was taken (the run replaced it)
        bool expectFile;         // the file is there afterwards
        const char* expectText;  // and holds this
    };
    const Case cases[] = {
        {"a new file goes", "FILE=", false, false, ""},
        {"a replaced file gets its earlier contents", "FILE=", true, true, "earlier"},
        {"a kept file is not the run's", "FILEKEPT=", false, true, "user's"},
        {"a file the log does not name stays", "", false, true, "user's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::FakeMachine m;
        Restorer r(m);
        qx::RollbackRecord record;
        const std::string file = kApp + "\\data.cfg";
        m.AddFile(kApp + "\\app.exe");
        m.AddFile(file);
        r.contents[file] = std::string(c.line).empty() || std::string(c.line) == "FILEKEPT=" ? "user's" : "the run's";
        if (c.existedBefore) {
            record.AddBackup(file, "C:\\temp\\qxrb\\1");
            r.contents["C:\\temp\\qxrb\\1"] = "earlier";
        }
        std::string log = "TOTALFILE=2\r\nDIR=" + kApp + "\r\nFILE=" + kApp + "\\app.exe\r\n";
        if (*c.line) log += std::string(c.line) + file + "\r\n";
        Roll(log, m, r, record, true);
        EXPECT_FALSE(m.HasFile(kApp + "\\app.exe"));
        EXPECT_EQ(m.HasFile(file), c.expectFile);
        if (c.expectFile) {
            EXPECT_EQ(r.contents[file], c.expectText);
        }
        // The folder goes only when nothing stays in it.
        EXPECT_EQ(m.HasFolder(kApp), c.expectFile);
    }
}

TEST(QxexecRollback, FoldersAndKeysThatWereThereStayEvenWhenEmpty) {
    qxtest::FakeMachine m;
    Restorer r(m);
    qx::RollbackRecord record;
    m.AddFolder(kApp);
    m.AddFolder(kApp + "\\docs");
    m.AddFile(kApp + "\\docs\\readme.txt");
    m.AddKey(RegRoot::CurrentUser, "Software\\Maker\\App");
    m.SetValue(RegRoot::CurrentUser, "Software\\Maker\\App", "Path", kApp);
    record.AddExistingFolder(kApp);
    record.AddExistingKey(RegRoot::CurrentUser, "Software\\Maker");
    record.AddValue(Saved(RegRoot::CurrentUser, "Software\\Maker\\App", "Path", false));
    // What they hold besides is not the run's and keeps them there.
    m.AddFile(kApp + "\\notes.txt");
    m.SetValue(RegRoot::CurrentUser, "Software\\Maker", "Other", "theirs");
    const qx::UndoOutcome o = Roll("TOTALFILE=1\r\nDIR=" + kApp + "\r\nDIR=" + kApp + "\\docs\r\nFILE=" + kApp +
             "\\docs\\readme.txt\r\nREGKEY=HKEY_CURRENT_USER\\Software\\Maker\r\n"
             "REGKEY=HKEY_CURRENT_USER\\Software\\Maker\\App\r\n"
             "REGVAL=HKEY_CURRENT_USER\\Software\\Maker\\App\\Path\r\n",
         m, r, record, true);
    EXPECT_TRUE(m.HasFolder(kApp)) << "there before the run";
    EXPECT_FALSE(m.HasFolder(kApp + "\\docs"));
    EXPECT_TRUE(m.HasKey(RegRoot::CurrentUser, "Software\\Maker")) << "there before the run";
    EXPECT_FALSE(m.HasKey(RegRoot::CurrentUser, "Software\\Maker\\App"));
    EXPECT_TRUE(m.HasFile(kApp + "\\notes.txt"));
    EXPECT_EQ(m.Value(RegRoot::CurrentUser, "Software\\Maker", "Other"), "theirs");
    // Nothing is reported as left: the folder and key are as they were.
    for (const auto& i : o.items) EXPECT_NE(i.outcome, qx::Outcome::Left) << i.what;
}

TEST(QxexecRollback, ValuesTheRunOverwroteGetTheirEarlierDataNewOnesGo) {
    struct Case {
        const char* name;
        std::string log;
        RegRoot root;
        std::string key, value;
        bool existed;
        std::string before, written;
    };
    const Case cases[] = {
        {"a value of the script", "REGVAL=HKEY_LOCAL_MACHINE\\Software\\Maker\\App\\Version", RegRoot::LocalMachine,
         "Software\\Maker\\App", "Version", true, "1.0", "2.0"},
        {"a new value of the script", "REGVAL=HKEY_LOCAL_MACHINE\\Software\\Maker\\App\\Version",
         RegRoot::LocalMachine, "Software\\Maker\\App", "Version", false, "", "2.0"},
        // The runner would take the product's part out of a shared variable;
        // the rollback gives back the exact earlier text instead.
        {"an environment variable appended to", "REGVAL=HKEY_CURRENT_USER\\Environment\\PATH", RegRoot::CurrentUser,
         "Environment", "PATH", true, "C:\\tools;C:\\bin", "C:\\tools;C:\\bin;" + kApp},
        {"an environment variable of the product", "REGVAL=HKEY_CURRENT_USER\\Environment\\APP_HOME",
         RegRoot::CurrentUser, "Environment", "APP_HOME", false, "", kApp},
        {"an extension that named another type", "REMKEY=HKEY_CLASSES_ROOT\\.qxt", RegRoot::ClassesRoot, ".qxt", "",
         true, "Other.Document", "App.Document"},
        // A type of the same name with more in it: the runner leaves the key,
        // the rollback still gives its default back.
        {"a file type that was there with more in it", "REMKEY=HKEY_CLASSES_ROOT\\App.Document", RegRoot::ClassesRoot,
         "App.Document", "", true, "Their document", "App document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::FakeMachine m;
        Restorer r(m);
        qx::RollbackRecord record;
        m.AddFolder(kApp);
        m.SetValue(c.root, c.key, c.value, c.written);
        if (c.existed) {
            record.AddExistingKey(c.root, c.key);
            if (c.root == RegRoot::ClassesRoot) m.SetValue(c.root, c.key, "Extra", "theirs");
        }
        record.AddValue(Saved(c.root, c.key, c.value, c.existed, c.before));
        Roll("TOTALFILE=0\r\nDIR=" + kApp + "\r\n" + c.log + "\r\n", m, r, record, true);
        ASSERT_EQ(m.HasValue(c.root, c.key, c.value), c.existed);
        if (c.existed) {
            EXPECT_EQ(m.Value(c.root, c.key, c.value), c.before);
        }
    }
}

TEST(QxexecRollback, AnEarlierInstallationsUninstallerEntryAndInstallerFolderAreNotTouched) {
    const std::string log = "TOTALFILE=1\r\nDIR=" + kApp + "\r\nRUN3RD=undo.exe\r\nRUN3RDCMD=/quiet\r\nFILE=" + kApp +
                            "\\app.exe\r\n";
    for (bool installerFolderIsNew : {false, true}) {
        SCOPED_TRACE(installerFolderIsNew ? "first installation" : "over an installed copy");
        qxtest::FakeMachine m;
        Restorer r(m);
        qx::RollbackRecord record;
        m.AddFile(kApp + "\\app.exe");
        m.AddFile(kInstaller + "\\undo.exe");
        m.AddFile(kInstaller + "\\language.lan");
        if (!installerFolderIsNew) {
            // The earlier installation's log and its copy of the program,
            // which the run kept aside before writing over it.
            m.AddFile(kInstaller + "\\uninstall.log");
            record.AddBackup(kInstaller + "\\undo.exe", "C:\\temp\\qxrb\\1");
            r.contents["C:\\temp\\qxrb\\1"] = "earlier undo";
        }
        m.SetValue(RegRoot::LocalMachine, kUninstallKey, "DisplayName", "App");
        Roll(log, m, r, record, installerFolderIsNew);
        EXPECT_EQ(m.FindPrefix("run "), -1) << "the product's own uninstall program does not run";
        // The run's copy of it goes, or gives the earlier one back.
        EXPECT_EQ(m.HasFile(kInstaller + "\\undo.exe"), !installerFolderIsNew);
        if (!installerFolderIsNew) {
            EXPECT_EQ(r.contents[kInstaller + "\\undo.exe"], "earlier undo");
        }
        EXPECT_TRUE(m.HasKey(RegRoot::LocalMachine, kUninstallKey));
        EXPECT_FALSE(m.HasFile(kApp + "\\app.exe"));
        EXPECT_EQ(m.HasFolder(kInstaller), !installerFolderIsNew);
        EXPECT_EQ(m.HasFile(kInstaller + "\\uninstall.log"), !installerFolderIsNew);
    }
    const qx::UndoPlan plan = qx::PlanRollback(qx::ParseUninstallLog(log), Places(), false);
    for (const auto& s : plan.steps) {
        EXPECT_NE(s.kind, StepKind::ProductUninstaller);
        EXPECT_NE(s.kind, StepKind::UninstallEntry);
        EXPECT_NE(s.kind, StepKind::InstallerFolder);
    }
}

TEST(QxexecRollback, AReplacedFileOfWindowsOrOneRefusedByTheRulesComesBackAllTheSame) {
    qxtest::FakeMachine m;
    Restorer r(m);
    qx::RollbackRecord record;
    const std::string ini = "C:\\windows\\win.ini";
    const std::string shared = kApp + "\\shared.dll";
    m.AddFile(ini);
    m.AddFile(shared);
    m.SetShared(shared, 2);
    m.SetWindowsFile(shared);
    r.contents[ini] = r.contents[shared] = "the run's";
    record.AddExistingFolder(kApp);
    record.AddBackup(ini, "C:\\temp\\qxrb\\1");
    record.AddBackup(shared, "C:\\temp\\qxrb\\2");
    r.contents["C:\\temp\\qxrb\\1"] = "earlier ini";
    r.contents["C:\\temp\\qxrb\\2"] = "earlier dll";
    const qx::UndoOutcome o =
        Roll("TOTALFILE=1\r\nDIR=" + kApp + "\r\nFILE=" + shared + "\r\nFILE=" + ini + "\r\n", m, r, record, true);
    EXPECT_EQ(r.contents[ini], "earlier ini");
    EXPECT_EQ(r.contents[shared], "earlier dll");
    EXPECT_TRUE(m.HasFile(shared));
    EXPECT_TRUE(m.HasFolder(kApp));
    for (const auto& i : o.items) EXPECT_NE(i.outcome, qx::Outcome::Left) << i.what;
}

// The run logs a service only once it created it: a rollback takes it even
// when its program lies outside the product's folders, where a removal would
// leave it as somebody else's.
TEST(QxexecRollback, AServiceTheRunCreatedGoesWhateverProgramItRuns) {
    for (const char* command : {"\"C:\\tools\\agent.exe\" --fail", "C:\\tools\\agent.exe"}) {
        SCOPED_TRACE(command);
        qxtest::FakeMachine m;
        Restorer r(m);
        qx::RollbackRecord record;
        m.AddFolder(kApp);
        m.AddService("Agent", command);
        Roll("TOTALFILE=0\r\nDIR=" + kApp + "\r\nNTSERVICE=Agent\r\n", m, r, record, true);
        EXPECT_FALSE(m.HasService("Agent"));
    }
}

// One line the reader refuses costs only itself: the rest of the run is
// still undone.
TEST(QxexecRollback, TheRunsLinesAreReadLineByLineWhereTheReaderRefusesOne) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> values;  // of the lines read, after the head
    };
    const std::string tooLong(9000, 'x');
    const Case cases[] = {
        {"nothing logged", "", {}},
        {"a whole run", "TOTALFILE=1\r\nDIR=C:\\A\r\nFILE=C:\\A\\a\r\n", {"C:\\A", "C:\\A\\a"}},
        {"a line far too long", "TOTALFILE=1\r\nDIR=C:\\A\r\nREGVAL=HKEY_CURRENT_USER\\" + tooLong + "\r\nFILE=C:\\A\\a\r\n",
         {"C:\\A", "C:\\A\\a"}},
        {"a stray control character", "TOTALFILE=1\r\nFILE=C:\\A\\\x01b\r\nFILE=C:\\A\\a\r\n", {"C:\\A\\a"}},
        {"a line without its end", "TOTALFILE=1\r\nFILE=C:\\A\\a\r\nFILE=C:\\A\\b", {"C:\\A\\a", "C:\\A\\b"}},
        {"no head", "FILE=C:\\A\\a\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qx::UninstallLog log = qx::ReadRunLines(c.text);
        ASSERT_FALSE(log.Damaged());
        std::vector<std::string> values;
        for (std::size_t i = 1; i < log.lines.size(); ++i) values.push_back(log.lines[i].value);
        EXPECT_EQ(values, c.values);
    }
}

}  // namespace
