// The maintenance program's windows, driven as a user would: "/R" asks once,
// shows its progress while the product's own uninstall program runs, and
// ends with a summary that lists a file in use; "No" removes nothing; a
// damaged log is explained; "/M" offers Modify only while the package folder
// is there and runs its setup; texts come from the copied language file.
#include "setup/payload/sha256_sum.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "qxexec/resources/qxexec_resource.h"
#include "setup/base/unique_handle.h"
#include "support/qxexec_fixture.h"
#include "tools/ui_driver/ui_driver.h"

namespace {

using qxbench::Install;
using qxbench::Join;
using std::chrono::milliseconds;
namespace ui = qx::ui;

// Upper bound for every wait on the started process and its windows.
constexpr milliseconds kWait{30000};

class QxexecWindows : public qxbench::MachineTest {
protected:
    void TearDown() override {
        // Killing the process first keeps a run that is left waiting at a window from outliving
        // the test.
        process_.Kill();
        MachineTest::TearDown();
    }
    // Same as the safety helper, except that the language file text goes to Register; an empty
    // string means no file.
    Install& Small(const std::string& code, const std::string& name, const std::string& language = "") {
        Install& i = Make(code, name);
        i.Begin();
        i.AddFile("app.exe", "the program");
        i.AddFile("data\\base.dat", "data");
        i.AddRegistry();
        i.Register(language);
        return i;
    }
    void Start(const std::string& arguments) { ASSERT_TRUE(process_.Start(qxexec_, "", arguments)); }
    // On a timeout the failure is recorded and an empty MessageBoxInfo is returned, so the checks
    // that follow fail instead of the test stopping here.
    ui::MessageBoxInfo Box() {
        auto box = ui::WaitForMessageBox(process_.Id(), kWait);
        if (!box) {
            ADD_FAILURE() << "no message box";
            return {};
        }
        return *box;
    }
    // Waiting until the box is gone or hidden keeps the next Box or Dialog call from finding this
    // same box again.
    void Answer(const ui::MessageBoxInfo& box, const std::string& button, int id) {
        ASSERT_TRUE(ui::AnswerMessageBox(box, button, id));
        ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }, kWait));
    }
    // The dialog with the given control, once it shows.
    std::optional<ui::WindowInfo> Dialog(int control) {
        // #32770 is the system dialog class. The child id tells the dialogs apart: IDC_MODIFY
        // marks the maintenance choice, IDC_LIST or IDC_HEADLINE the summary.
        return ui::WaitForWindow(
            process_.Id(),
            [control](const ui::WindowInfo& w) {
                return w.className == "#32770" && ui::FindChildById(w.hwnd, control).has_value();
            },
            kWait);
    }
    std::string Screen(const std::string& name, HWND window) {
        // Each image goes to the qxexec artifact folder, named after the step.
        const std::string path = qxbench::ArtifactFolder("qxexec") + name + ".bmp";
        Sleep(300);  // let the window finish painting
        EXPECT_TRUE(ui::SaveWindowImage(window, path)) << path;
        return path;
    }
    long Exit() {
        auto code = process_.WaitForExit(kWait);
        // -1 on timeout, a value no test expects.
        return code ? static_cast<long>(*code) : -1;
    }

    ui::Process process_;
};

