// The undo run against a machine in memory: what goes, what stays and why,
// and in which order.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "qxexec/undo_runner.h"
#include "qxexec_fake_machine.h"

namespace {

// Every runner test ends within this bound or fails the whole run: a fault
// that loops (in the runner, the plan or the machine in memory) shows as a
// named failure at once instead of a test run that never ends.
constexpr std::chrono::seconds kRunnerTestBound{30};

// Bounds each test of the QxexecRunner suite by time. A test's start leaves a detached watching
// thread behind, and the test's end wakes that thread. When the bound passes first, the watcher
// prints the test's name and ends the whole process, so a test that loops shows up as a named
// failure.
class RunnerTestBound : public ::testing::EmptyTestEventListener {
public:
    // Tests of other suites get no watcher and return here. OnTestEnd still counts their ends, but
    // that only wakes watchers that have already been let go.
    void OnTestStart(const ::testing::TestInfo& info) override {
        if (std::string(info.test_suite_name()) != "QxexecRunner") return;
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.name = std::string(info.test_suite_name()) + "." + info.name();
        // The generation after the increment identifies this test. The watcher copies it, so it is
        // released as soon as the counter moves on for any reason. For example, the first runner
        // test sets the generation to 1 and its end sets it to 2, so the predicate sees 2 != 1 and
        // the watcher returns without acting.
        const unsigned long long mine = ++state.generation;
        // Taking State by reference works only because Shared never destroys it. The thread is
        // detached, so nothing joins it, and it may still be waiting when the program ends.
        std::thread([&state, mine] {
            std::unique_lock<std::mutex> wait(state.mutex);
            // With a predicate, wait_for returns false only when the whole bound has passed and
            // the generation is still this test's. Spurious wakeups simply wait again, and a test
            // that ends early releases the watcher at once.
            if (!state.ended.wait_for(wait, kRunnerTestBound, [&] { return state.generation != mine; })) {
                // The mutex is held again after wait_for, and the generation has not moved. So the
                // name read here is still the name of the test that overran.
                std::fprintf(stderr, "%s did not end within %lld s\n", state.name.c_str(),
                             static_cast<long long>(kRunnerTestBound.count()));
                std::fflush(stderr);
                // _Exit ends the process at once, without running destructors or atexit handlers.
                // Whether it flushes stdio buffers is left to the implementation, so the fflush
                // above makes sure the message reaches stderr first.
                std::_Exit(1);
            }
        }).detach();
    }
    // Runs after every test, of any suite. Bumping the counter rather than setting a flag lets one
    // number both tell tests apart and release their watchers.
    void OnTestEnd(const ::testing::TestInfo&) override {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Incrementing under the lock before notify_all makes a waiting predicate see the change.
        // A watcher that has not yet started to wait still sees it when it first checks.
        ++state.generation;
        state.ended.notify_all();
    }

private:
    // Never destroyed: a watching thread may still be waking up when the
    // program ends.
    struct State {
        // Guards generation and name. Both OnTestStart, OnTestEnd and every watcher take it.
        std::mutex mutex;
        // Notified on each test end. Watchers wait on it with their own generation as the
        // predicate.
        std::condition_variable ended;
        // Counts test starts and ends together. It only ever grows, so no two tests share a value.
        unsigned long long generation = 0;
        // Full name of the latest runner test to start. It is written under the mutex and read by
        // an overrunning watcher for its message.
        std::string name;
    };
    // The function-local static is initialised once, even when threads race for it. The object
    // comes from new and is never deleted, so watchers can still lock it during shutdown.
    static State& Shared() {
        static State* const state = new State;
        return *state;
    }
};

// Registered before the tests run; the listener list owns it from then on.
const bool kBoundRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunnerTestBound);
    // The lambda runs during static initialisation, before main starts the tests. The bool itself
    // only exists to force that call.
    return true;
}();

using qx::Outcome;
using qx::Reason;
using qx::RegRoot;

// Install folder of the product that the logs below describe. File, DIR and unregister tests name
// paths under it.
const std::string kApp = "C:\\Program Files\\Maker\\App";
// Start menu folder. Places lists it as protected, so the product's App subfolder under it can go
// while the folder itself stays.
const std::string kMenu = "C:\\ProgramData\\Start Menu\\Programs";
// Matches the installerFolder in Places. A RUN3RD program name resolves against this folder and
// also runs in it.
const std::string kInstaller = "C:\\windows\\Installer\\{CODE}";
// The uninstall entry key under HKLM. The run deletes it as a tree, after the install folders.
const std::string kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{CODE}";

// Same places as the rollback tests, except that the start menu folder is also protected here.
// RefusedLinesComeFirst depends on C: being the drive these paths use.
qx::PlanPlaces Places() {
    qx::PlanPlaces p;
    p.productCode = "{CODE}";
    p.windowsFolder = "C:\\windows";
    p.fontsFolder = "C:\\windows\\Fonts";
    p.installerFolder = kInstaller;
    p.maintenanceProgram = "C:\\windows\\qxexec.exe";
    p.settingsFolders = {"C:\\windows", "C:\\windows\\system32"};
    p.protectedFolders = {"C:\\windows", "C:\\windows\\system32", "C:\\windows\\Fonts", "C:\\Program Files", kMenu};
    return p;
}

// Keeps the plan next to its outcome. ProgressCountsEveryStep compares the number of steps with
// the progress calls.
struct UndoResult {
    qx::UndoPlan plan;
    qx::UndoOutcome outcome;
};

