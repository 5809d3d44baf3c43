// Envelope printing end to end: the real trombela.exe prints through the
// print dialog to a CUPS queue that writes PDF files, and the PDF is checked
// against the envelope's geometry. The queue must be running before the
// program starts (Wine reads the printer list then), so the test starts
// cupsd first and only then starts trombela.exe as a new process.
#include "support/trombela_driver.h"
#include "support/trombela_program.h"
#include "trombela/control_ids.h"
#include "trombela/font_record.h"
#include "trombela/records.h"

#include <gtest/gtest.h>

#include <string>

namespace trombela {
namespace {

using namespace trombela_test;

// One millimetre of the envelope is 1/25 inch: 72/25 PDF points.
constexpr double kPointsPerMm = 72.0 / 25.0;

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class TrombelaPrint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string out;
        ASSERT_TRUE(StartPrintQueues(&out)) << out;
    }

    void SetUp() override { folder_ = MakePrintFolder(L"print"); }

    // Answers the print dialog (choosing `printer` when given) after a click
    // on "Drukuj kopertę".
    bool PrintThroughDialog(const wchar_t* printer = L"", std::vector<int> check = {}) {
        DialogAnswerer::Action ok;
        ok.kind = DialogAnswerer::kPrintDialog;
        ok.button = IDOK;
        ok.printer = printer;
        ok.check = std::move(check);
        DialogAnswerer answerer(program_.pid(), ok, 60000);
        program_.Click(ids::kSpeedButton4);
        return answerer.Finish();
    }

    // Prints and waits for the queue to deliver the PDF with this job's token.
    std::string Print(const wchar_t* printer = L"") {
        const std::string token = UniqueToken("Job");
        program_.Type(ids::kO5, L"Odb5 " + Wide(token));
        PdfOutbox outbox;
        EXPECT_TRUE(PrintThroughDialog(printer)) << "print dialog not answered";
        const std::string pdf = outbox.WaitFor(token);
        if (pdf.empty()) ADD_FAILURE() << "no PDF arrived from the queue";
        return pdf;
    }

    void FillTexts() {
        const int sender[] = {ids::kN1, ids::kN2, ids::kN3, ids::kN4};
        const int recipient[] = {ids::kO1, ids::kO2, ids::kO3, ids::kO4, ids::kO5};
        for (int i = 0; i < 4; ++i) program_.Type(sender[i], L"Nad" + std::to_wstring(i + 1));
        for (int i = 0; i < 5; ++i) program_.Type(recipient[i], L"Odb" + std::to_wstring(i + 1));
    }

    // Text is drawn from the top-left corner of its cell, while the PDF tools
    // report glyph boxes whose top is the embedded font's ascent above the
    // baseline. The baseline lies the cell's ascent (as the system's font
    // metrics give it for the print font at the printer's resolution) below
    // the cell's top; from there the reported top follows, and is compared
    // with a tolerance of a couple of printer dots, well below one millimetre.
    void ExpectTextAt(const std::string& pdf, const std::map<std::string, PdfBox>& words, double ascent, int dpi,
                      const std::string& word, double x_mm, double y_mm) {
        auto it = words.find(word);
        ASSERT_NE(it, words.end()) << word << " not in " << pdf;
        const double dot = 72.0 / dpi;
        const int per_mm = (dpi + 12) / 25;
        const double top = y_mm * per_mm * dot;
        const double baseline = top + CellAscent(dpi) * dot;
        EXPECT_NEAR(it->second.x0, x_mm * per_mm * dot, 0.75) << word;
        EXPECT_NEAR(it->second.y0, baseline - ascent / 1000.0 * 12.0, 0.5) << word;
    }

