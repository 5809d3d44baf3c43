// The demo's Polish texts on a system whose code page is not Polish: every
// text of the language file reads back from the windows as the Unicode of
// its Windows-1250 letters (captions, labels, the window title, the Complete
// page's texts, the feature tree, the Ready summary, the progress texts and
// the cancel question), and the pages are pictured.
#include "setup/controller/globals.h"
#include "setup/controller/language_layouts.h"
#include "setup/dialogs/cancel_setup.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/dialogs/error_setup.h"
#include "setup/dialogs/setup_message.h"
#include "setup/pages/page_window.h"
#include "tools/ui_driver/ui_driver.h"

#include "support/page_capture.h"
#include "support/page_test_host.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using qx::pages::CImageWindow;
using pagetest::PageTestHost;
namespace ui = qx::ui;

// The demo package folder with a trailing backslash, for joining "theme\\", "languages\\..." and
// "setup.inf".
std::string DemoPackage() { return pagetest::SourcePath("demo/package") + "\\"; }

// Reads the text through the wide API, so letters come back as Unicode whatever the system code
// page is. Texts longer than 511 characters are cut off.
std::wstring WindowTextW(HWND h) {
    wchar_t buffer[512] = {};
    GetWindowTextW(h, buffer, 512);
    return buffer;
}

class PageLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The point of the test: the system's code page is not the file's.
        ASSERT_NE(GetACP(), 1250u) << "run on a system whose code page is not Windows-1250";
        theme = pagetest::ScratchFolder("page_languages");
        WIN32_FIND_DATAA found;
        const std::string shipped = DemoPackage() + "theme\\";
        HANDLE search = FindFirstFileA((shipped + "*").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        do {
            // Only files are copied, not folders. FALSE lets a copy replace one left in the
            // scratch folder by an earlier run.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                CopyFileA((shipped + found.cFileName).c_str(), (theme + found.cFileName).c_str(), FALSE);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        // g_LanguageFile is a global that the dialogs and LanguageText read. TearDown clears it so
        // that later tests do not inherit Polish.
        qx::g_LanguageFile = DemoPackage() + "languages\\Polish.lan";
        // Rewrites the copied layouts in the scratch theme with the language file's texts, which
        // leaves the shipped theme untouched.
        ASSERT_TRUE(qx::ApplyLanguageToLayouts(theme, qx::g_LanguageFile));
        // Read after g_LanguageFile is set, because LanguageCodePage is called with no argument.
        host.codePage = qx::LanguageCodePage();
        host.language = qx::IniText(pagetest::ReadTextFile(qx::g_LanguageFile));
        // Expands "<ProductName>", which is where "Trombela" in the expected titles and texts
        // comes from.
        host.tokens["<ProductName>"] = "Trombela";
        host.script = qx::IniText(pagetest::ReadTextFile(DemoPackage() + "setup.inf"));
        // The setup type, the chosen features and the user's names are what the Ready summary test
        // expects to see listed.
        host.setupType = 2;
        host.chosenFeatures = {"Program Files", "Sample Envelopes"};
        host.userName = "Ann";
        host.organisation = "Morvaine";
    }
    void TearDown() override { qx::g_LanguageFile.clear(); }

    std::unique_ptr<CImageWindow> Open(const std::string& layout, int index = 3, int count = 10) {
        // The page is shown without taking activation. UpdateWindow paints it at once, and the 150
        // ms pump handles what painting and setup post.
        auto page = CImageWindow::Create(host, nullptr, theme, layout, index, count, SW_SHOWNOACTIVATE);
        if (page) {
            UpdateWindow(page->Handle());
            pagetest::PumpMessages(150);
        }
        return page;
    }
    static std::wstring Text(CImageWindow& page, const char* name) {
        return WindowTextW(page.ControlHandle(page.FindControlByIdName(name)));
    }

    std::string theme;
    PageTestHost host;
};