// Parses the log, plans, and then runs the plan against the fake machine. A damaged log only
// records a non-fatal expectation failure, and planning and running still go ahead.
UndoResult Undo(const std::string& log, qxtest::FakeMachine& m, const qx::PlanPlaces& places = Places()) {
    const qx::UninstallLog parsed = qx::ParseUninstallLog(log);
    EXPECT_FALSE(parsed.Damaged()) << qx::LogProblemText(parsed.problem) << " at " << parsed.problemLine;
    UndoResult r;
    r.plan = qx::PlanUndo(parsed, places);
    r.outcome = qx::RunUndo(r.plan, places, m);
    return r;
}

// Returns the first item whose text matches exactly, or nullptr when there is none. The pointer
// points into o.items, so it stays valid only while that outcome lives.
const qx::ItemResult* Result(const qx::UndoOutcome& o, const std::string& what) {
    for (const auto& i : o.items)
        if (i.what == what) return &i;
    return nullptr;
}

// An installation as the engine leaves it, with its registration.
void Installed(qxtest::FakeMachine& m) {
    m.AddFile(kApp + "\\app.exe");
    m.AddFile(kApp + "\\data\\a.dat");
    m.AddFile(kApp + "\\svc.exe");
    m.AddFile(kApp + "\\doc.ico");
    m.AddFile(kMenu + "\\App\\App.lnk");
    m.AddFile("C:\\windows\\Fonts\\qx.ttf");
    // A font entry named the same as its file. FontOutsideTheFontsFolder shows that this is the
    // kind of entry the undo takes as the installation's.
    m.AddFont("qx.ttf", "qx.ttf");
    m.AddFile(kInstaller + "\\uninstall.log");
    m.AddFile(kInstaller + "\\language.lan");
    m.AddFile(kInstaller + "\\theme\\welcome.lcd");
    m.AddFile(kInstaller + "\\undo.exe");
    m.SetValue(RegRoot::LocalMachine, "Software\\Maker\\App", "Path", kApp);
    m.SetValue(RegRoot::ClassesRoot, ".qxt", "", "App.Document");
    m.SetValue(RegRoot::ClassesRoot, "App.Document", "", "App document");
    m.SetValue(RegRoot::ClassesRoot, "App.Document\\DefaultIcon", "", kApp + "\\doc.ico");
    m.SetValue(RegRoot::ClassesRoot, "App.Document\\shell\\Open\\Command", "", "\"" + kApp + "\\app.exe\" \"%1\"");
    m.SetValue(RegRoot::CurrentUser, "Environment", "APP_HOME", kApp);
    m.SetValue(RegRoot::CurrentUser, "Environment", "Path", "C:\\Bin;" + kApp + "\\bin", true);
    // The service's command line starts a program inside kApp. This puts the service within the
    // product's folders, unlike the service named Taken further down.
    m.AddService("AppService", "\"" + kApp + "\\svc.exe\" -service");
    m.SetValue(RegRoot::LocalMachine, kUninstallKey, "DisplayName", "App");
}

// The order of the lines matters. DIR lines come before the files in them, and REGKEY for
// Software\Maker comes before its subkey, yet the run must still remove children before parents.
// Some DIR lines end with a backslash.
const std::string kLog =
    "TOTALFILE=4\r\n"
    "DIR=" + kApp + "\\\r\n"
    "DIR=" + kApp + "\\data\r\n"
    "RUN3RD=undo.exe\r\n"
    "RUN3RDCMD=/quiet\r\n"
    "FILE=" + kApp + "\\app.exe\r\n"
    "FILE=" + kApp + "\\data\\a.dat\r\n"
    "FILE=" + kApp + "\\svc.exe\r\n"
    "FILE=C:\\windows\\Fonts\\qx.ttf\r\n"
    "DIR=" + kMenu + "\\App\\\r\n"
    "SHORTCUT=" + kMenu + "\\App\\App.lnk\r\n"
    "REGKEY=HKEY_LOCAL_MACHINE\\Software\\Maker\r\n"
    "REGKEY=HKEY_LOCAL_MACHINE\\Software\\Maker\\App\r\n"
    "REGVAL=HKEY_LOCAL_MACHINE\\Software\\Maker\\App\\Path\r\n"
    "REMKEY=HKEY_CLASSES_ROOT\\App.Document\r\n"
    "REMKEY=HKEY_CLASSES_ROOT\\.qxt\r\n"
    "FILE=" + kApp + "\\doc.ico\r\n"
    "REGVAL=HKEY_CURRENT_USER\\Environment\\APP_HOME\r\n"
    "REGVAL=HKEY_CURRENT_USER\\Environment\\Path\r\n"
    "NTSERVICE=AppService\r\n";