TEST_F(QxexecWindows, RemoveAsksOnceShowsProgressAndSumsUp) {
    Install& install = Make("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D01}", "QxBench Eta");
    install.Begin();
    // While this file exists, the own uninstall program started with --wait keeps running, which
    // holds the removal at its progress step until the test deletes the file.
    const std::string gate = qxbench::TempFolder() + "qxbench_gate.txt";
    qxbench::WriteText(gate, "hold");
    install.AddOwnUninstaller("--wait \"" + gate + "\"");
    install.AddFile("app.exe", "the program");
    install.AddFile("busy.txt", "held open");
    install.AddRegistry();
    install.WriteLog();
    install.Register();
    const std::string busy = install.App() + "\\busy.txt";
    // Held with no sharing until the end of the test, busy.txt cannot be deleted and goes on the
    // restart list.
    unique_file_handle held(CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);

    Start("/R " + install.Code());
    const auto confirm = Box();
    EXPECT_EQ(confirm.caption, "QxBench Eta Maintenance");
    // A position of 0 means the text starts with the question.
    EXPECT_EQ(confirm.text.find("Do you want to remove QxBench Eta from this computer?"), 0u) << confirm.text;
    Screen("confirm", confirm.hwnd);
    Answer(confirm, "&Yes", IDYES);

    // The product's own uninstall program holds the removal until the gate goes.
    auto progress = ui::WaitForWindow(process_.Id(), [](const ui::WindowInfo& w) { return w.className == "QxexecProgress"; },
                                      kWait);
    // The progress window is found by its class, and its title is the same caption the box had.
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->text, "QxBench Eta Maintenance");
    // The title shows the waiting text while the uninstall program runs; the item line shows the
    // program's path in the installer folder.
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            auto title = ui::FindChildById(progress->hwnd, IDC_PROGRESS_TITLE);
            return title && title->text == "Waiting for the uninstall program of QxBench Eta...";
        },
        kWait));
    auto item = ui::FindChildById(progress->hwnd, IDC_PROGRESS_ITEM);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text, install.InstallerFolder() + "\\undo.exe");
    Screen("progress", progress->hwnd);
    // Deleting the gate lets the uninstall program end, and the removal goes on to the summary.
    DeleteFileA(gate.c_str());

    auto summary = Dialog(IDC_LIST);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text, "QxBench Eta Maintenance");
    const std::string headline = ui::FindChildById(summary->hwnd, IDC_HEADLINE)->text;
    EXPECT_EQ(headline, "QxBench Eta was removed from this computer. Some files are in use. They will be removed "
                        "when the computer restarts.");
    const std::string list = ui::FindChildById(summary->hwnd, IDC_LIST)->text;
    // Each deferred item gets its own line, indented two spaces under one heading: the file first,
    // then the folder that goes after it.
    EXPECT_NE(list.find("Removed when the computer restarts:\r\n  " + busy +
                        " - in use; removed when the computer restarts"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("  " + install.App() + " - removed when the computer restarts, after the files in it"),
              std::string::npos)
        << list;
    Screen("summary", summary->hwnd);
    ui::ClickButton(ui::FindChildById(summary->hwnd, IDOK)->hwnd);
    // Exit 1, the partial result, because of the file in use; the restart list matches what the
    // summary listed.
    EXPECT_EQ(Exit(), 1);
    const auto pending = qxbench::PendingDeletes();
    EXPECT_EQ(pending, (std::vector<std::string>{"\\??\\" + busy, "\\??\\" + install.App()})) << Join(pending);
    EXPECT_FALSE(qxbench::Exists(install.App() + "\\app.exe"));
}

TEST_F(QxexecWindows, SayingNoRemovesNothing) {
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D02}", "QxBench Theta");
    install.WriteLog();
    // The snapshot is taken after installing, so answering No must leave even the log and the
    // registration untouched.
    const qxbench::Snapshot installed = qxbench::TakeSnapshot();
    Start("/R " + install.Code());
    Answer(Box(), "&No", IDNO);
    // 5 is the result when the user declines.
    EXPECT_EQ(Exit(), 5);
    const auto changed = qxbench::Differences(installed, qxbench::TakeSnapshot());
    EXPECT_TRUE(changed.empty()) << Join(changed);
}