    // Ascent of the 12-point print font at the printer's resolution, in dots.
    static int CellAscent(int dpi) {
        HDC screen = GetDC(nullptr);
        HFONT font = CreateFontW(-((12 * dpi + 36) / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"DejaVu Sans");
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(screen, &tm);
        SelectObject(screen, old);
        DeleteObject(font);
        ReleaseDC(nullptr, screen);
        return tm.tmAscent;
    }

    void ExpectDefaultEnvelope(const std::string& pdf, int dpi) {
        const double ascent = PdfFontAscent(pdf);
        ASSERT_GT(ascent, 0) << "no font ascent in " << pdf;
        const auto words = PdfWords(pdf);
        for (int i = 0; i < 4; ++i) ExpectTextAt(pdf, words, ascent, dpi, "Nad" + std::to_string(i + 1), 5, 6 + 5 * i);
        ExpectTextAt(pdf, words, ascent, dpi, "Odb1", 50, 50);
        for (int j = 1; j <= 4; ++j)
            ExpectTextAt(pdf, words, ascent, dpi, "Odb" + std::to_string(j + 1), 55, 55 + 5 * j);
        // Same font on every line: the spacing between lines is exact.
        if (words.count("Nad1") && words.count("Nad4") && words.count("Odb2") && words.count("Odb5")) {
            EXPECT_NEAR(words.at("Nad4").y0 - words.at("Nad1").y0, 15 * kPointsPerMm, 0.1);
            EXPECT_NEAR(words.at("Odb5").y0 - words.at("Odb2").y0, 15 * kPointsPerMm, 0.1);
        }
        // The logo: 2.5 device dots per picture pixel whatever the resolution,
        // so its size on paper tells the resolution the program measured.
        const RgbImage page = RenderPdf(pdf, 72);
        const PixelBox red = page.Bounds(IsRed);
        ASSERT_FALSE(red.empty()) << "logo not printed in " << pdf;
        const double pt = 72.0 / dpi;
        EXPECT_NEAR(red.x0, 25 * pt, 1.0);
        EXPECT_NEAR(red.y0, 50 * pt, 1.0);
        EXPECT_NEAR(red.x1, 275 * pt, 1.0);
        EXPECT_NEAR(red.y1, 175 * pt, 1.0);
    }

    std::wstring folder_;
    TrombelaProgram program_;
};

TEST_F(TrombelaPrint, DefaultsAt300DpiThenLandscapeForOneJob) {
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillTexts();
    {
        // Cancelling the print dialog prints nothing.
        const std::string token = UniqueToken("Cancel");
        program_.Type(ids::kO5, Wide(token));
        PdfOutbox outbox;
        DialogAnswerer::Action cancel;
        cancel.kind = DialogAnswerer::kPrintDialog;
        cancel.button = IDCANCEL;
        DialogAnswerer answerer(program_.pid(), cancel, 60000);
        program_.Click(ids::kSpeedButton4);
        ASSERT_TRUE(answerer.Finish());
        EXPECT_FALSE(outbox.Arrived(token, 5000));
    }
    const std::string portrait = Print();
    const PdfPage portrait_page = PdfPageSize(portrait);
    EXPECT_LT(portrait_page.width, portrait_page.height) << portrait;
    ExpectDefaultEnvelope(portrait, 300);

    program_.SetCheck(ids::kPoziomo, true);
    const std::string landscape = Print();
    const PdfPage landscape_page = PdfPageSize(landscape);
    EXPECT_GT(landscape_page.width, landscape_page.height) << landscape;

    program_.SetCheck(ids::kPoziomo, false);
    const std::string again = Print();
    const PdfPage again_page = PdfPageSize(again);
    EXPECT_LT(again_page.width, again_page.height) << again;
    EXPECT_TRUE(program_.Exit());
}

// Sets the printer's stored default settings to `dpi`, as a user would in the
// printer's preferences. Wine keeps them as an ANSI DEVMODE in the registry
// and fills them at 300 dpi whatever the driver's own default is.
bool SetPrinterDefaultResolution(const wchar_t* printer, short dpi) {
    const std::wstring key = std::wstring(L"System\\CurrentControlSet\\Control\\Print\\Printers\\") + printer;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &h) != ERROR_SUCCESS)
        return false;
    BYTE data[4096];
    DWORD size = sizeof data, type = 0;
    bool ok = RegQueryValueExW(h, L"Default DevMode", nullptr, &type, data, &size) == ERROR_SUCCESS &&
              size >= sizeof(DEVMODEA) - sizeof(DWORD) * 2;
    if (ok) {
        auto* dm = reinterpret_cast<DEVMODEA*>(data);
        dm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        dm->dmPrintQuality = dpi;
        dm->dmYResolution = dpi;
        ok = RegSetValueExW(h, L"Default DevMode", 0, type, data, size) == ERROR_SUCCESS;
    }
    RegCloseKey(h);
    return ok;
}