// The full log on a full installation, plus things the installation did not make. Everything of
// the product goes, every unrelated item stays, and the order checks further down pin the sequence
// of actions.
TEST(QxexecRunner, AWholeInstallationGoesAndNothingElse) {
    qxtest::FakeMachine m;
    Installed(m);
    // What the installation did not make.
    m.AddFile("C:\\Program Files\\Maker\\Other\\keep.txt");
    m.SetValue(RegRoot::LocalMachine, "Software\\Other", "Keep", "1");
    m.AddFont("Arial (TrueType)", "arial.ttf");
    m.AddFile("C:\\windows\\Fonts\\arial.ttf");

    const UndoResult r = Undo(kLog, m);
    // Every item must end as removed, already gone or skipped. The message prints the outcome and
    // reason as numbers, followed by any detail.
    for (const auto& i : r.outcome.items)
        EXPECT_TRUE(i.outcome == Outcome::Removed || i.outcome == Outcome::AlreadyGone ||
                    i.outcome == Outcome::Skipped)
            << i.what << " " << static_cast<int>(i.outcome) << " " << static_cast<int>(i.reason) << " " << i.detail;
    EXPECT_TRUE(r.outcome.Complete());
    EXPECT_EQ(qx::ExitCodeFor(r.outcome), qx::kExitDone);

    for (const char* f : {"\\app.exe", "\\data\\a.dat", "\\svc.exe", "\\doc.ico"}) EXPECT_FALSE(m.HasFile(kApp + f)) << f;
    EXPECT_FALSE(m.HasFolder(kApp));
    EXPECT_FALSE(m.HasFolder(kMenu + "\\App"));
    EXPECT_TRUE(m.HasFolder(kMenu));
    EXPECT_FALSE(m.HasFile("C:\\windows\\Fonts\\qx.ttf"));
    EXPECT_TRUE(m.HasFile("C:\\windows\\Fonts\\arial.ttf"));
    // Only Arial's entry is left. The qx.ttf entry goes with its file, and no line names Arial.
    ASSERT_EQ(m.Fonts().size(), 1u);
    EXPECT_EQ(m.Fonts()[0].name, "Arial (TrueType)");
    EXPECT_FALSE(m.HasKey(RegRoot::LocalMachine, "Software\\Maker"));
    EXPECT_TRUE(m.HasValue(RegRoot::LocalMachine, "Software\\Other", "Keep"));
    EXPECT_FALSE(m.HasKey(RegRoot::ClassesRoot, ".qxt"));
    EXPECT_FALSE(m.HasKey(RegRoot::ClassesRoot, "App.Document"));
    EXPECT_FALSE(m.HasValue(RegRoot::CurrentUser, "Environment", "APP_HOME"));
    EXPECT_EQ(m.Value(RegRoot::CurrentUser, "Environment", "Path"), "C:\\Bin");
    EXPECT_FALSE(m.HasService("AppService"));
    EXPECT_FALSE(m.HasKey(RegRoot::LocalMachine, kUninstallKey));
    EXPECT_FALSE(m.HasFolder(kInstaller));
    EXPECT_TRUE(m.HasFile("C:\\Program Files\\Maker\\Other\\keep.txt"));

    // Order: the service stops before its program goes; the product's own
    // uninstall program runs after the files, before the folders; the
    // registration goes last.
    EXPECT_LT(m.Find("stop AppService"), m.Find("delete " + kApp + "\\svc.exe"));
    // The run entry shows the program path resolved against the installer folder, its RUN3RDCMD
    // arguments, and its working folder.
    EXPECT_LT(m.Find("delete " + kApp + "\\app.exe"), m.Find("run " + kInstaller + "\\undo.exe /quiet in " + kInstaller));
    EXPECT_LT(m.FindPrefix("run "), m.Find("rmdir " + kApp));
    EXPECT_LT(m.Find("delete value Software\\Maker\\App\\Path"), m.Find("delete key Software\\Maker\\App"));
    EXPECT_LT(m.Find("delete key Software\\Maker\\App"), m.Find("delete key Software\\Maker"));
    EXPECT_LT(m.Find("rmdir " + kApp + "\\data"), m.Find("rmdir " + kApp));
    EXPECT_LT(m.Find("rmdir " + kApp), m.Find("delete tree " + kUninstallKey));
    EXPECT_LT(m.Find("delete tree " + kUninstallKey), m.Find("rmdir " + kInstaller));
    EXPECT_LT(m.Find("unload font C:\\windows\\Fonts\\qx.ttf"), m.Find("delete C:\\windows\\Fonts\\qx.ttf"));
    EXPECT_GE(m.Find("fonts changed"), 0);
    EXPECT_GE(m.Find("environment changed"), 0);
    EXPECT_GE(m.Find("associations changed"), 0);
    EXPECT_GE(m.Find("write Environment\\Path=C:\\Bin"), 0);
}

// The root of a drive is never removed, also on a drive without protected
// folders: the runner checks each folder step again, whatever the plan holds.
TEST(QxexecRunner, TheRootOfADriveStaysEvenWhenThePlanNamesIt) {
    qxtest::FakeMachine m;
    m.AddFolder("D:\\");
    m.AddFolder("D:\\App");
    qx::UndoPlan plan;
    plan.installFolder = "D:\\App";
    plan.drives = {"C:", "D:"};
    for (const char* folder : {"D:\\App", "D:\\"}) {
        qx::UndoStep s;
        s.kind = qx::StepKind::Folder;
        s.line = 2;
        s.target = folder;
        plan.steps.push_back(s);
    }
    const qx::UndoOutcome outcome = qx::RunUndo(plan, Places(), m);
    EXPECT_FALSE(m.HasFolder("D:\\App"));
    EXPECT_TRUE(m.HasFolder("D:\\"));
    // No rmdir action for the root appears at all, so it was never even tried.
    EXPECT_LT(m.Find("rmdir D:\\"), 0);
    const auto* root = Result(outcome, "D:\\");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->outcome, Outcome::Skipped);
}