TEST_F(QxexecWindows, ADamagedLogIsExplainedAndNothingIsRemoved) {
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D03}", "QxBench Iota");
    install.WriteLog();
    install.WriteRawLog(qxbench::ReadText(install.LogPath()) + "C:\\Program Files\r\n");
    Start("/R " + install.Code());
    const auto box = Box();
    EXPECT_EQ(box.caption, "QxBench Iota Maintenance");
    EXPECT_NE(box.text.find("Nothing was removed: the record of what the installation of QxBench Iota changed is "
                            "damaged (line 12: a line has no \"=\")."),
              std::string::npos)
        << box.text;
    EXPECT_NE(box.text.find(install.LogPath()), std::string::npos) << box.text;
    Screen("damaged", box.hwnd);
    Answer(box, "OK", IDOK);
    EXPECT_EQ(Exit(), 3);
    EXPECT_TRUE(qxbench::Exists(install.App() + "\\app.exe"));
}

// The digest of the setup program the installation ran, as setup records it.
void RecordSetup(Install& install, const std::string& program) {
    // The SHA-256 of the program's bytes, as hex, under SetupSha256 in the uninstall entry. The
    // tests below show Modify enabled when the setup in InstallSource has this digest and disabled
    // when it does not.
    qxbench::SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code(),
                       "SetupSha256", qx::Sha256Hex(qx::Sha256Of(qxbench::ReadText(program))));
}

TEST_F(QxexecWindows, ModifyRunsTheSetupOfThePackageFolder) {
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D04}", "QxBench Kappa");
    install.WriteLog();
    const std::string package = qxbench::BuildFile("qxexec_package_kappa");
    qxbench::RemoveTree(package);
    qxbench::MakeFolders(package);
    // Any program stands in for the package's setup: it notes that it ran.
    ASSERT_TRUE(CopyFileA(qxbench::BuildFile("tests/touch_marker.exe").c_str(), (package + "\\setup.exe").c_str(), FALSE));
    // InstallSource points Modify at the package folder. The digest comes from this very file, so
    // the check passes.
    qxbench::SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code(),
                       "InstallSource", package);
    RecordSetup(install, package + "\\setup.exe");
    Start("/M " + install.Code());
    auto dialog = Dialog(IDC_MODIFY);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->text, "QxBench Kappa Maintenance");
    auto modify = ui::FindChildById(dialog->hwnd, IDC_MODIFY);
    EXPECT_TRUE(modify->enabled);
    EXPECT_EQ(modify->text, "&Modify");
    EXPECT_EQ(ui::FindChildById(dialog->hwnd, IDC_MODIFY_TEXT)->text,
              "Run the setup of QxBench Kappa again to change what is installed.");
    EXPECT_EQ(ui::FindChildById(dialog->hwnd, IDC_CHOOSE)->text, "What do you want to do with QxBench Kappa?");
    Screen("maintain", dialog->hwnd);
    ui::ClickButton(modify->hwnd);
    // Exit 0 comes before the marker because the setup runs as its own process, so the test waits
    // for setup.exe.ran separately. Nothing is removed.
    EXPECT_EQ(Exit(), 0);
    ASSERT_TRUE(ui::WaitUntil([&] { return qxbench::Exists(package + "\\setup.exe.ran"); }, kWait));
    EXPECT_TRUE(qxbench::Exists(install.App() + "\\app.exe"));
    qxbench::RemoveTree(package);
}