TEST_F(PageLanguagesTest, PolishCaptionsReadBackAsTheirUnicodeLetters) {
    struct Case {
        const char* layout;
        const char* control;
        const wchar_t* text;
    } cases[] = {
        {"customer.lcd", "IDC_TITLE", L"Dane u\u017Cytkownika"},
        {"customer.lcd", "IDC_STATIC1", L"Nazwa u\u017Cytkownika:"},
        {"customer.lcd", "IDC_NEXT", L"&Dalej >"},
        {"license.lcd", "IDC_SUBTITLE", L"Przeczytaj uwa\u017Cnie poni\u017Csz\u0105 umow\u0119 licencyjn\u0105."},
        {"license.lcd", "IDC_ACCEPTLICENSE", L"&Akceptuj\u0119 warunki umowy licencyjnej"},
        {"destination.lcd", "IDC_BROWSE", L"&Zmie\u0144..."},
        {"setuptype.lcd", "IDC_STATIC2", L"Zostan\u0105 zainstalowane wszystkie sk\u0142adniki programu."},
        {"complete.lcd", "IDC_FINISH", L"&Zako\u0144cz"},
        {"complete.lcd", "IDC_TITLE", L"Ko\u0144czenie pracy kreatora instalacji programu Trombela"},
    };
    for (const Case& c : cases) {
        // complete.lcd is opened as the tenth page of ten, and the others as a middle page. A
        // fresh page is opened for every case.
        auto page = Open(c.layout, std::string(c.layout) == "complete.lcd" ? 9 : 3);
        ASSERT_TRUE(page) << c.layout;
        EXPECT_EQ(Text(*page, c.control), c.text) << c.layout << " " << c.control;
        EXPECT_EQ(WindowTextW(page->Handle()), L"Instalator programu Trombela") << c.layout;
    }
}

TEST_F(PageLanguagesTest, CompletePageTextsTakenFromTheFileAreShownInItsCodePage) {
    // Offering the first launch option is what puts IDC_LAUNCHREADME on the Complete page.
    host.launchOffered[0] = true;
    auto page = Open("complete.lcd", 9);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(*page, "IDC_LAUNCHREADME"), L"Poka\u017C plik z informacjami");
    // With runFinished set, a second Complete page must show the interrupted-run text from the
    // file.
    host.runFinished = true;
    auto cut = Open("complete.lcd", 9);
    ASSERT_TRUE(cut);
    EXPECT_EQ(Text(*cut, "IDC_INSTALLSTATUS"),
              L"Instalacja programu Trombela zosta\u0142a przerwana. Kliknij Zako\u0144cz, aby zamkn\u0105\u0107 kreatora.");
}

