// Browse on the destination page of setup.exe: the folder picker opens over
// the page, a typed folder that does not exist is made, and the chosen
// folder is the installation folder from then on (the page, the Ready
// summary, the path variable the later pages and the run use).
#include "support/layout_text.h"
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/wizard_driver.h"

#include <gtest/gtest.h>
#include <shellapi.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

constexpr char kDefaultFolder[] = "C:\\Program Files\\Morvaine\\Trombela\\";
// The product code of MinimalSetupInf.
constexpr char kProductCode[] = "{6F1C2A7E-3B4D-4E8A-9C21-7A5E0B9D4C13}";

std::string BrowsePackage(const std::string& name) {
    std::string inf = MinimalSetupInf();
    inf.replace(inf.find("TOTAL1=0"), 8,
                "TOTAL1=4\r\nW0=destination.lcd\r\nW1=ready.lcd\r\nW2=progress.lcd\r\nW3=complete.lcd");
    PlainPackage plain{inf, MinimalDataInf(), {}};
    std::vector<ControlLine> destination = WizardButtons();
    destination.push_back({"IDC_INSTALLDIR", "TEXT", 20, 40, 360, 18, ""});
    destination.push_back({"IDC_BROWSE", "BUTTON", 300, 70, 75, 23, "Browse..."});
    std::vector<ControlLine> ready = WizardButtons();
    ready.push_back({"IDC_SETTINGS", "TEXTBOX", 20, 40, 360, 90, ""});
    ready.push_back({"IDC_FOLDERTOKEN", "TEXT", 20, 140, 360, 18, "<InstallDir>"});
    std::vector<ControlLine> complete = {{"IDC_FINISH", "BUTTON", 210, 170, 75, 23, "Finish"},
                                         {"IDC_FOLDERTOKEN", "TEXT", 20, 140, 360, 18, "<InstallDir>"}};
    plain.files["theme\\destination.lcd"] = LayoutText("destination", destination);
    plain.files["theme\\ready.lcd"] = LayoutText("ready", ready);
    plain.files["theme\\progress.lcd"] = LayoutText("progress", WizardButtons());
    plain.files["theme\\complete.lcd"] = LayoutText("complete", complete);
    return BuildTestPackage(name, plain);
}

// The text of the control of INFO key k on a page of the given number of
// controls: they are created from the last key down, from identifier 3000 on.
std::string ChildText(HWND page, int total, int key) {
    auto c = ui::FindChildById(page, 3000 + total - 1 - key);
    return c ? c->text : "<missing>";
}

// The destination page and the Ready page have six controls: the page label,
// the three wizard buttons, then the folder (key 4) and one more (key 5).
std::string Key4(HWND page) { return ChildText(page, 6, 4); }
std::string Key5(HWND page) { return ChildText(page, 6, 5); }

// The picker of the process: the browser window that carries the typed-path box.
HWND WaitForPicker(DWORD processId) {
    auto w = ui::WaitForWindow(
        processId,
        [](const ui::WindowInfo& i) {
            return i.className == "#32770" && i.text == "Morvaine Quendrix" && GetDlgItem(i.hwnd, 14148);
        },
        milliseconds(15000));
    return w ? w->hwnd : nullptr;
}

