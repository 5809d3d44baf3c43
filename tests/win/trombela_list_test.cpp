// "Drukuj z listy..." end to end: the real trombela.exe opens an address
// list through its file dialog, shows the rows, prints the checked ones to
// the CUPS-PDF queue in one job, and the pages are compared with single
// envelopes printed from the window with the same rows. Cancelling after the
// first envelope, a damaged list and a long list are driven the same way.
// Every test removes the PDFs it printed.
#include "support/trombela_driver.h"
#include "support/trombela_program.h"
#include "trombela/control_ids.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <psapi.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace trombela {
namespace {

using namespace trombela_test;

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Utf8(const std::wstring& w) {
    std::string out(std::size_t(WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), int(w.size()), out.data(), int(out.size()), nullptr, nullptr);
    return out;
}

int PdfPages(const std::string& pdf) {
    std::string info;
    RunUnix("pdfinfo '" + pdf + "'", &info);
    std::smatch m;
    return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::atoi(m[1].str().c_str()) : 0;
}

// Word boxes of one page, by word (a word printed twice on a page keeps its
// last box; the tests print distinct words).
std::map<std::string, PdfBox> PageWords(const std::string& pdf, int page) {
    std::map<std::string, PdfBox> words;
    std::string html;
    const std::string p = std::to_string(page);
    RunUnix("pdftotext -f " + p + " -l " + p + " -bbox '" + pdf + "' -", &html);
    const std::regex word("<word xMin=\"([0-9.\\-]+)\" yMin=\"([0-9.\\-]+)\" xMax=\"([0-9.\\-]+)\" "
                          "yMax=\"([0-9.\\-]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words[(*it)[5].str()] = PdfBox{std::atof((*it)[1].str().c_str()), std::atof((*it)[2].str().c_str()),
                                       std::atof((*it)[3].str().c_str()), std::atof((*it)[4].str().c_str())};
    return words;
}

// The stored files of the data folder, to see that nothing was written.
std::map<std::wstring, std::string> StoredFiles(const std::wstring& folder) {
    std::map<std::wstring, std::string> files;
    for (const wchar_t* sub : {L"\\ADMINI\\", L"\\FONT\\"}) {
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((folder + sub + L"*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files[sub + std::wstring(fd.cFileName)] = ReadBytes(folder + sub + fd.cFileName);
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    return files;
}

// Taken from kernel32 by name, so the test needs no import library of its own.
SIZE_T WorkingSet(HANDLE process) {
    using Query = BOOL(WINAPI*)(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "K32GetProcessMemoryInfo")));
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    return query && query(process, &pmc, sizeof pmc) ? pmc.WorkingSetSize : 0;
}

constexpr int kRecipientIds[] = {ids::kO1, ids::kO2, ids::kO3, ids::kO4, ids::kO5};

class TrombelaList : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string out;
        ASSERT_TRUE(StartPrintQueues(&out)) << out;
    }

    void SetUp() override { folder_ = MakePrintFolder(L"list"); }

    void TearDown() override {
        for (const std::string& pdf : pdfs_) RunUnix("rm -f '" + pdf + "'");
    }

    std::string Track(const std::string& pdf) {
        if (!pdf.empty()) pdfs_.push_back(pdf);
        return pdf;
    }

    void FillWindow() {
        const int sender[] = {ids::kN1, ids::kN2, ids::kN3, ids::kN4};
        for (int i = 0; i < 4; ++i) program_.Type(sender[i], L"Nad" + std::to_wstring(i + 1));
        for (int i = 0; i < 5; ++i) program_.Type(kRecipientIds[i], L"Okno" + std::to_wstring(i + 1));
    }

    std::vector<std::wstring> WindowRecipient() const {
        std::vector<std::wstring> texts;
        for (int id : kRecipientIds) texts.push_back(WindowText(program_.Control(id)));
        return texts;
    }