// The user's files keep both folders. Each folder's result names what kept it.
TEST(QxexecRunner, AFolderWithAFileTheRunDidNotCreateStays) {
    qxtest::FakeMachine m;
    Installed(m);
    m.AddFile(kApp + "\\data\\user.dat");
    m.AddFile(kApp + "\\notes.txt");
    const UndoResult r = Undo(kLog, m);
    EXPECT_TRUE(m.HasFile(kApp + "\\data\\user.dat"));
    EXPECT_TRUE(m.HasFile(kApp + "\\notes.txt"));
    EXPECT_FALSE(m.HasFile(kApp + "\\data\\a.dat"));
    const auto* data = Result(r.outcome, kApp + "\\data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->outcome, Outcome::Left);
    EXPECT_EQ(data->reason, Reason::FolderNotEmpty);
    EXPECT_EQ(data->detail, "user.dat");
    const auto* app = Result(r.outcome, kApp);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->reason, Reason::FolderNotEmpty);
    // kApp is kept both by notes.txt and by the data folder, which stays because of user.dat. The
    // expected detail lists both.
    EXPECT_EQ(app->detail, "notes.txt, data");
    EXPECT_EQ(qx::ExitCodeFor(r.outcome), qx::kExitPartly);
    // The registration still goes: the product is gone but for what the user made.
    EXPECT_FALSE(m.HasKey(RegRoot::LocalMachine, kUninstallKey));
}

// A file in use is scheduled for restart, and so are the folders above it.
TEST(QxexecRunner, AFileInUseGoesAtRestartAndItsFolderWithIt) {
    qxtest::FakeMachine m;
    Installed(m);
    m.SetInUse(kApp + "\\data\\a.dat");
    const UndoResult r = Undo(kLog, m);
    const auto* file = Result(r.outcome, kApp + "\\data\\a.dat");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->outcome, Outcome::AtRestart);
    EXPECT_EQ(file->reason, Reason::InUseAtRestart);
    // Scheduled children before parents: the file first, then data, then kApp. The folders could
    // not go before their contents do.
    EXPECT_EQ(m.AtRestart(), (std::vector<std::string>{kApp + "\\data\\a.dat", kApp + "\\data", kApp}));
    EXPECT_EQ(Result(r.outcome, kApp)->outcome, Outcome::AtRestart);
    EXPECT_EQ(Result(r.outcome, kApp)->reason, Reason::FolderAtRestart);
    EXPECT_EQ(qx::ExitCodeFor(r.outcome), qx::kExitPartly);

    // When scheduling fails, the in-use app.exe stays in place. kApp is then simply not empty, and
    // is not scheduled.
    qxtest::FakeMachine cannot;
    Installed(cannot);
    cannot.SetInUse(kApp + "\\app.exe");
    cannot.SetCannotSchedule();
    const UndoResult r2 = Undo(kLog, cannot);
    EXPECT_EQ(Result(r2.outcome, kApp + "\\app.exe")->reason, Reason::InUseNotScheduled);
    EXPECT_EQ(Result(r2.outcome, kApp)->reason, Reason::FolderNotEmpty);
}

// One file for each reason that keeps a file: shared by others, part of Windows, a font registered
// by others, and a file whose deletion is denied.
TEST(QxexecRunner, FilesOthersCountOnStay) {
    qxtest::FakeMachine m;
    const std::string log = "TOTALFILE=3\r\nDIR=" + kApp +
                            "\r\nFILE=C:\\windows\\system32\\shared.dll\r\nFILE=C:\\windows\\system32\\msvcrt.dll\r\n"
                            "FILE=C:\\windows\\Fonts\\arial.ttf\r\nFILE=" + kApp + "\\denied.txt\r\n";
    m.AddFile("C:\\windows\\system32\\shared.dll");
    // A share count of 2 means other installations still use the file, so it stays.
    m.SetShared("C:\\windows\\system32\\shared.dll", 2);
    m.AddFile("C:\\windows\\system32\\msvcrt.dll");
    m.SetWindowsFile("C:\\windows\\system32\\msvcrt.dll");
    m.AddFile("C:\\windows\\Fonts\\arial.ttf");
    m.AddFont("Arial (TrueType)", "arial.ttf");
    m.AddFile(kApp + "\\denied.txt");
    m.SetDenied(kApp + "\\denied.txt");
    const UndoResult r = Undo(log, m);
    EXPECT_EQ(Result(r.outcome, "C:\\windows\\system32\\shared.dll")->reason, Reason::SharedFile);
    EXPECT_EQ(Result(r.outcome, "C:\\windows\\system32\\msvcrt.dll")->reason, Reason::WindowsFile);
    EXPECT_EQ(Result(r.outcome, "C:\\windows\\Fonts\\arial.ttf")->reason, Reason::FontOfOthers);
    EXPECT_EQ(Result(r.outcome, kApp + "\\denied.txt")->reason, Reason::AccessDenied);
    for (const char* f : {"C:\\windows\\system32\\shared.dll", "C:\\windows\\system32\\msvcrt.dll",
                          "C:\\windows\\Fonts\\arial.ttf"})
        EXPECT_TRUE(m.HasFile(f)) << f;
    EXPECT_EQ(m.Fonts().size(), 1u);
    // No font was the run's, so no font is unloaded.
    EXPECT_EQ(m.FindPrefix("unload font"), -1);
}

