// "Podgląd" against the print: the real trombela.exe shows the preview of a
// DL envelope, the test takes a picture of it, prints from the preview to the
// CUPS-PDF queue, and compares where the logo and the first address line are
// on both, measured from the sheet's corner. The print font is blue and the
// logo red, so both are found by colour.
#include "support/trombela_driver.h"
#include "support/trombela_images.h"
#include "support/trombela_program.h"
#include "trombela/control_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace trombela {
namespace {

using namespace trombela_test;

constexpr std::uint32_t kBlue = 0x00FF0000;  // 0x00BBGGRR
constexpr int kPdfDpi = 144;

struct Placed {
    double x0, y0, x1, y1;  // points from the sheet's top-left corner
};

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The address line lies well below the sender block and the logo; only it is
// blue there (the other recipient lines are empty).
constexpr double kAddressBandFromPoints = 1.6 * 72;

Placed ToPoints(const PixelBox& b, double x_origin, double y_origin, double pixels_per_point) {
    return {(b.x0 - x_origin) / pixels_per_point, (b.y0 - y_origin) / pixels_per_point,
            (b.x1 - x_origin) / pixels_per_point, (b.y1 - y_origin) / pixels_per_point};
}

class TrombelaPreview : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string out;
        ASSERT_TRUE(StartPrintQueues(&out)) << out;
    }

    HWND WaitPreview() {
        return WaitTopWindow(
            program_.pid(), [](HWND h) { return ClassName(h) == ids::kPreviewClass && IsWindowVisible(h); }, 30000);
    }

    // A picture of the drawn envelope as it is on the screen now.
    // The picture covers the window with its sunken edge; only the client
    // area is the page.
    static PixelBox ClientArea(HWND window) {
        RECT outer, inner;
        GetWindowRect(window, &outer);
        GetClientRect(window, &inner);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&inner), 2);
        return {int(inner.left - outer.left), int(inner.top - outer.top), int(inner.right - outer.left),
                int(inner.bottom - outer.top)};
    }

    RgbImage Capture(HWND page, const char* name) {
        Sleep(800);  // let it paint
        const std::string artifacts = std::string(QX_BINARY_DIR) + "/artifacts";
        CreateDirectoryW(WindowsPath(artifacts).c_str(), nullptr);
        const std::wstring file = WindowsPath(artifacts + "/trombela-preview-" + name + ".bmp");
        SaveWindowBitmap(page, file);
        return DecodeBmp(ReadBytes(file));
    }

    TrombelaProgram program_;
};