    // Clicks "Drukuj z listy...", names `list` in the file dialog and waits
    // for the list window (null when none came).
    HWND OpenList(const std::wstring& list, DWORD* opened_ms = nullptr) {
        DialogAnswerer::Action file;
        file.kind = DialogAnswerer::kFileDialog;
        file.file_name = list;
        DialogAnswerer answerer(program_.pid(), file, 30000);
        program_.Click(ids::kSpeedButton14);
        EXPECT_TRUE(answerer.Finish()) << "no file dialog";
        const DWORD start = GetTickCount();
        HWND window = nullptr;
        for (int i = 0; i < 30000 && !window; ++i) {
            window = FindTopWindow(program_.pid(), [](HWND h) {
                return ClassName(h) == ids::kListClass && IsWindowVisible(h);
            });
            if (!window) Sleep(1);
        }
        if (opened_ms) *opened_ms = GetTickCount() - start;
        return window;
    }

    // "Drukuj" in the list window, answered in the print dialog.
    bool PrintFromList(HWND list) {
        DialogAnswerer::Action ok;
        ok.kind = DialogAnswerer::kPrintDialog;
        ok.button = IDOK;
        DialogAnswerer answerer(program_.pid(), ok, 60000);
        PostClick(FindControl(list, ids::kListaPrint));
        return answerer.Finish();
    }

    std::wstring folder_;
    TrombelaProgram program_;
    std::vector<std::string> pdfs_;
};

// Three rows printed from the list give three pages, in list order, whose
// recipient words lie exactly where three single prints of the same rows put
// them; a row the print font cannot print is left out; the window and the
// stored files are as they were.
TEST_F(TrombelaList, ThreeRowsPrintLikeThreeSingleEnvelopes) {
    const std::string token = UniqueToken("L");
    struct Row {
        std::wstring form, line1, line2, line3;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= 3; ++r) {
        const std::wstring t = Wide(token) + L"r" + std::to_wstring(r);
        rows.push_back({L"Pan" + std::to_wstring(r), L"Nazwisko" + t, L"\x0141\x0105" L"kowa" + t,
                        L"Miasto" + t});
    }
    // UTF-8 with its mark, a header, a quoted field with the separator in it,
    // and a row in letters DejaVu Sans lacks between the second and third.
    std::wstring text = L"Forma;Imi\x0119 i nazwisko;Ulica;Miejscowo\x015B\x0107\r\n";
    for (int r = 0; r < 3; ++r) {
        if (r == 2) text += L"Pan;\x6F22\x5B57" + Wide(token) + L";x;y\r\n";
        text += rows[r].form + L";\"" + rows[r].line1 + L"\";" + rows[r].line2 + L";" + rows[r].line3 + L"\r\n";
    }
    const std::wstring list = folder_ + L"\\adresy.csv";
    ASSERT_TRUE(WriteBytes(list, "\xEF\xBB\xBF" + Utf8(text)));

    ASSERT_NE(program_.Start(folder_), nullptr);
    FillWindow();
    // The single envelopes first, typed into the window.
    std::vector<std::map<std::string, PdfBox>> singles;
    for (const Row& row : rows) {
        const std::wstring fields[] = {row.form, row.line1, row.line2, row.line3, L""};
        for (int i = 0; i < 5; ++i) program_.Type(kRecipientIds[i], fields[i]);
        PdfOutbox outbox;
        DialogAnswerer::Action ok;
        ok.kind = DialogAnswerer::kPrintDialog;
        DialogAnswerer answerer(program_.pid(), ok, 60000);
        program_.Click(ids::kSpeedButton4);
        ASSERT_TRUE(answerer.Finish());
        const std::string pdf = Track(outbox.WaitFor(Utf8(row.line1)));
        ASSERT_FALSE(pdf.empty()) << "no single envelope arrived";
        singles.push_back(PageWords(pdf, 1));
    }
    FillWindow();
    const std::vector<std::wstring> before = WindowRecipient();
    const auto stored = StoredFiles(folder_);

    HWND window = OpenList(list);
    ASSERT_NE(window, nullptr) << "no list window";
    EXPECT_EQ(WindowText(FindControl(window, ids::kListaCount)), L"Kopert do wydruku: 3 z 4");
    {
        const std::string artifacts = std::string(QX_BINARY_DIR) + "/artifacts";
        CreateDirectoryW(WindowsPath(artifacts).c_str(), nullptr);
        Sleep(300);
        EXPECT_TRUE(SaveWindowBitmap(window, WindowsPath(artifacts + "/trombela-list.bmp")));
    }
    PdfOutbox outbox;
    ASSERT_TRUE(PrintFromList(window));
    const std::string pdf = Track(outbox.WaitFor(Utf8(rows[0].line1)));
    ASSERT_FALSE(pdf.empty()) << "no list job arrived";
    ASSERT_EQ(PdfPages(pdf), 3) << pdf;
    for (int page = 1; page <= 3; ++page) {
        const auto words = PageWords(pdf, page);
        const auto& single = singles[std::size_t(page - 1)];
        // Every word of the single envelope (sender, recipient) is on the
        // list's page at the same place, and nothing else is.
        EXPECT_EQ(words.size(), single.size()) << "page " << page;
        for (const auto& [w, box] : single) {
            auto it = words.find(w);
            ASSERT_NE(it, words.end()) << w << " missing from page " << page;
            EXPECT_NEAR(it->second.x0, box.x0, 0.05) << w;
            EXPECT_NEAR(it->second.y0, box.y0, 0.05) << w;
            EXPECT_NEAR(it->second.x1, box.x1, 0.05) << w;
        }
    }
    // A list that printed every envelope closes; the window is as it was.
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(window)) << "the list stayed open after a full print";
    EXPECT_EQ(WindowRecipient(), before);
    EXPECT_TRUE(program_.Exit());
    // The exit stores the form of address, which is the window's own again.
    auto after = StoredFiles(folder_);
    EXPECT_EQ(after.size(), stored.size());
    for (const auto& [name, bytes] : stored) {
        if (name != L"\\ADMINI\\dane_kop_for.dat") {
            EXPECT_EQ(after[name], bytes) << Utf8(name);
        }
    }
}