// Two entries point at own.ttf. Only the entry named the same as the file goes, as in Installed,
// while the named entry "Own Bold (TrueType)" stays.
TEST(QxexecRunner, AFontOutsideTheFontsFolderLosesTheEntryTheInstallationMade) {
    qxtest::FakeMachine m;
    m.AddFile(kApp + "\\Fonts\\own.ttf");
    m.AddFont("own.ttf", "own.ttf");
    m.AddFont("Own Bold (TrueType)", "own.ttf");
    const UndoResult r = Undo("TOTALFILE=1\r\nDIR=" + kApp + "\r\nFILE=" + kApp + "\\Fonts\\own.ttf\r\n", m);
    EXPECT_FALSE(m.HasFile(kApp + "\\Fonts\\own.ttf"));
    ASSERT_EQ(m.Fonts().size(), 1u);
    EXPECT_EQ(m.Fonts()[0].name, "Own Bold (TrueType)");
}

// Unregistering comes before the delete. A failure to unregister still lets the file go.
TEST(QxexecRunner, SelfRegisteringLibrariesUnregisterFirst) {
    qxtest::FakeMachine m;
    m.AddFile(kApp + "\\good.dll");
    m.SetSelfRegistering(kApp + "\\good.dll", 0);
    m.AddFile(kApp + "\\bad.ocx");
    // The second argument is the result unregistering returns. For bad.ocx, 3 turns up as the
    // detail of UnregisterFailed.
    m.SetSelfRegistering(kApp + "\\bad.ocx", 3);
    m.AddFile(kApp + "\\plain.dll");
    m.AddFile(kApp + "\\tool.exe");
    m.SetSelfRegistering(kApp + "\\tool.exe", 0);  // exports it, but not a library kind regsvr32 takes
    const UndoResult r = Undo("TOTALFILE=4\r\nDIR=" + kApp + "\r\nFILE=" + kApp + "\\good.dll\r\nFILE=" + kApp +
                           "\\bad.ocx\r\nFILE=" + kApp + "\\plain.dll\r\nFILE=" + kApp + "\\tool.exe\r\n",
                       m);
    EXPECT_LT(m.Find("unregister " + kApp + "\\good.dll"), m.Find("delete " + kApp + "\\good.dll"));
    EXPECT_GE(m.Find("unregister " + kApp + "\\bad.ocx"), 0);
    EXPECT_EQ(m.Find("unregister " + kApp + "\\plain.dll"), -1);
    EXPECT_EQ(m.Find("unregister " + kApp + "\\tool.exe"), -1);
    EXPECT_FALSE(m.HasFile(kApp + "\\bad.ocx"));
    const auto* bad = Result(r.outcome, kApp + "\\bad.ocx");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->reason, Reason::UnregisterFailed);
    EXPECT_EQ(bad->detail, "3");
    // All four files went, including bad.ocx, so the folder goes too.
    EXPECT_FALSE(m.HasFolder(kApp));
}

// A folder of the installation replaced by a link (the user may write there):
// what lies behind it is neither looked into, unregistered nor removed, and
// the summary says why.
TEST(QxexecRunner, NothingIsRemovedThroughALink) {
    // The data folder is marked as a link after its file was added. The file is what lies behind
    // the link.
    qxtest::FakeMachine m;
    m.AddFolder(kApp);
    m.AddFile(kApp + "\\app.exe");
    // What the link leads to shows under the installation's names.
    m.AddFolder(kApp + "\\data");
    m.AddFile(kApp + "\\data\\victim.dll");
    m.SetSelfRegistering(kApp + "\\data\\victim.dll", 0);
    m.AddLink(kApp + "\\data");
    const UndoResult r = Undo("TOTALFILE=2\r\nDIR=" + kApp + "\r\nDIR=" + kApp + "\\data\r\nFILE=" + kApp +
                                  "\\app.exe\r\nFILE=" + kApp + "\\data\\victim.dll\r\n",
                              m);
    EXPECT_TRUE(m.HasFile(kApp + "\\data\\victim.dll"));
    // Not even the self-registering victim.dll is started to unregister.
    EXPECT_EQ(m.FindPrefix("unregister"), -1);
    EXPECT_EQ(m.Find("rmdir " + kApp + "\\data"), -1);
    EXPECT_FALSE(m.HasFile(kApp + "\\app.exe")) << "the rest of the removal goes on";
    for (const std::string& what : {kApp + "\\data\\victim.dll", kApp + "\\data"}) {
        const auto* item = Result(r.outcome, what);
        ASSERT_TRUE(item) << what;
        EXPECT_EQ(item->reason, Reason::Linked) << what;
    }
}

