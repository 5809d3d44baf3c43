// The demo package in Polish on a system whose code page is Windows-1252:
// the language chosen on the language page, the wizard walked through its
// Polish buttons, and every text read back from the windows as the Unicode
// of the Windows-1250 language file (the background's title, the folder
// picker's caption, the Ready summary's words, the Finish button). The installation records its
// language, and the maintenance program that removes it speaks Polish too.
#include "support/demo_package.h"
#include "support/engine_package.h"
#include "support/maintenance_run.h"
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/system_readback.h"

#include "qxexec/resources/qxexec_resource.h"

#include <gtest/gtest.h>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

const std::wstring kTitle = L"Instalator programu Trombela";

// Asked of the window itself: another process's edit box keeps its text
// where GetWindowText does not look.
std::wstring WideText(HWND window) {
    wchar_t text[2048] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
    return text;
}

std::optional<ui::WindowInfo> ChildW(HWND parent, const std::wstring& text) {
    return ui::FindChild(parent, [&](const ui::WindowInfo& w) { return w.visible && WideText(w.hwnd) == text; });
}

std::optional<ui::WindowInfo> PolishPage(DWORD pid, HWND notThis) {
    for (const auto& w : ui::TopLevelWindows(pid))
        if (w.className == "#32770" && w.hwnd != notThis && WideText(w.hwnd) == kTitle) return w;
    return std::nullopt;
}

bool Click(HWND page, const std::wstring& text) {
    auto b = ChildW(page, text);
    if (!b || !b->enabled) return false;
    ui::ClickButton(b->hwnd);
    return true;
}