// "Anuluj" while the first envelope is printed: the job ends after it with
// one page, the user is told how many were printed, the list stays open and
// the window's envelope is unchanged.
TEST_F(TrombelaList, CancelAfterTheFirstEnvelope) {
    // A large logo makes each page take long enough for the click to land
    // during the first.
    ASSERT_TRUE(WriteBytes(folder_ + L"\\logo.bmp", RedBitmap(1600, 1200)));
    const std::string token = UniqueToken("C");
    std::string text;
    for (int r = 1; r <= 3; ++r) text += "Pan;Odbiorca" + token + "r" + std::to_string(r) + ";ul. Polna " +
                                         std::to_string(r) + "\n";
    const std::wstring list = folder_ + L"\\lista.txt";
    ASSERT_TRUE(WriteBytes(list, text));
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillWindow();
    const std::vector<std::wstring> before = WindowRecipient();
    const auto stored = StoredFiles(folder_);
    HWND window = OpenList(list);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(FindControl(window, ids::kListaCount)), L"Kopert do wydruku: 3 z 3");

    PdfOutbox outbox;
    DialogAnswerer::Action told;
    told.kind = DialogAnswerer::kMessageBox;
    told.title = L"Informacja";
    DialogAnswerer info(program_.pid(), told, 90000);
    ASSERT_TRUE(PrintFromList(window));
    HWND progress = nullptr;
    for (int i = 0; i < 60000 && !progress; ++i) {
        progress = FindTopWindow(program_.pid(), [](HWND h) { return ClassName(h) == ids::kProgressClass; });
        if (!progress) Sleep(1);
    }
    ASSERT_NE(progress, nullptr) << "no progress window";
    // The click goes first: the program takes it when the envelope being
    // printed is done. Anything sent to the program before it (asking a
    // control's text, say) would wait for that moment and let it pass.
    PostClick(FindControl(progress, ids::kPostepCancel));
    // Another process's window text is read without a message.
    wchar_t shown_text[64] = {};
    GetWindowTextW(FindControl(progress, ids::kPostepText), shown_text, 64);
    const std::wstring shown = shown_text;
    ASSERT_TRUE(info.Finish()) << "no word on the cancelled job";
    EXPECT_EQ(shown, L"Koperta 1 z 3");
    EXPECT_NE(info.seen_text().find(L"wydrukowano 1 z 3 kopert"), std::wstring::npos)
        << Utf8(info.seen_text());
    const std::string pdf = Track(outbox.WaitFor("Odbiorca" + token + "r1"));
    ASSERT_FALSE(pdf.empty()) << "the envelope printed before the cancel did not arrive";
    EXPECT_EQ(PdfPages(pdf), 1) << pdf;
    EXPECT_EQ(PdfText(pdf).find("r2"), std::string::npos);
    // The list stays for another try; the window is untouched.
    EXPECT_TRUE(IsWindow(window) && IsWindowVisible(window));
    EXPECT_EQ(WindowRecipient(), before);
    PostClick(FindControl(window, ids::kListaCancel));
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(WindowRecipient(), before);
    EXPECT_EQ(StoredFiles(folder_), stored);
    EXPECT_TRUE(program_.Exit());
}