// A library a line names outside the installation's own folders is deleted
// or left by the file rules, but never started to unregister itself.
TEST(QxexecRunner, OnlyLibrariesOfTheProductsOwnFoldersUnregister) {
    qxtest::FakeMachine m;
    const std::string shared = "C:\\Program Files\\Common Files\\Maker\\shared.dll";
    const std::string system = "C:\\windows\\system32\\planted.ocx";
    const std::string own = kApp + "\\bin\\own.dll";
    // All three files export registration and return 0, so their location alone decides which of
    // them unregister.
    for (const std::string& f : {shared, system, own}) {
        m.AddFile(f);
        m.SetSelfRegistering(f, 0);
    }
    Undo("TOTALFILE=3\r\nDIR=" + kApp + "\r\nDIR=" + kApp + "\\bin\r\nFILE=" + shared + "\r\nFILE=" + system +
             "\r\nFILE=" + own + "\r\n",
         m);
    EXPECT_GE(m.Find("unregister " + own), 0);
    EXPECT_EQ(m.Find("unregister " + shared), -1);
    EXPECT_EQ(m.Find("unregister " + system), -1);
    // A folder the log names as the product's counts, the system folder never.
    qxtest::FakeMachine n;
    n.AddFile(shared);
    n.SetSelfRegistering(shared, 0);
    n.AddFile(system);
    n.SetSelfRegistering(system, 0);
    // The DIR lines make Common Files\Maker one of the product's folders, and try the same for
    // system32.
    Undo("TOTALFILE=2\r\nDIR=" + kApp + "\r\nDIR=C:\\Program Files\\Common Files\\Maker\r\nDIR=C:\\windows\\system32\r\nFILE=" +
             shared + "\r\nFILE=" + system + "\r\n",
         n);
    EXPECT_GE(n.Find("unregister " + shared), 0);
    EXPECT_EQ(n.Find("unregister " + system), -1);
}

// A REGVAL line is acted on only when exactly one split of its text into key and value names an
// existing value.
TEST(QxexecRunner, RegistryValuesNeedExactlyOneReading) {
    qxtest::FakeMachine m;
    // "HKLM\Software\Maker" + "Path" without the separator.
    m.SetValue(RegRoot::LocalMachine, "Software\\Maker", "Path", "x");
    // Two readings of one text that both exist.
    m.SetValue(RegRoot::LocalMachine, "Software\\Two", "AB", "1");
    m.SetValue(RegRoot::LocalMachine, "Software\\Two\\A", "B", "2");
    m.SetValue(RegRoot::LocalMachine, "Software\\Def", "", "default");
    // The trailing backslash in "Software\Def\" names the key's default value. Gone\X names a key
    // that does not exist.
    const UndoResult r = Undo(
        "TOTALFILE=0\r\nREGVAL=HKEY_LOCAL_MACHINE\\Software\\MakerPath\r\nREGVAL=HKEY_LOCAL_MACHINE\\Software\\Two\\AB\r\n"
        "REGVAL=HKEY_LOCAL_MACHINE\\Software\\Def\\\r\nREGVAL=HKEY_LOCAL_MACHINE\\Software\\Gone\\X\r\n",
        m);
    EXPECT_FALSE(m.HasValue(RegRoot::LocalMachine, "Software\\Maker", "Path"));
    EXPECT_TRUE(m.HasValue(RegRoot::LocalMachine, "Software\\Two", "AB"));
    EXPECT_TRUE(m.HasValue(RegRoot::LocalMachine, "Software\\Two\\A", "B"));
    EXPECT_EQ(Result(r.outcome, "HKEY_LOCAL_MACHINE\\Software\\Two\\AB")->reason, Reason::AmbiguousValue);
    EXPECT_FALSE(m.HasValue(RegRoot::LocalMachine, "Software\\Def", ""));
    EXPECT_EQ(Result(r.outcome, "HKEY_LOCAL_MACHINE\\Software\\Gone\\X")->outcome, Outcome::AlreadyGone);
    // Keys are not touched by value lines.
    EXPECT_TRUE(m.HasKey(RegRoot::LocalMachine, "Software\\Maker"));
}

// Removing a key's values is not enough: a key goes only when nothing remains in it.
TEST(QxexecRunner, KeysGoOnlyWhenEmpty) {
    qxtest::FakeMachine m;
    m.SetValue(RegRoot::CurrentUser, "Software\\Maker\\App", "V", "1");
    m.SetValue(RegRoot::CurrentUser, "Software\\Maker\\Other", "W", "2");
    const UndoResult r = Undo(
        "TOTALFILE=0\r\nREGKEY=HKEY_CURRENT_USER\\Software\\Maker\r\nREGKEY=HKEY_CURRENT_USER\\Software\\Maker\\App\r\n"
        "REGVAL=HKEY_CURRENT_USER\\Software\\Maker\\App\\V\r\n",
        m);
    // App becomes empty once its value V goes, so the key goes too. Maker still holds the Other
    // subkey and stays.
    EXPECT_FALSE(m.HasKey(RegRoot::CurrentUser, "Software\\Maker\\App"));
    EXPECT_TRUE(m.HasValue(RegRoot::CurrentUser, "Software\\Maker\\Other", "W"));
    const auto* maker = Result(r.outcome, "HKEY_CURRENT_USER\\Software\\Maker");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->reason, Reason::KeyNotEmpty);
    // The detail names what kept the key. Here that is a subkey, written in lower case with a
    // trailing backslash.
    EXPECT_EQ(maker->detail, "other\\");
}