TEST(DemoPackage, APolishRunShowsPolishTextsOnAnyCodePageAndItsRemovalSpeaksPolish) {
    ASSERT_NE(GetACP(), 1250u) << "run on a system whose code page is not Windows-1250";
    // What the run installs goes again, also when the test fails half way.
    struct RemoveDemoAtEnd {
        ~RemoveDemoAtEnd() { RemoveDemoTraces(); }
    } cleanup;
    RemoveDemoTraces();
    const DemoBuild demo = BuildDemoPackage("polish", "Ask User");
    ASSERT_TRUE(demo.error.empty()) << demo.error;
    const std::string shots = ArtifactFolder("demo_polish");
    RemoveFolderTree(shots);
    CreateDirectoryA(shots.c_str(), nullptr);

    SetupRun run(demo.package);
    ASSERT_TRUE(run.Started());
    const DWORD pid = run.Process().Id();
    // The language page: Polish chosen from its list.
    auto ask = ui::WaitForWindow(
        pid, [](const ui::WindowInfo& w) { return w.className == "#32770" && ui::FindChild(w.hwnd, [](const ui::WindowInfo& c) {
                                                       return c.className == "ComboBox";
                                                   }); },
        milliseconds(30000));
    ASSERT_TRUE(ask) << "the language page";
    auto list = ui::FindChild(ask->hwnd, [](const ui::WindowInfo& c) { return c.className == "ComboBox"; });
    ASSERT_NE(SendMessageA(list->hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Polish")),
              CB_ERR);
    auto ok = ui::FindChildByText(ask->hwnd, "OK");
    ASSERT_TRUE(ok);
    ui::ClickButton(ok->hwnd);

    HWND last = nullptr;
    std::optional<ui::WindowInfo> page;
    std::wstring summary;
    bool pickerSeen = false, finished = false;
    for (int step = 0; step < 14 && !finished; ++step) {
        ASSERT_TRUE(ui::WaitUntil([&] { return (page = PolishPage(pid, last)).has_value(); }, milliseconds(60000)))
            << "no Polish page after step " << step;
        last = page->hwnd;
        ui::WaitUntil([] { return false; }, milliseconds(400));  // let it paint
        if (step == 0) {
            // The background behind the pages takes the language's title too.
            std::wstring background;
            for (const auto& w : ui::TopLevelWindows(pid))
                if (w.className == "QuendrixSetupFrame") background = WideText(w.hwnd);
            EXPECT_EQ(background, kTitle);
        }
        if (IsWindowVisible(page->hwnd))
            ui::SaveWindowImage(page->hwnd, shots + "page" + std::to_string(step) + ".bmp");
        Click(page->hwnd, L"&Akceptuj\u0119 warunki umowy licencyjnej");
        Click(page->hwnd, L"&Typowa");
        if (!pickerSeen && ChildW(page->hwnd, L"&Zmie\u0144...") && ChildW(page->hwnd, L"Folder docelowy")) {
            // The picker in Polish; cancelled, the folder stays.
            Click(page->hwnd, L"&Zmie\u0144...");
            HWND owner = page->hwnd;
            auto picker = ui::WaitForWindow(
                pid, [owner](const ui::WindowInfo& w) { return w.className == "#32770" && w.hwnd != owner && GetDlgItem(w.hwnd, 14148); },
                milliseconds(15000));
            ASSERT_TRUE(picker) << "the folder picker";
            EXPECT_EQ(WideText(picker->hwnd), L"Wybierz folder");
            EXPECT_EQ(WideText(GetDlgItem(picker->hwnd, 14146)), L"Wybierz folder docelowy...");
            ui::SaveWindowImage(picker->hwnd, shots + "picker.bmp");
            // A folder it refuses, and the refusal in Polish around the folder as typed.
            SetWindowTextA(GetDlgItem(picker->hwnd, 14148), "nie\\tak");
            ui::ClickButton(GetDlgItem(picker->hwnd, IDOK));
            HWND browser = picker->hwnd;
            // The message carries the picker's caption.
            auto refusal = ui::WaitForWindow(
                pid,
                [browser](const ui::WindowInfo& w) {
                    return w.className == "#32770" && w.hwnd != browser && WideText(w.hwnd) == L"Wybierz folder";
                },
                milliseconds(10000));
            ASSERT_TRUE(refusal) << "the refusal of an invalid folder";
            std::wstring message;
            for (const auto& child : ui::Children(refusal->hwnd))
                if (child.className == "Static" && WideText(child.hwnd).size() > message.size()) message = WideText(child.hwnd);
            EXPECT_EQ(message, L"Folder:\n\nnie\\tak\n\njest nieprawid\u0142owy. Wpisz go ponownie.");
            ui::ClickButton(GetDlgItem(refusal->hwnd, IDOK));
            ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(refusal->hwnd); }, milliseconds(10000)));
            ui::ClickButton(GetDlgItem(picker->hwnd, IDCANCEL));
            ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindow(picker->hwnd); }, milliseconds(10000)));
            pickerSeen = true;
        }
        if (auto box = ui::FindChild(page->hwnd, [](const ui::WindowInfo& w) {
                return WideText(w.hwnd).find(L"Typ instalacji:") != std::wstring::npos;
            }))
            summary = WideText(box->hwnd);
        if (auto launch = ChildW(page->hwnd, L"Uruchom program"))
            if (SendMessageA(launch->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) ui::ClickButton(launch->hwnd);
        if (Click(page->hwnd, L"&Zako\u0144cz")) {
            finished = true;
        } else if (!Click(page->hwnd, L"&Instaluj") && !Click(page->hwnd, L"&Dalej >")) {
            // The progress page goes by itself.
            ASSERT_TRUE(ui::WaitUntil([&] { return !IsWindowVisible(page->hwnd); }, milliseconds(60000)))
                << "a page without a way forward stays, step " << step;
        }
    }
    ASSERT_TRUE(finished) << "Finish (Zakończ) on the last page";
    EXPECT_TRUE(pickerSeen);
    // The user's own name follows, as the customer page took it from the system.
    const std::wstring words =
        L"\r\nTyp instalacji:\r\n\r\nTypowa\r\n\r\nSk\u0142adniki:\r\n\r\nPliki programu\r\nPomoc\r\n"
        L"Przyk\u0142adowe koperty\r\n\r\nFolder docelowy:\r\n\r\nC:\\Program Files\\Morvaine\\Trombela\\\r\n\r\n"
        L"Dane u\u017Cytkownika:\r\n\r\n";
    EXPECT_EQ(summary.substr(0, words.size()), words);
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);

    // What the installation left for its maintenance: the file in force and
    // its language.
    const std::string installer = WindowsFolder() + "\\Installer\\" + kDemoCode + "\\";
    EXPECT_EQ(ReadFileBytes(installer + "language.lan"),
              ReadFileBytes(WinePath(QX_SOURCE_DIR) + "\\demo\\package\\languages\\Polish.lan"));
    const std::string entry = std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kDemoCode;
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, entry, "SetupLanguage").value_or(RegistryRead{}).Text(), "Polish");

    // The removal in Polish: the confirmation and the summary.
    ui::Process qxexec;
    ASSERT_TRUE(qxexec.Start(InstalledMaintenanceProgram(), WindowsFolder(), std::string("/R ") + kDemoCode));
    auto confirm = ui::WaitForMessageBox(qxexec.Id(), milliseconds(30000));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(WideText(confirm->hwnd), L"Konserwacja programu Trombela");
    ui::SaveWindowImage(confirm->hwnd, shots + "qxexec-confirm.bmp");
    ASSERT_TRUE(ui::AnswerMessageBox(*confirm, "&Yes", IDYES));
    auto done = ui::WaitForWindow(
        qxexec.Id(), [](const ui::WindowInfo& w) { return w.className == "#32770" && ui::FindChildById(w.hwnd, IDC_HEADLINE); },
        milliseconds(60000));
    ASSERT_TRUE(done) << "the summary";
    EXPECT_EQ(WideText(done->hwnd), L"Konserwacja programu Trombela");
    EXPECT_EQ(WideText(GetDlgItem(done->hwnd, IDC_HEADLINE)), L"Program Trombela zosta\u0142 usuni\u0119ty z tego komputera.");
    ui::SaveWindowImage(done->hwnd, shots + "qxexec-summary.bmp");
    ui::ClickButton(GetDlgItem(done->hwnd, IDOK));
    auto removed = qxexec.WaitForExit(milliseconds(30000));
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 0u);
}

}  // namespace
}  // namespace qx::e2e