// A damaged list is reported with its line, and nothing opens or changes.
TEST_F(TrombelaList, DamagedListIsReportedWithItsLine) {
    struct Case {
        std::string bytes;
        std::wstring says;
    } const cases[] = {
        {"Pan;Jan\nPani;\"Anna\nKos;x\n", L"Linia pliku: 2"},
        {"a;b\n\"c\"d;e\n", L"Linia pliku: 2"},
        {"\xEF\xBB\xBFPan;Jan\nPani;\xA3\xEA\n", L"Linia pliku: 2"},
        {"", L"nie zawiera"},
    };
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillWindow();
    const std::vector<std::wstring> before = WindowRecipient();
    const auto stored = StoredFiles(folder_);
    for (const auto& c : cases) {
        const std::wstring list = folder_ + L"\\zla.csv";
        ASSERT_TRUE(WriteBytes(list, c.bytes));
        DialogAnswerer::Action file;
        file.kind = DialogAnswerer::kFileDialog;
        file.file_name = list;
        DialogAnswerer name(program_.pid(), file, 30000);
        DialogAnswerer::Action error;
        error.kind = DialogAnswerer::kMessageBox;
        error.title = L"B\x0142\x0105" L"d";
        DialogAnswerer answerer(program_.pid(), error, 30000);
        program_.Click(ids::kSpeedButton14);
        EXPECT_TRUE(name.Finish());
        ASSERT_TRUE(answerer.Finish()) << "no error for " << c.bytes;
        EXPECT_NE(answerer.seen_text().find(c.says), std::wstring::npos) << Utf8(answerer.seen_text());
        EXPECT_NE(answerer.seen_text().find(L"zla.csv"), std::wstring::npos);
        EXPECT_EQ(FindTopWindow(program_.pid(), [](HWND h) { return ClassName(h) == ids::kListClass; }), nullptr);
    }
    EXPECT_EQ(WindowRecipient(), before);
    EXPECT_EQ(StoredFiles(folder_), stored);
    EXPECT_TRUE(program_.Exit());
}

// Ten thousand rows open in under a second, and the program's memory grows
// by a few megabytes, not by a copy per row on screen.
TEST_F(TrombelaList, TenThousandRowsOpenInUnderASecond) {
    std::string text = "Forma;Nazwisko;Ulica;Kod i miejscowosc\r\n";
    for (int r = 1; r <= 10000; ++r)
        text += "Pani;Anna Kowalska " + std::to_string(r) + ";ul. Lipowa " + std::to_string(r) +
                ";00-950 Warszawa\r\n";
    const std::wstring list = folder_ + L"\\duza.csv";
    ASSERT_TRUE(WriteBytes(list, text));
    ASSERT_NE(program_.Start(folder_), nullptr);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program_.pid());
    const SIZE_T before = WorkingSet(process);
    DWORD opened_ms = 0;
    HWND window = OpenList(list, &opened_ms);
    ASSERT_NE(window, nullptr);
    const SIZE_T after = WorkingSet(process);
    CloseHandle(process);
    std::printf("10,000 rows: list window after %lu ms; working set %lu KiB -> %lu KiB\n",
                static_cast<unsigned long>(opened_ms), static_cast<unsigned long>(before / 1024),
                static_cast<unsigned long>(after / 1024));
    EXPECT_EQ(WindowText(FindControl(window, ids::kListaCount)), L"Kopert do wydruku: 10000 z 10000");
    EXPECT_LT(opened_ms, 1000u);
    EXPECT_LT(after - before, SIZE_T(32) * 1024 * 1024);
    PostClick(FindControl(window, ids::kListaCancel));
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(program_.Exit());
}