// Someone who can write to the folder the installation ran from (a downloads
// folder, a share) puts another program there as setup.exe: Modify must not
// start it with the rights of the administrator who chooses it.
TEST_F(QxexecWindows, ModifyDoesNotOfferASetupOtherThanTheOneTheInstallationRan) {
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D07}", "QxBench Nu");
    install.WriteLog();
    const std::string package = qxbench::BuildFile("qxexec_package_nu");
    qxbench::RemoveTree(package);
    qxbench::MakeFolders(package);
    const std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code();
    // The installation ran from another program than the one there now.
    ASSERT_TRUE(CopyFileA(qxbench::BuildFile("tests/qxexec_test_uninstaller.exe").c_str(), (package + "\\setup.exe").c_str(), FALSE));
    // The digest is recorded from the uninstaller copy; the file is then replaced by touch_marker,
    // so the digest no longer matches.
    RecordSetup(install, package + "\\setup.exe");
    ASSERT_TRUE(CopyFileA(qxbench::BuildFile("tests/touch_marker.exe").c_str(), (package + "\\setup.exe").c_str(), FALSE));
    struct Case {
        const char* name;
        std::string source;
    } cases[] = {{"planted", package}, {"relative", "qxexec_package_nu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qxbench::SetString(HKEY_LOCAL_MACHINE, key, "InstallSource", c.source);
        Start("/M " + install.Code());
        auto dialog = Dialog(IDC_MODIFY);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(ui::FindChildById(dialog->hwnd, IDC_MODIFY)->enabled);
        EXPECT_EQ(ui::FindChildById(dialog->hwnd, IDC_MODIFY_TEXT)->text,
                  "The setup in " + c.source + " is not the one QxBench Nu was installed with, so it is not started.");
        if (std::string(c.name) == "planted") Screen("maintain_unproven", dialog->hwnd);
        ui::ClickButton(ui::FindChildById(dialog->hwnd, IDCANCEL)->hwnd);
        // Cancel gives 5, and touch_marker never ran.
        EXPECT_EQ(Exit(), 5);
        EXPECT_FALSE(qxbench::Exists(package + "\\setup.exe.ran"));
    }
    qxbench::RemoveTree(package);
}

// The program is checked again when Modify is chosen, and held while it
// starts: one swapped after the window opened does not run either.
TEST_F(QxexecWindows, ModifyChecksTheSetupAgainWhenChosen) {
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D08}", "QxBench Xi");
    install.WriteLog();
    const std::string package = qxbench::BuildFile("qxexec_package_xi");
    qxbench::RemoveTree(package);
    qxbench::MakeFolders(package);
    const std::string setup = package + "\\setup.exe";
    ASSERT_TRUE(CopyFileA(qxbench::BuildFile("tests/qxexec_test_uninstaller.exe").c_str(), setup.c_str(), FALSE));
    qxbench::SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code(),
                       "InstallSource", package);
    RecordSetup(install, setup);
    Start("/M " + install.Code());
    auto dialog = Dialog(IDC_MODIFY);
    ASSERT_TRUE(dialog);
    auto modify = ui::FindChildById(dialog->hwnd, IDC_MODIFY);
    ASSERT_TRUE(modify->enabled);
    // The swap happens after the dialog opened with Modify enabled. The click checks the setup
    // again, refuses it with a message box and exits with 7.
    ASSERT_TRUE(CopyFileA(qxbench::BuildFile("tests/touch_marker.exe").c_str(), setup.c_str(), FALSE));
    ui::ClickButton(modify->hwnd);
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(dialog->hwnd) || !IsWindowVisible(dialog->hwnd); }, kWait));
    const auto box = Box();
    EXPECT_EQ(box.text, "The setup in " + package + " is not the one QxBench Xi was installed with, so it is not started.");
    Answer(box, "OK", IDOK);
    EXPECT_EQ(Exit(), 7);
    EXPECT_FALSE(qxbench::Exists(setup + ".ran"));
    qxbench::RemoveTree(package);
}

TEST_F(QxexecWindows, WithoutThePackageFolderOnlyRemoveIsOffered) {
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D05}", "QxBench Lambda");
    install.WriteLog();
    // This path is never created.
    const std::string gone = qxbench::BuildFile("qxexec_package_gone");
    qxbench::SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code(),
                       "InstallSource", gone);
    Start("/M " + install.Code());
    auto dialog = Dialog(IDC_MODIFY);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(ui::FindChildById(dialog->hwnd, IDC_MODIFY)->enabled);
    EXPECT_EQ(ui::FindChildById(dialog->hwnd, IDC_MODIFY_TEXT)->text,
              "The setup cannot run again: the folder it was installed from (" + gone + ") is not there any more.");
    Screen("maintain_no_package", dialog->hwnd);
    // Remove still asks for confirmation before removing anything.
    ui::ClickButton(ui::FindChildById(dialog->hwnd, IDC_REMOVE)->hwnd);
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(dialog->hwnd) || !IsWindowVisible(dialog->hwnd); }, kWait));
    Answer(Box(), "&Yes", IDYES);
    auto summary = Dialog(IDC_LIST);
    ASSERT_TRUE(summary);
    EXPECT_EQ(ui::FindChildById(summary->hwnd, IDC_HEADLINE)->text, "QxBench Lambda was removed from this computer.");
    // With nothing deferred, the list is hidden and the headline is the plain one.
    EXPECT_FALSE(ui::FindChildById(summary->hwnd, IDC_LIST)->visible);
    Screen("summary_done", summary->hwnd);
    ui::ClickButton(ui::FindChildById(summary->hwnd, IDOK)->hwnd);
    EXPECT_EQ(Exit(), 0);
    const auto left = Changes();
    EXPECT_TRUE(left.empty()) << Join(left);
}

