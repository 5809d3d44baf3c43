// Named envelope sizes on a real queue: for each size the real trombela.exe
// prints one job to a CUPS-PDF queue whose printer offers every envelope
// (KOPERTY), and the PDF's page must have that envelope's size, lying as the
// landscape box says. The envelope's contents stay where the geometry puts
// them, measured from the page's corner. On the stock queue the B4 envelope
// goes on the ISO B4 sheet, which the printer lists under another number.
#include "support/trombela_driver.h"
#include "support/trombela_program.h"
#include "trombela/control_ids.h"
#include "trombela/cp1250.h"
#include "trombela/envelope_sizes.h"

#include <gtest/gtest.h>

#include <string>

namespace trombela {
namespace {

using namespace trombela_test;

constexpr double kPointsPerTenthMm = 72.0 / 254.0;
constexpr double kTolerance = 1.5;  // points, about half a millimetre

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class TrombelaPaper : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string out;
        ASSERT_TRUE(StartPrintQueues(&out)) << out;
    }
    void SetUp() override { folder_ = MakePrintFolder(L"paper"); }

    // Prints on `printer` (the one chosen last when empty) and returns the PDF.
    std::string Print(const wchar_t* printer = L"") {
        const std::string token = UniqueToken("Size");
        program_.Type(ids::kO5, Wide(token));
        PdfOutbox outbox;
        DialogAnswerer::Action ok;
        ok.kind = DialogAnswerer::kPrintDialog;
        ok.button = IDOK;
        ok.printer = printer;
        DialogAnswerer answerer(program_.pid(), ok, 60000);
        program_.Click(ids::kSpeedButton4);
        EXPECT_TRUE(answerer.Finish()) << "print dialog not answered";
        const std::string pdf = outbox.WaitFor(token);
        if (pdf.empty()) ADD_FAILURE() << "no PDF arrived from the queue";
        return pdf;
    }

    std::wstring folder_;
    TrombelaProgram program_;
};

TEST_F(TrombelaPaper, EachNamedSizeIsThePageOfTheJob) {
    ASSERT_NE(program_.Start(folder_), nullptr);
    program_.Type(ids::kO1, L"Odb1");
    ASSERT_EQ(SendMessageW(program_.Control(ids::kComboBox1), CB_GETCOUNT, 0, 0), LRESULT(1 + kEnvelopeSizeCount));
    for (std::size_t i = 0; i < kEnvelopeSizeCount; ++i) {
        const EnvelopeSize& size = EnvelopeSizes()[i];
        const std::string name = size.name;  // for the messages
        program_.SetCheck(ids::kPoziomo, false);
        program_.Choose(ids::kComboBox1, int(i) + 1);
        Sleep(300);
        // Choosing an envelope turns the page: it is addressed along its long side.
        EXPECT_TRUE(program_.Checked(ids::kPoziomo)) << name;
        const std::string pdf = Print(L"KOPERTY");
        if (pdf.empty()) continue;
        const PdfPage page = PdfPageSize(pdf);
        EXPECT_NEAR(page.width, size.long_side * kPointsPerTenthMm, kTolerance) << name << " " << pdf;
        EXPECT_NEAR(page.height, size.short_side * kPointsPerTenthMm, kTolerance) << name << " " << pdf;
        // The form of address is at 50/50 mm of 1/25 inch from the corner.
        const auto words = PdfWords(pdf);
        ASSERT_TRUE(words.count("Odb1")) << pdf;
        EXPECT_NEAR(words.at("Odb1").x0, 50 * 72.0 / 25, 0.75) << name;
    }
    // Upright when the landscape box is cleared after choosing.
    program_.Choose(ids::kComboBox1, 1);
    Sleep(300);
    program_.SetCheck(ids::kPoziomo, false);
    const std::string upright = Print(L"PDF");
    const PdfPage page = PdfPageSize(upright);
    EXPECT_NEAR(page.width, 1100 * kPointsPerTenthMm, kTolerance) << upright;
    EXPECT_NEAR(page.height, 2200 * kPointsPerTenthMm, kTolerance) << upright;
    // The printer's own paper again: A4 as the queue has it.
    program_.Choose(ids::kComboBox1, 0);
    Sleep(300);
    const std::string a4 = Print();
    const PdfPage a4_page = PdfPageSize(a4);
    EXPECT_NEAR(a4_page.width, 595, kTolerance) << a4;
    EXPECT_NEAR(a4_page.height, 842, kTolerance) << a4;
    // B4 on a printer that knows only the ISO B4 sheet of the same size.
    program_.Choose(ids::kComboBox1, 5);
    Sleep(300);
    const std::string b4 = Print(L"PDF");
    const PdfPage b4_page = PdfPageSize(b4);
    EXPECT_NEAR(b4_page.width, 3530 * kPointsPerTenthMm, kTolerance) << b4;
    EXPECT_NEAR(b4_page.height, 2500 * kPointsPerTenthMm, kTolerance) << b4;
    EXPECT_TRUE(program_.Exit());
}

}  // namespace
}  // namespace trombela