TEST_F(TrombelaPreview, ShowsWhatThePrintGets) {
    const std::wstring folder = MakePrintFolder(L"preview", kBlue);
    ASSERT_NE(program_.Start(folder), nullptr);
    const std::string token = UniqueToken("Prev");
    program_.Type(ids::kN1, Wide(token));
    program_.Type(ids::kO2, L"XXXXX");
    program_.Choose(ids::kComboBox1, 1);  // DL, lying
    Sleep(300);
    ASSERT_TRUE(program_.Checked(ids::kPoziomo));

    program_.Click(ids::kSpeedButton13);
    const HWND preview = WaitPreview();
    ASSERT_NE(preview, nullptr) << "no preview window";
    EXPECT_FALSE(IsWindowEnabled(program_.window()));  // the preview is modal
    SetForegroundWindow(preview);
    const HWND page = FindControl(preview, ids::kPodgladPage);
    ASSERT_NE(page, nullptr);
    const std::wstring info = WindowText(FindControl(preview, ids::kPodgladInfo));
    EXPECT_NE(info.find(L"220 \x00D7 110 mm"), std::wstring::npos) << std::string(info.begin(), info.end());
    const std::wstring zoom = WindowText(FindControl(preview, ids::kPodgladZoom));

    const RgbImage shot = Capture(page, "page");
    ASSERT_FALSE(shot.empty());
    const PixelBox client = ClientArea(page);
    const PixelBox sheet = shot.Bounds(IsWhite, &client);
    ASSERT_FALSE(sheet.empty()) << "no sheet in the preview";

    // Print from the preview and read the page back.
    PdfOutbox outbox;
    {
        DialogAnswerer::Action ok;
        ok.kind = DialogAnswerer::kPrintDialog;
        ok.button = IDOK;
        DialogAnswerer answerer(program_.pid(), ok, 60000);
        PostClick(FindControl(preview, ids::kPodgladPrint));
        EXPECT_TRUE(answerer.Finish()) << "print dialog not answered";
    }
    const std::string pdf = outbox.WaitFor(token);
    ASSERT_FALSE(pdf.empty()) << "no PDF arrived from the queue";
    const PdfPage paper = PdfPageSize(pdf);
    EXPECT_NEAR(paper.width, 2200 * 72.0 / 254, 1.5);
    const RgbImage printed = RenderPdf(pdf, kPdfDpi);
    ASSERT_FALSE(printed.empty());

    // Both pictures in points from the sheet's corner.
    const double preview_scale = (sheet.x1 - sheet.x0) / paper.width;  // pixels per point
    const double pdf_scale = kPdfDpi / 72.0;
    EXPECT_NEAR((sheet.y1 - sheet.y0) / preview_scale, paper.height, 2.0) << "sheet proportions";

    const PixelBox preview_logo = shot.Bounds(IsRed, &sheet);
    const PixelBox printed_logo = printed.Bounds(IsRed);
    ASSERT_FALSE(preview_logo.empty()) << "no logo in the preview";
    ASSERT_FALSE(printed_logo.empty()) << "no logo in " << pdf;
    const Placed a = ToPoints(preview_logo, sheet.x0, sheet.y0, preview_scale);
    const Placed b = ToPoints(printed_logo, 0, 0, pdf_scale);
    const double logo_tolerance = 1.0 / preview_scale + 0.5;  // one screen pixel
    EXPECT_NEAR(a.x0, b.x0, logo_tolerance);
    EXPECT_NEAR(a.y0, b.y0, logo_tolerance);
    EXPECT_NEAR(a.x1, b.x1, logo_tolerance);
    EXPECT_NEAR(a.y1, b.y1, logo_tolerance);

    const PixelBox preview_band{sheet.x0, sheet.y0 + int(kAddressBandFromPoints * preview_scale), sheet.x1, sheet.y1};
    const PixelBox printed_band{0, int(kAddressBandFromPoints * pdf_scale), printed.width, printed.height};
    const PixelBox preview_line = shot.Bounds(IsBlue, &preview_band);
    const PixelBox printed_line = printed.Bounds(IsBlue, &printed_band);
    ASSERT_FALSE(preview_line.empty()) << "no address line in the preview";
    ASSERT_FALSE(printed_line.empty()) << "no address line in " << pdf;
    const Placed c = ToPoints(preview_line, sheet.x0, sheet.y0, preview_scale);
    const Placed d = ToPoints(printed_line, 0, 0, pdf_scale);
    // Glyphs are drawn by two renderers at two sizes: within two screen
    // pixels, well under a millimetre (2.83 points).
    const double text_tolerance = 2.0 / preview_scale + 0.5;
    EXPECT_NEAR(c.x0, d.x0, text_tolerance);
    EXPECT_NEAR(c.y0, d.y0, text_tolerance);
    EXPECT_NEAR(c.y1, d.y1, text_tolerance);
    // The screen font is hinted for its few pixels, so the line's length
    // may differ by a little per letter; the position may not.
    EXPECT_NEAR(c.x1 - c.x0, d.x1 - d.x0, 0.15 * (d.x1 - d.x0));
    // And where the geometry says: 55 mm of 1/25 inch across.
    EXPECT_NEAR(d.x0, 55 * 72.0 / 25, 2.0);

    // Zooming in draws the same sheet larger.
    SetForegroundWindow(preview);
    PostClick(FindControl(preview, ids::kPodgladZoomIn));
    const RgbImage larger = Capture(page, "larger");
    const PixelBox larger_sheet = larger.Bounds(IsWhite, &client);
    EXPECT_NE(WindowText(FindControl(preview, ids::kPodgladZoom)), zoom);
    EXPECT_GT(larger_sheet.y1 - larger_sheet.y0, sheet.y1 - sheet.y0);

    const std::string artifacts = std::string(QX_BINARY_DIR) + "/artifacts";
    CreateDirectoryW(WindowsPath(artifacts).c_str(), nullptr);
    PostClick(FindControl(preview, ids::kPodgladZoomOut));
    Sleep(800);
    SaveWindowBitmap(preview, WindowsPath(artifacts + "/trombela-preview.bmp"));

    // Closing gives the main window back.
    PostClick(FindControl(preview, ids::kPodgladClose));
    for (int i = 0; i < 100 && IsWindow(preview); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_TRUE(IsWindowEnabled(program_.window()));
    EXPECT_TRUE(program_.Exit());
}

}  // namespace
}  // namespace trombela