void RemoveTree(const std::string& path) {
    SHFILEOPSTRUCTA op{};
    std::string from = path + '\0';
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

TEST(Browse, TheChosenFolderBecomesTheInstallationFolderEverywhere) {
    RemoveTree("C:\\Qx Browse");
    SetupRun run(BrowsePackage("browse"));
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "destination");
    ASSERT_TRUE(page);
    EXPECT_EQ(Key4(page->hwnd), kDefaultFolder);
    ASSERT_TRUE(Press(*page, "Browse..."));
    HWND picker = WaitForPicker(pid);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(IsWindowEnabled(page->hwnd)) << "the page waits for the picker";
    SetWindowTextA(GetDlgItem(picker, 14148), "C:\\Qx Browse\\Trombela");
    ui::ClickButton(GetDlgItem(picker, IDOK));
    auto question = ui::WaitForWindow(
        pid,
        [picker](const ui::WindowInfo& i) {
            return i.className == "#32770" && i.text == "Morvaine Quendrix" && i.hwnd != picker;
        },
        milliseconds(10000));
    ASSERT_TRUE(question);
    std::string questionText;
    for (const auto& c : ui::Children(question->hwnd))
        if (c.className == "Static" && c.text.size() > questionText.size()) questionText = c.text;
    EXPECT_EQ(questionText,
              "The folder:\n\nC:\\Qx Browse\\Trombela\n\ndoes not exist. Do you want the folder to be created?");
    ui::ClickButton(ui::FindChildById(question->hwnd, IDYES)->hwnd);
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(picker); }, milliseconds(10000)));

    const std::string chosen = "C:\\Qx Browse\\Trombela\\";
    ASSERT_TRUE(ui::WaitUntil([&] { return Key4(page->hwnd) == chosen; }, milliseconds(5000)))
        << Key4(page->hwnd);
    EXPECT_TRUE(IsWindowEnabled(page->hwnd));
    EXPECT_TRUE(GetFileAttributesA("C:\\Qx Browse\\Trombela") & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(GetFileAttributesA("C:\\Qx Browse\\Trombela"), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(Press(*page, "Next >"));
    auto ready = WaitForPage(pid, "ready", page->hwnd);
    ASSERT_TRUE(ready);
    const std::string summary = Key4(ready->hwnd);
    EXPECT_NE(summary.find("Destination Folder:\r\n\r\n" + chosen + "\r\n\r\n"), std::string::npos) << summary;
    EXPECT_EQ(Key5(ready->hwnd), chosen) << "the path variable follows the choice";
    ui::SaveWindowImage(ready->hwnd, ArtifactFolder("browse") + "ready.bmp");

    ASSERT_TRUE(Press(*ready, "Next >"));
    // The run takes the folder in force; the page after it shows what it used.
    auto complete = WaitForPage(pid, "complete", ready->hwnd, milliseconds(20000));
    ASSERT_TRUE(complete);
    EXPECT_EQ(ChildText(complete->hwnd, 3, 2), chosen);
    // The folders the picker made are the product's: the run logs the one
    // above the installation folder too, so the removal takes it.
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string log = std::string(windows) + "\\Installer\\" + kProductCode + "\\uninstall.log";
    const std::string lines = ReadFileBytes(log);
    EXPECT_NE(lines.find("\r\nDIR=C:\\Qx Browse\\\r\n"), std::string::npos) << lines;
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    RemoveTree("C:\\Qx Browse");
    RemoveTree(std::string(windows) + "\\Installer\\" + kProductCode);
}

TEST(Browse, CancellingThePickerChangesNothing) {
    SetupRun run(BrowsePackage("browse_cancel"));
    const DWORD pid = run.Process().Id();
    auto page = WaitForPage(pid, "destination");
    ASSERT_TRUE(page);
    ASSERT_TRUE(Press(*page, "Browse..."));
    HWND picker = WaitForPicker(pid);
    ASSERT_NE(picker, nullptr);
    SetWindowTextA(GetDlgItem(picker, 14148), "C:\\");
    ui::ClickButton(GetDlgItem(picker, IDCANCEL));
    ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(picker); }, milliseconds(10000)));
    EXPECT_EQ(Key4(page->hwnd), kDefaultFolder);
    ASSERT_TRUE(Press(*page, "Next >"));
    auto ready = WaitForPage(pid, "ready", page->hwnd);
    ASSERT_TRUE(ready);
    EXPECT_NE(Key4(ready->hwnd).find(std::string("Destination Folder:\r\n\r\n") + kDefaultFolder),
              std::string::npos);
    EXPECT_EQ(Key5(ready->hwnd), kDefaultFolder);
    run.Process().Kill();
}

}  // namespace
}  // namespace qx::e2e