TEST_F(QxexecWindows, TextsComeFromTheCopiedLanguageFile) {
    // Only the sections and keys given here replace the built-in texts, and [ProductName] is
    // filled in within each. The bytes are compared as they are, in the narrow caption and text.
    const std::string polish =
        "[InstallWelcome]\r\n0=Anuluj\r\n"
        "[Maintenance]\r\nCaption=[ProductName] - konserwacja\r\n"
        "ConfirmRemove=Czy usun\xB9\xE6 [ProductName] z tego komputera?\r\n";
    Install& install = Small("{7C3E1A90-2B4D-4F6E-8A1C-3E5F7A9B1D06}", "QxBench Mu", polish);
    install.WriteLog();
    Start("/R " + install.Code());
    const auto box = Box();
    EXPECT_EQ(box.caption, "QxBench Mu - konserwacja");
    EXPECT_EQ(box.text, "Czy usun\xB9\xE6 QxBench Mu z tego komputera?");
    Screen("confirm_language", box.hwnd);
    Answer(box, "&No", IDNO);
    EXPECT_EQ(Exit(), 5);
}

std::wstring WideText(HWND window) {
    // The zero-filled buffer makes a failed call return an empty string; a text longer than 1023
    // characters is cut.
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

// The message's own text: the box's longest static.
std::wstring WideMessage(HWND box) {
    std::wstring longest;
    // The message box's text is in a Static child. The longest one is taken, so shorter statics
    // are passed by; on equal lengths the first one stays.
    for (const auto& child : ui::Children(box))
        if (child.className == "Static" && WideText(child.hwnd).size() > longest.size()) longest = WideText(child.hwnd);
    return longest;
}

// An installation that recorded its language (the entry's SetupLanguage, as
// setup writes it) is maintained in that language's code page, Windows-1250
// here on a system of another: every window reads back the Unicode letters,
// and a text the file lacks is the English one.
TEST_F(QxexecWindows, TextsShowInTheCodePageOfTheRecordedLanguage) {
    // On a system whose code page is already Windows-1250, the narrow path would give the right
    // letters anyway, and the test would prove nothing.
    ASSERT_NE(GetACP(), 1250u) << "run on a system whose code page is not Windows-1250";
    const std::string polish =
        "[Maintenance]\r\nCaption=[ProductName] - konserwacja\r\n"
        "ConfirmRemove=Czy usun\xB9\xE6 [ProductName] z tego komputera?\r\n"
        "Done=Program [ProductName] zosta\xB3 usuni\xEAty.\r\n";
    Install& install = Small("{2A6C9E14-7B3D-4C8F-9E21-5D7A3B1C8E42}", "QxBench Nu", polish);
    HKEY entry = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            ("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code()).c_str(), 0,
                            KEY_SET_VALUE, &entry),
              ERROR_SUCCESS);
    // 7 bytes: the six letters of "Polish" and the terminating zero that a REG_SZ size includes.
    RegSetValueExA(entry, "SetupLanguage", 0, REG_SZ, reinterpret_cast<const BYTE*>("Polish"), 7);
    RegCloseKey(entry);
    install.WriteLog();
    Start("/R " + install.Code());
    const auto box = Box();
    EXPECT_EQ(WideText(box.hwnd), L"QxBench Nu - konserwacja");
    // The narrow bytes of the language file come back as these Unicode letters through the
    // recorded language's code page.
    EXPECT_EQ(WideMessage(box.hwnd), L"Czy usun\u0105\u0107 QxBench Nu z tego komputera?");
    Screen("confirm_polish", box.hwnd);
    Answer(box, "&Yes", IDYES);
    auto summary = Dialog(IDC_HEADLINE);
    ASSERT_TRUE(summary);
    EXPECT_EQ(WideText(summary->hwnd), L"QxBench Nu - konserwacja");
    // The Done text from the file, read through the same code page.
    EXPECT_EQ(WideText(GetDlgItem(summary->hwnd, IDC_HEADLINE)), L"Program QxBench Nu zosta\u0142 usuni\u0119ty.");
    // The file has no OkButton: English.
    EXPECT_EQ(WideText(GetDlgItem(summary->hwnd, IDOK)), L"OK");
    Screen("summary_polish", summary->hwnd);
    ui::ClickButton(ui::FindChildById(summary->hwnd, IDOK)->hwnd);
    EXPECT_EQ(Exit(), 0);
}