// A long list prints without the program's memory growing with it: the
// working set is taken while envelope 50 and envelope 180 are printed.
TEST_F(TrombelaList, LongListPrintsInMemoryThatDoesNotGrow) {
    const std::string token = UniqueToken("M");
    std::string text;
    for (int r = 1; r <= 200; ++r)
        text += "Pani;Adresat" + token + "r" + std::to_string(r) + ";ul. Lipowa " + std::to_string(r) + "\n";
    const std::wstring list = folder_ + L"\\m.csv";
    ASSERT_TRUE(WriteBytes(list, text));
    ASSERT_NE(program_.Start(folder_), nullptr);
    HWND window = OpenList(list);
    ASSERT_NE(window, nullptr);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program_.pid());
    PdfOutbox outbox;
    ASSERT_TRUE(PrintFromList(window));
    HWND progress = nullptr;
    for (int i = 0; i < 60000 && !progress; ++i) {
        progress = FindTopWindow(program_.pid(), [](HWND h) { return ClassName(h) == ids::kProgressClass; });
        if (!progress) Sleep(1);
    }
    ASSERT_NE(progress, nullptr);
    HWND label = FindControl(progress, ids::kPostepText);
    // The label is read from the window system, without asking the program.
    auto envelope = [&] {
        wchar_t t[64] = {};
        GetWindowTextW(label, t, 64);
        return std::wcstol(t + 8, nullptr, 10);  // after "Koperta "
    };
    SIZE_T at50 = 0, at180 = 0;
    for (int i = 0; i < 120000 && IsWindow(progress) && !at180; ++i, Sleep(1)) {
        const long n = envelope();
        if (!at50 && n >= 50) at50 = WorkingSet(process);
        if (n >= 180) at180 = WorkingSet(process);
    }
    CloseHandle(process);
    ASSERT_TRUE(at50 && at180) << "the progress was not seen";
    std::printf("200 envelopes: working set at envelope 50 %lu KiB, at 180 %lu KiB\n",
                static_cast<unsigned long>(at50 / 1024), static_cast<unsigned long>(at180 / 1024));
    // 130 envelopes later: about 6 KiB an envelope at most, far below a page's
    // spooled drawing.
    EXPECT_LT(at180, at50 + SIZE_T(800) * 1024);
    const std::string pdf = Track(outbox.WaitFor("Adresat" + token + "r1", 120000));
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(PdfPages(pdf), 200);
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(50);
    EXPECT_TRUE(program_.Exit());
}

// A row cleared by the user is not printed and not previewed: "Podgląd"
// shows the first checked row, and printing from that preview prints it.
TEST_F(TrombelaList, PreviewShowsTheFirstCheckedRow) {
    const std::string token = UniqueToken("P");
    const std::wstring list = folder_ + L"\\p.csv";
    ASSERT_TRUE(WriteBytes(list, "Pan;Pierwszy" + token + "\nPani;Druga" + token + "\n"));
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillWindow();
    const std::vector<std::wstring> before = WindowRecipient();
    HWND window = OpenList(list);
    ASSERT_NE(window, nullptr);
    // The first row cleared from the keyboard: Home selects it, Space clears
    // its box.
    HWND view = FindControl(window, ids::kListaView);
    PostMessageW(view, WM_KEYDOWN, VK_HOME, 0);
    PostMessageW(view, WM_KEYUP, VK_HOME, 0);
    PostMessageW(view, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(view, WM_KEYUP, VK_SPACE, 0);
    std::wstring count;
    for (int i = 0; i < 100 && count != L"Kopert do wydruku: 1 z 2"; ++i, Sleep(50))
        count = WindowText(FindControl(window, ids::kListaCount));
    ASSERT_EQ(count, L"Kopert do wydruku: 1 z 2");
    // The mouse on the first row's box checks it again and clears it again.
    RECT header_box{};
    GetWindowRect(FindWindowExW(view, nullptr, WC_HEADERW, nullptr), &header_box);
    const LPARAM box = MAKELPARAM(8, header_box.bottom - header_box.top + 6);
    for (const wchar_t* expected : {L"Kopert do wydruku: 2 z 2", L"Kopert do wydruku: 1 z 2"}) {
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, box);
        PostMessageW(view, WM_LBUTTONUP, 0, box);
        for (int i = 0; i < 100 && count != expected; ++i, Sleep(50))
            count = WindowText(FindControl(window, ids::kListaCount));
        EXPECT_EQ(count, expected);
    }

    PostClick(FindControl(window, ids::kListaPreview));
    HWND preview = WaitTopWindow(
        program_.pid(), [](HWND h) { return ClassName(h) == ids::kPreviewClass && IsWindowVisible(h); }, 30000);
    ASSERT_NE(preview, nullptr) << "no preview";
    PdfOutbox outbox;
    {
        DialogAnswerer::Action ok;
        ok.kind = DialogAnswerer::kPrintDialog;
        DialogAnswerer answerer(program_.pid(), ok, 60000);
        PostClick(FindControl(preview, ids::kPodgladPrint));
        ASSERT_TRUE(answerer.Finish());
    }
    const std::string pdf = Track(outbox.WaitFor("Druga" + token));
    ASSERT_FALSE(pdf.empty()) << "the previewed row was not printed";
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(PdfText(pdf).find("Pierwszy"), std::string::npos);
    PostClick(FindControl(preview, ids::kPodgladClose));
    for (int i = 0; i < 100 && IsWindow(preview); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(preview));
    // The list is still there, with the row still cleared.
    EXPECT_EQ(WindowText(FindControl(window, ids::kListaCount)), L"Kopert do wydruku: 1 z 2");
    PostClick(FindControl(window, ids::kListaCancel));
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(WindowRecipient(), before);
    EXPECT_TRUE(program_.Exit());
}