// Four kinds of variable line: a shared Path with the product's part in it, a variable Windows
// uses, a list that holds nothing of the product, and a variable that is not there at all.
TEST(QxexecRunner, EnvironmentVariables) {
    qxtest::FakeMachine m;
    const std::string env = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
    m.SetValue(RegRoot::LocalMachine, env, "Path", "C:\\windows;" + kApp, true);
    m.SetValue(RegRoot::CurrentUser, "Environment", "TEMP", "C:\\Temp");
    m.SetValue(RegRoot::CurrentUser, "Environment", "LIST", "C:\\a;C:\\b");
    const UndoResult r = Undo("TOTALFILE=0\r\nDIR=" + kApp + "\r\nREGVAL=HKEY_LOCAL_MACHINE\\" + env +
                           "\\Path\r\nREGVAL=HKEY_CURRENT_USER\\Environment\\TEMP\r\n"
                           "REGVAL=HKEY_CURRENT_USER\\Environment\\LIST\r\nREGVAL=HKEY_CURRENT_USER\\Environment\\NONE\r\n",
                       m);
    // The machine-wide Path loses the ";" + kApp segment and keeps "C:\windows".
    EXPECT_EQ(m.Value(RegRoot::LocalMachine, env, "Path"), "C:\\windows");
    EXPECT_EQ(m.Value(RegRoot::CurrentUser, "Environment", "TEMP"), "C:\\Temp");
    EXPECT_EQ(Result(r.outcome, "HKEY_CURRENT_USER\\Environment\\TEMP")->reason, Reason::VariableOfWindows);
    EXPECT_EQ(Result(r.outcome, "HKEY_CURRENT_USER\\Environment\\LIST")->reason, Reason::VariableNotOwned);
    EXPECT_EQ(Result(r.outcome, "HKEY_CURRENT_USER\\Environment\\NONE")->outcome, Outcome::AlreadyGone);
    EXPECT_GE(m.Find("environment changed"), 0);
}

// Associations are checked against what they hold now, not against what the run once wrote.
TEST(QxexecRunner, AssociationsThatChangedSinceStay) {
    qxtest::FakeMachine m;
    // Another program took the extension over; a type holds a verb of its own.
    m.SetValue(RegRoot::ClassesRoot, ".qxt", "", "Other.Document");
    m.SetValue(RegRoot::ClassesRoot, "App.Document", "", "App document");
    m.SetValue(RegRoot::ClassesRoot, "App.Document\\shell\\Print\\Command", "", "print");
    // An extension that was there before: it keeps what it had.
    m.SetValue(RegRoot::ClassesRoot, ".qxu", "", "App.Second");
    m.SetValue(RegRoot::ClassesRoot, ".qxu", "Content Type", "text/plain");
    m.SetValue(RegRoot::ClassesRoot, "App.Second", "", "Second");
    const UndoResult r = Undo(
        "TOTALFILE=0\r\nREMKEY=HKEY_CLASSES_ROOT\\App.Document\r\nREMKEY=HKEY_CLASSES_ROOT\\.qxt\r\n"
        "REMKEY=HKEY_CLASSES_ROOT\\App.Second\r\nREMKEY=HKEY_CLASSES_ROOT\\.qxu\r\n",
        m);
    // .qxt now names another type, so it is left as it is.
    EXPECT_EQ(Result(r.outcome, "HKEY_CLASSES_ROOT\\.qxt")->reason, Reason::ExtensionChanged);
    EXPECT_EQ(m.Value(RegRoot::ClassesRoot, ".qxt", ""), "Other.Document");
    // App.Document holds a Print verb that the installation did not write, so the whole type key
    // stays.
    EXPECT_EQ(Result(r.outcome, "HKEY_CLASSES_ROOT\\App.Document")->reason, Reason::TypeNotOwned);
    EXPECT_TRUE(m.HasKey(RegRoot::ClassesRoot, "App.Document\\shell\\Print\\Command"));
    // .qxu held a Content Type of its own. Only its default value, which names the product's type,
    // is removed, and the key stays.
    EXPECT_EQ(Result(r.outcome, "HKEY_CLASSES_ROOT\\.qxu")->reason, Reason::ExtensionKept);
    EXPECT_FALSE(m.HasValue(RegRoot::ClassesRoot, ".qxu", ""));
    EXPECT_TRUE(m.HasValue(RegRoot::ClassesRoot, ".qxu", "Content Type"));
    EXPECT_FALSE(m.HasKey(RegRoot::ClassesRoot, "App.Second"));
}

// Taken runs a program outside the product's folders. Stubborn is added with false, and it does
// not stop.
TEST(QxexecRunner, ServicesOfOthersAndServicesThatDoNotStop) {
    qxtest::FakeMachine m;
    m.AddService("Taken", "C:\\windows\\system32\\svchost.exe -k x");
    m.AddService("Stubborn", "\"" + kApp + "\\svc.exe\"", false);
    const UndoResult r = Undo("TOTALFILE=0\r\nDIR=" + kApp + "\r\nNTSERVICE=Taken\r\nNTSERVICE=Stubborn\r\nNTSERVICE=Gone\r\n", m);
    EXPECT_TRUE(m.HasService("Taken"));
    EXPECT_EQ(Result(r.outcome, "Taken")->reason, Reason::ServiceNotOwned);
    EXPECT_EQ(m.Find("stop Taken"), -1);
    // Stubborn's entry is removed even though it still runs. The result reports it for restart.
    EXPECT_FALSE(m.HasService("Stubborn"));
    EXPECT_EQ(Result(r.outcome, "Stubborn")->outcome, Outcome::AtRestart);
    EXPECT_EQ(Result(r.outcome, "Stubborn")->reason, Reason::ServiceStillRunning);
    EXPECT_EQ(Result(r.outcome, "Gone")->outcome, Outcome::AlreadyGone);
}