// The 600 dpi queue is chosen in the print dialog.
TEST_F(TrombelaPrint, DefaultsAt600Dpi) {
    if (!SetPrinterDefaultResolution(L"PDF600", 600)) {
        // The queue becomes known to Wine when a program that prints starts.
        TrombelaProgram first;
        ASSERT_NE(first.Start(folder_), nullptr);
        EXPECT_TRUE(first.Exit());
        ASSERT_TRUE(SetPrinterDefaultResolution(L"PDF600", 600));
    }
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillTexts();
    const std::string pdf = Print(L"PDF600");
    ExpectDefaultEnvelope(pdf, 600);
    EXPECT_TRUE(program_.Exit());
}

// A spooler that does not take the job is reported; the job is not
// silently lost.
TEST_F(TrombelaPrint, ARefusedJobIsReported) {
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillTexts();
    DialogAnswerer::Action error;
    error.kind = DialogAnswerer::kMessageBox;
    error.title = L"B\x0142\x0105" L"d";
    error.button = IDOK;
    DialogAnswerer answerer(program_.pid(), error, 30000);
    EXPECT_TRUE(PrintThroughDialog(L"REJECT"));
    EXPECT_TRUE(answerer.Finish()) << "no message about the refused job";
    EXPECT_NE(answerer.seen_text().find(L"B\x0142\x0105" L"d drukarki"), std::wstring::npos);
    EXPECT_TRUE(program_.Exit());
}

// "Print to file" in the print dialog sends the job to a file the user
// names, not to the queue.
TEST_F(TrombelaPrint, PrintToFileWritesTheChosenFile) {
    ASSERT_NE(program_.Start(folder_), nullptr);
    FillTexts();
    const std::string token = UniqueToken("File");
    program_.Type(ids::kO5, Wide(token));
    const std::wstring target = folder_ + L"\\koperta.prn";
    PdfOutbox outbox;
    constexpr int kPrintToFileBox = 0x410;  // chx1 of the print dialog
    EXPECT_TRUE(PrintThroughDialog(L"", {kPrintToFileBox}));
    DialogAnswerer::Action file;
    file.kind = DialogAnswerer::kFileDialog;
    file.file_name = target;
    DialogAnswerer name(program_.pid(), file, 15000);
    EXPECT_TRUE(name.Finish()) << "no dialog for the file name";
    std::string job;
    for (int i = 0; i < 100 && job.size() < 100; ++i, Sleep(100)) job = ReadBytes(target);
    ASSERT_EQ(job.rfind("%!PS", 0), 0u) << "not a PostScript job: " << job.substr(0, 40);
    // The file holds this envelope.
    const std::string pdf = UnixPath(target) + ".pdf";
    ASSERT_EQ(RunUnix("ps2pdf '" + UnixPath(target) + "' '" + pdf + "'"), 0);
    EXPECT_NE(PdfText(pdf).find(token), std::string::npos);
    EXPECT_FALSE(outbox.Arrived(token, 5000)) << "the job went to the queue as well";
    EXPECT_TRUE(program_.Exit());
}

}  // namespace
}  // namespace trombela