// A mapping the user changes is remembered for the next list with the same
// header; a list with another header opens with its own default.
TEST_F(TrombelaList, MappingRememberedByHeader) {
    const std::wstring first = folder_ + L"\\a.csv", same = folder_ + L"\\b.csv", other = folder_ + L"\\c.csv";
    ASSERT_TRUE(WriteBytes(first, "Forma;Nazwa;Ulica;Miasto\nPan;Jan;Polna 1;Lublin\n"));
    ASSERT_TRUE(WriteBytes(same, "Forma;Nazwa;Ulica;Miasto\nPani;Anna;Lipowa 2;Radom\nPan;Piotr;Kwiatowa 3;Opole\n"));
    ASSERT_TRUE(WriteBytes(other, "Forma;Nazwa;Miasto\nPan;Jan;Lublin\n"));
    ASSERT_NE(program_.Start(folder_), nullptr);
    auto selected = [](HWND list, int part) {
        return int(SendMessageW(FindControl(list, ids::kListaColumn0 + part), CB_GETCURSEL, 0, 0));
    };
    auto close = [](HWND list) {
        PostClick(FindControl(list, ids::kListaCancel));
        for (int i = 0; i < 100 && IsWindow(list); ++i) Sleep(50);
        return !IsWindow(list);
    };
    HWND list = OpenList(first);
    ASSERT_NE(list, nullptr);
    // Offered: form from "Forma", then Nazwa, Ulica, Miasto, nothing.
    EXPECT_EQ(selected(list, 0), 1);
    EXPECT_EQ(selected(list, 3), 4);
    EXPECT_EQ(selected(list, 4), 0);
    // The town goes to line 4 and line 3 is left empty.
    HWND line4 = FindControl(list, ids::kListaColumn0 + 4), line3 = FindControl(list, ids::kListaColumn0 + 3);
    SendMessageW(line4, CB_SETCURSEL, 4, 0);
    SendMessageW(list, WM_COMMAND, MAKEWPARAM(ids::kListaColumn0 + 4, CBN_SELCHANGE), reinterpret_cast<LPARAM>(line4));
    SendMessageW(line3, CB_SETCURSEL, 0, 0);
    SendMessageW(list, WM_COMMAND, MAKEWPARAM(ids::kListaColumn0 + 3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(line3));
    ASSERT_TRUE(close(list));

    list = OpenList(same);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(selected(list, 3), 0);
    EXPECT_EQ(selected(list, 4), 4);
    EXPECT_EQ(WindowText(FindControl(list, ids::kListaCount)), L"Kopert do wydruku: 2 z 2");
    ASSERT_TRUE(close(list));

    list = OpenList(other);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(selected(list, 2), 3);  // Miasto
    EXPECT_EQ(selected(list, 3), 0);
    EXPECT_EQ(selected(list, 4), 0);
    ASSERT_TRUE(close(list));
    EXPECT_NE(ReadBytes(folder_ + L"\\ADMINI\\dane_kop_lis.txt").find("Forma\tNazwa\tUlica\tMiasto"),
              std::string::npos);
    EXPECT_TRUE(program_.Exit());
}

}  // namespace
}  // namespace trombela