// Each case sets whether undo.exe exists, its exit code, and whether it finishes. The outcome and
// reason are the expected results.
TEST(QxexecRunner, TheProductsOwnUninstallProgram) {
    struct Case {
        bool present;
        unsigned long exitCode;
        bool finishes;
        Outcome outcome;
        Reason reason;
    } cases[] = {
        {true, 0, true, Outcome::Removed, Reason::None},
        {true, 7, true, Outcome::Left, Reason::UninstallerFailed},
        {true, 0, false, Outcome::Left, Reason::UninstallerTimedOut},
        {false, 0, true, Outcome::Left, Reason::UninstallerMissing},
    };
    for (const auto& c : cases) {
        qxtest::FakeMachine m;
        if (c.present) m.AddFile(kInstaller + "\\undo.exe");
        // For the case that never finishes, the exit code is never reached, and the result reports
        // a timeout instead.
        m.SetProgramExit(c.exitCode, c.finishes);
        // The arguments contain a quoted part with a space. The check below expects them passed on
        // exactly as written.
        const UndoResult r = Undo("TOTALFILE=0\r\nRUN3RD=undo.exe\r\nRUN3RDCMD=/x \"y z\"\r\n", m);
        const auto* item = Result(r.outcome, kInstaller + "\\undo.exe");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->outcome, c.outcome);
        EXPECT_EQ(item->reason, c.reason);
        // Only a program that is present is started at all. A missing one reports
        // UninstallerMissing without any run action.
        EXPECT_EQ(m.Find("run " + kInstaller + "\\undo.exe /x \"y z\" in " + kInstaller) >= 0, c.present);
        if (c.reason == Reason::UninstallerFailed) {
            EXPECT_EQ(item->detail, "7");
        }
    }
}

// The engine's own files go: the log, the language file and the theme folder. A stranger file
// keeps the folder.
TEST(QxexecRunner, TheInstallerFolderKeepsWhatTheInstallationDidNotPutThere) {
    qxtest::FakeMachine m;
    m.AddFile(kInstaller + "\\uninstall.log");
    m.AddFile(kInstaller + "\\language.lan");
    m.AddFile(kInstaller + "\\theme\\a.lcd");
    m.AddFile(kInstaller + "\\stranger.txt");
    const UndoResult r = Undo("TOTALFILE=0\r\n", m);
    EXPECT_FALSE(m.HasFile(kInstaller + "\\uninstall.log"));
    EXPECT_FALSE(m.HasFolder(kInstaller + "\\theme"));
    EXPECT_TRUE(m.HasFile(kInstaller + "\\stranger.txt"));
    EXPECT_EQ(Result(r.outcome, kInstaller)->reason, Reason::FolderNotEmpty);
    // A run cut short has no uninstall entry: nothing to say about it.
    EXPECT_EQ(r.outcome.items[0].outcome, Outcome::Skipped);
}

// The second FILE line names the tools folder itself. It is removed with rmdir before kApp, and
// the run counts as complete.
TEST(QxexecRunner, AFileLineThatNamesAFolderIsTakenAsAFolder) {
    qxtest::FakeMachine m;
    m.AddFile(kApp + "\\tools\\pendrik.exe");
    const UndoResult r = Undo("TOTALFILE=0\r\nDIR=" + kApp + "\r\nFILE=" + kApp + "\\tools\\pendrik.exe\r\nFILE=" + kApp +
                           "\\tools\r\n",
                       m);
    EXPECT_FALSE(m.HasFolder(kApp + "\\tools"));
    EXPECT_FALSE(m.HasFolder(kApp));
    EXPECT_LT(m.Find("rmdir " + kApp + "\\tools"), m.Find("rmdir " + kApp));
    EXPECT_TRUE(r.outcome.Complete());
}

// A path on a drive that is not the installation's is refused. No action touches it.
TEST(QxexecRunner, RefusedLinesComeFirstAndMakeItPartly) {
    qxtest::FakeMachine m;
    m.AddFile("Z:\\other\\x.txt");
    // DIR names kApp on C:, while the FILE line is on Z:.
    const UndoResult r = Undo("TOTALFILE=0\r\nDIR=" + kApp + "\r\nFILE=Z:\\other\\x.txt\r\n", m);
    ASSERT_FALSE(r.outcome.items.empty());
    EXPECT_EQ(r.outcome.items[0].outcome, Outcome::Refused);
    EXPECT_EQ(r.outcome.items[0].reason, Reason::OtherDrive);
    EXPECT_TRUE(m.HasFile("Z:\\other\\x.txt"));
    EXPECT_EQ(qx::ExitCodeFor(r.outcome), qx::kExitPartly);
}

// Checks that steps are reported in order from 0, each below the total, and keeps the last total
// seen.
class CountingProgress : public qx::UndoProgress {
public:
    void Step(int index, int total, const qx::UndoStep&) override {
        EXPECT_EQ(index, calls++);
        EXPECT_LT(index, total);
        lastTotal = total;
    }
    int calls = 0, lastTotal = 0;
};

// One progress call for each step of the plan, with a total equal to the number of steps.
TEST(QxexecRunner, ProgressCountsEveryStep) {
    qxtest::FakeMachine m;
    Installed(m);
    const qx::UninstallLog log = qx::ParseUninstallLog(kLog);
    const qx::PlanPlaces places = Places();
    const qx::UndoPlan plan = qx::PlanUndo(log, places);
    CountingProgress progress;
    qx::RunUndo(plan, places, m, &progress);
    EXPECT_EQ(progress.calls, static_cast<int>(plan.steps.size()));
    EXPECT_EQ(progress.lastTotal, progress.calls);
}

}  // namespace