HWND g_found = nullptr;
BOOL CALLBACK FindQuestion(HWND hwnd, LPARAM) {
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (IsWindowVisible(hwnd) && std::string(cls) == "#32770") {
        g_found = hwnd;
        return FALSE;
    }
    return TRUE;
}
// Filled by ReadAndDecline from the question before it closes it, and checked after DoModal
// returns.
std::wstring g_question, g_yes, g_no;
void CALLBACK ReadAndDecline(HWND, UINT, UINT_PTR, DWORD) {
    if (g_found) return;
    EnumThreadWindows(GetCurrentThreadId(), FindQuestion, 0);
    if (!g_found) return;
    // Control 1000 holds the question, and IDOK and IDCANCEL hold the yes and no buttons.
    g_question = WindowTextW(GetDlgItem(g_found, 1000));
    g_yes = WindowTextW(GetDlgItem(g_found, IDOK));
    g_no = WindowTextW(GetDlgItem(g_found, IDCANCEL));
    PostMessageA(g_found, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(PageLanguagesTest, TheCancelQuestionIsPolishToo) {
    qx::SetDialogTextExpander([](const std::string& t) {
        std::string out = t;
        // Replaces every "<ProductName>", whose length is 13, with "Trombela". The loop searches
        // again from the start after each replacement.
        for (std::size_t p; (p = out.find("<ProductName>")) != std::string::npos;) out.replace(p, 13, "Trombela");
        return out;
    });
    g_found = nullptr;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, ReadAndDecline);
    qx::CCancelSetup question;
    question.m_Mode = qx::kCancelQuestion;
    // DoModal returns only when the timer posts IDCANCEL, which answers no. The expander is then
    // reset so other tests see none.
    EXPECT_EQ(question.DoModal(nullptr), IDCANCEL);
    KillTimer(nullptr, timer);
    qx::SetDialogTextExpander(nullptr);
    ASSERT_NE(g_found, nullptr);
    EXPECT_EQ(g_question, L"Czy na pewno chcesz przerwa\u0107 instalacj\u0119 programu Trombela?");
    EXPECT_EQ(g_yes, L"&Tak");
    EXPECT_EQ(g_no, L"&Nie");
}

// The box about a file the run cannot install, opened as the installation
// opens it (from its own thread): its caption, message and buttons as the
// user reads them.
struct FileErrorBox {
    std::wstring caption, message, retry, ignore, cancel;
};

// Runs the modal box on a separate thread, as the installation does. This thread waits up to 5 s
// for a "#32770" window of the process, reads its texts and closes it with IDCANCEL.
FileErrorBox ReadFileErrorBox(qx::FileErrorMessage which) {
    auto run = std::async(std::launch::async, [which] {
        qx::CErrorSetup box;
        // m_Mode is 255 for the will-abort message and 0 otherwise. The words come from the
        // SetupError section under the message's key.
        box.m_Mode = which == qx::FileErrorMessage::kWillAbort ? 255 : 0;
        box.m_FileWords = qx::FileErrorWords(which, qx::LanguageText("SetupError", qx::FileErrorKey(which)));
        box.m_File = "C:\\Program Files\\Trombela\\trombela.exe";
        box.DoModal(nullptr);
        return box.m_Result;
    });
    FileErrorBox read;
    auto dialog = ui::WaitForWindow(
        GetCurrentProcessId(), [](const ui::WindowInfo& w) { return w.className == "#32770"; },
        std::chrono::milliseconds(5000));
    EXPECT_TRUE(dialog) << "the box about the file";
    if (dialog) {
        read.caption = WindowTextW(dialog->hwnd);
        read.message = WindowTextW(GetDlgItem(dialog->hwnd, 1000));
        read.retry = WindowTextW(GetDlgItem(dialog->hwnd, 1001));
        read.ignore = WindowTextW(GetDlgItem(dialog->hwnd, 1002));
        read.cancel = WindowTextW(GetDlgItem(dialog->hwnd, IDCANCEL));
        PostMessageA(dialog->hwnd, WM_COMMAND, IDCANCEL, 0);
    }
    // Checks that the box's thread ended within 5 s of the IDCANCEL.
    EXPECT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return read;
}

// The Polish words around the path as typed by the system, on a system whose
// code page is not the file's.
TEST_F(PageLanguagesTest, TheFileErrorBoxIsPolish) {
    // The cannot-copy box has Retry, Ignore and Cancel buttons. The will-abort box is checked only
    // for its caption and message.
    const FileErrorBox copy = ReadFileErrorBox(qx::FileErrorMessage::kCannotCopy);
    EXPECT_EQ(copy.caption, L"B\u0142\u0105d instalacji");
    EXPECT_EQ(copy.message, L"Instalator nie mo\u017Ce skopiowa\u0107 pliku:\r\nC:\\Program Files\\Trombela\\"
                            L"trombela.exe\r\nCo chcesz zrobi\u0107?");
    EXPECT_EQ(copy.retry, L"P&on\u00F3w");
    EXPECT_EQ(copy.ignore, L"&Ignoruj");
    EXPECT_EQ(copy.cancel, L"Anuluj");
    const FileErrorBox abort = ReadFileErrorBox(qx::FileErrorMessage::kWillAbort);
    EXPECT_EQ(abort.caption, L"B\u0142\u0105d instalacji");
    EXPECT_EQ(abort.message, L"Instalacja zostanie przerwana, poniewa\u017C nie mo\u017Cna zainstalowa\u0107 "
                             L"pliku:\r\nC:\\Program Files\\Trombela\\trombela.exe");
}

// A file without the box's texts (the demo's English one has only its
// buttons) leaves setup's English words and caption.
TEST_F(PageLanguagesTest, TheFileErrorBoxIsEnglishWhereTheFileLacksItsTexts) {
    // The English file lacks the box's texts, so setup's own caption and message appear. TearDown
    // clears the file afterwards.
    qx::g_LanguageFile = DemoPackage() + "languages\\English.lan";
    const FileErrorBox copy = ReadFileErrorBox(qx::FileErrorMessage::kCannotCopy);
    EXPECT_EQ(copy.caption, L"Morvaine Quendrix");
    EXPECT_EQ(copy.message,
              L"Quendrix can't copy the file:\r\nC:\\Program Files\\Trombela\\trombela.exe\r\nWhat you would like to do ?");
    EXPECT_EQ(copy.retry, L"&Retry");
    EXPECT_EQ(copy.cancel, L"Cancel");
}

// The caption of setup's own messages as the box shows it; its text stays
// setup's own.
std::wstring SetupMessageCaption() {
    // The message box runs on a separate thread. This thread finds it by class, reads its caption
    // and closes it with IDOK.
    auto run = std::async(std::launch::async,
                          [] { return qx::SetupMessageBox(nullptr, "File not found: (C:\\x.ico)", MB_OK); });
    std::wstring caption;
    auto box = ui::WaitForWindow(
        GetCurrentProcessId(), [](const ui::WindowInfo& w) { return w.className == "#32770"; },
        std::chrono::milliseconds(5000));
    EXPECT_TRUE(box) << "setup's message";
    if (box) {
        caption = WindowTextW(box->hwnd);
        PostMessageA(box->hwnd, WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return caption;
}

TEST_F(PageLanguagesTest, SetupsOwnMessagesAreCaptionedInTheLanguage) {
    // The Polish file gives the caption. The English file and no file at all both give setup's
    // "Setup".
    EXPECT_EQ(SetupMessageCaption(), L"Instalator");
    // A file without the caption, and no file at all: setup's English one.
    qx::g_LanguageFile = DemoPackage() + "languages\\English.lan";
    EXPECT_EQ(SetupMessageCaption(), L"Setup");
    qx::g_LanguageFile.clear();
    EXPECT_EQ(SetupMessageCaption(), L"Setup");
}

// The Custom page's tree and the Ready summary in Polish: the language
// file's feature names and the summary's words; the folder and the user's
// names stay as typed.
TEST_F(PageLanguagesTest, FeatureTreeAndReadySummaryArePolish) {
    // The Custom page opens as the seventh page. Only the root items and their siblings are read,
    // not their children.
    auto custom = Open("customsetup.lcd", 6);
    ASSERT_TRUE(custom);
    HWND tree = custom->ControlHandle(custom->FindControlByIdName("IDC_FEATURES"));
    ASSERT_NE(tree, nullptr);
    std::vector<std::wstring> names;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[128] = {};
        TVITEMW tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = 128;
        // TVM_GETITEMW returns the item text in Unicode, whatever the system code page.
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        names.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Pliki programu", L"Pomoc", L"Przyk\u0142adowe koperty"}));
    EXPECT_EQ(Text(*custom, "IDC_STATIC2"), L"Zainstaluj w:");

    // The summary lists the setup type, the chosen features, the folder and the user's names from
    // the fixture, each under its Polish heading.
    auto ready = Open("ready.lcd", 7);
    ASSERT_TRUE(ready);
    EXPECT_EQ(Text(*ready, "IDC_SETTINGS"),
              L"\r\nTyp instalacji:\r\n\r\nNiestandardowa\r\n\r\nSk\u0142adniki:\r\n\r\nPliki programu\r\n"
              L"Przyk\u0142adowe koperty\r\n\r\nFolder docelowy:\r\n\r\nC:\\Program Files\\Trombela\\\r\n\r\n"
              L"Dane u\u017Cytkownika:\r\n\r\nNazwa:Ann\r\n\r\nFirma:Morvaine\r\n\r\n");
}

// Where the file lacks a word of the summary, that word is English.
TEST_F(PageLanguagesTest, ASummaryWordTheFileLacksIsEnglish) {
    std::string text = pagetest::ReadTextFile(qx::g_LanguageFile);
    const std::size_t company = text.find("27=Firma:");
    ASSERT_NE(company, std::string::npos);
    // Erases from the key through its newline in a copy of the file. Only host.language gets the
    // edited text; g_LanguageFile is left unchanged.
    text.erase(company, text.find('\n', company) + 1 - company);
    host.language = qx::IniText(text);
    auto ready = Open("ready.lcd", 7);
    ASSERT_TRUE(ready);
    const std::wstring summary = Text(*ready, "IDC_SETTINGS");
    // The missing word falls back to "Company:", while the headings that remain stay Polish.
    EXPECT_NE(summary.find(L"Company:Morvaine"), std::wstring::npos);
    EXPECT_NE(summary.find(L"Dane u\u017Cytkownika:"), std::wstring::npos);
}

// The progress page's status texts: the file's, else the English ones.
TEST_F(PageLanguagesTest, ProgressTextsArePolish) {
    std::wstring opening, copying, undoing;
    // Runs when the progress page starts its run. It reads IDC_INFO as the page opened it, then
    // after SetProgressLanguageText with keys "22" and "99", each with its English fallback.
    host.installation = [&] {
        CImageWindow* page = host.currentPage;
        HWND info = page->ControlHandle(page->FindControlByIdName("IDC_INFO"));
        opening = WindowTextW(info);
        page->SetProgressLanguageText("SetupProgress", "22", "Please Wait, Copying Files...", 0);
        copying = WindowTextW(info);
        page->SetProgressLanguageText("SetupProgress", "99", "Undoing the changes...", 0);
        undoing = WindowTextW(info);
        return 1;
    };
    auto page = Open("progress.lcd", 8);
    ASSERT_TRUE(page);
    // Waits up to 50 × 100 ms for the run to be called once.
    for (int i = 0; i < 50 && host.installations == 0; ++i) pagetest::PumpMessages(100);
    ASSERT_EQ(host.installations, 1);
    EXPECT_EQ(opening, L"Rozpoczynanie kopiowania plik\u00F3w...");
    EXPECT_EQ(copying, L"Prosz\u0119 czeka\u0107, trwa kopiowanie plik\u00F3w...");
    EXPECT_EQ(undoing, L"Undoing the changes...");  // a key the file does not have
}

TEST_F(PageLanguagesTest, EveryPolishPageIsPictured) {
    const char* pages[] = {"welcome.lcd", "license.lcd", "readme.lcd", "customer.lcd", "destination.lcd",
                           "setuptype.lcd", "customsetup.lcd", "ready.lcd", "progress.lcd", "complete.lcd"};
    // CreateDirectoryA makes one level at a time, so the parent is made first. A folder that
    // already exists is left as it is.
    CreateDirectoryA(pagetest::BuildPath("artifacts").c_str(), nullptr);
    CreateDirectoryA(pagetest::BuildPath("artifacts\\languages").c_str(), nullptr);
    for (const char* name : pages) {
        if (std::string(name) == "progress.lcd") continue;  // it starts a run
        auto page = Open(name, std::string(name) == "complete.lcd" ? 9 : 3);
        ASSERT_TRUE(page) << name;
        const pagetest::Capture shot = pagetest::CaptureClient(page->Handle());
        ASSERT_FALSE(shot.Empty()) << name;
        // Strips ".lcd" (4 characters), so welcome.lcd is saved as pl-welcome.png.
        const std::string file = std::string(name).substr(0, std::string(name).size() - 4);
        EXPECT_TRUE(pagetest::WritePng(shot, pagetest::BuildPath("artifacts\\languages\\pl-" + file + ".png")));
    }
}

}  // namespace