// What is wrong with a damaged log is told in the installation's language
// too, in its code page on a system of another; where the file has no words
// for the problem, they are the English ones inside the Polish message.
TEST_F(QxexecWindows, ADamagedLogIsExplainedInTheRecordedLanguage) {
    ASSERT_NE(GetACP(), 1250u) << "run on a system whose code page is not Windows-1250";
    // <Line> and <Problem> are filled in by qxexec with the line number and the problem's text.
    const std::string damaged =
        "LogDamaged=Zapis zmian programu [ProductName] jest uszkodzony (wiersz <Line>: <Problem>).\r\n";
    // The first case gives the problem in Polish too; the second lacks ProblemNoEquals, so the
    // English problem sits inside the Polish message.
    struct Case {
        const char* code;
        const char* name;
        std::string problemLine;
        std::wstring expected;
    } const cases[] = {
        {"{2A6C9E14-7B3D-4C8F-9E21-5D7A3B1C8E43}", "QxBench Pi", "ProblemNoEquals=w wierszu brak znaku \x84=\x94\r\n",
         L"Zapis zmian programu QxBench Pi jest uszkodzony (wiersz 12: w wierszu brak znaku \u201E=\u201D)."},
        {"{2A6C9E14-7B3D-4C8F-9E21-5D7A3B1C8E44}", "QxBench Rho", "",
         L"Zapis zmian programu QxBench Rho jest uszkodzony (wiersz 12: a line has no \"=\")."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Install& install = Small(c.code, c.name, "[Maintenance]\r\n" + damaged + c.problemLine);
        HKEY entry = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                ("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + install.Code()).c_str(),
                                0, KEY_SET_VALUE, &entry),
                  ERROR_SUCCESS);
        RegSetValueExA(entry, "SetupLanguage", 0, REG_SZ, reinterpret_cast<const BYTE*>("Polish"), 7);
        RegCloseKey(entry);
        install.WriteLog();
        install.WriteRawLog(qxbench::ReadText(install.LogPath()) + "C:\\Program Files\r\n");
        Start("/R " + install.Code());
        const auto box = Box();
        // Only the start is compared, because the message goes on past the expected text.
        EXPECT_EQ(WideMessage(box.hwnd).substr(0, c.expected.size()), c.expected);
        Screen(c.problemLine.empty() ? "damaged_polish_english" : "damaged_polish", box.hwnd);
        Answer(box, "OK", IDOK);
        EXPECT_EQ(Exit(), 3);
        // Nothing is removed, so app.exe stays.
        EXPECT_TRUE(qxbench::Exists(install.App() + "\\app.exe"));
    }
}

}  // namespace
