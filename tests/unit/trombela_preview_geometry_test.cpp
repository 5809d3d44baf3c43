/*
 * Tests the helpers that turn printer pages into preview pixels: zoom steps, paper size on screen,
 * fitting the paper into a window, mapping printer dots to preview pixels, and the page assumed
 * when no printer is known. The same file checks dialog value scaling for screen DPI, when a
 * stored record may be written back, and reading numbers from wide text. Every case builds its
 * inputs directly and expects exact integers, so rounding is checked along with the formulas.
 */
#include "trombela/dpi_scale.h"
#include "trombela/number_text.h"
#include "trombela/preview_geometry.h"
#include "trombela/stored_record.h"

#include <gtest/gtest.h>

namespace trombela {
namespace {

// Both DPI axes get the same value. Offsets default to zero, so the printable area starts at the
// paper's corner unless a margin is given.
PrinterPage Page(std::int32_t dpi, std::int32_t w, std::int32_t h, std::int32_t ox = 0, std::int32_t oy = 0) {
    PrinterPage p;
    p.dpi_x = p.dpi_y = dpi;
    p.paper_width = w;
    p.paper_height = h;
    p.offset_x = ox;
    p.offset_y = oy;
    return p;
}

TEST(TrombelaPreviewGeometry, ZoomSteps) {
    struct Case {
        int zoom, in, out;
    } const cases[] = {{100, 150, 75}, {25, 35, 25}, {400, 400, 300}, {90, 100, 75}, {10, 25, 25}, {1000, 400, 400}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomIn(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomOut(c.zoom), c.out) << c.zoom;
    }
}

TEST(TrombelaPreviewGeometry, PaperOnTheScreen) {
    // DL lying, at 300 dpi: 2598 x 1299 dots.
    const PrinterPage dl = Page(300, 2598, 1299);
    // 2598 dots / 300 dpi = 8.66 inches, and 8.66 × 96 = 831.4, so 831. The height 1299 / 300 × 96
    // = 415.7 gives 416, so results round to nearest rather than truncating.
    EXPECT_EQ(PaperPixels(dl, 96, 100).width, 831);  // 8.66 inches
    EXPECT_EQ(PaperPixels(dl, 96, 100).height, 416);
    EXPECT_EQ(PaperPixels(dl, 96, 50).width, 416);
    EXPECT_EQ(PaperPixels(dl, 144, 100).width, 1247);
    EXPECT_EQ(FitZoom(dl, 96, 900, 500), 100);
    // At 100% the paper is 831 pixels wide, which does not fit in 800, so the next lower step, 75,
    // is chosen.
    EXPECT_EQ(FitZoom(dl, 96, 800, 500), 75);
    // Even when nothing fits, the fit never goes below the smallest step, 25.
    EXPECT_EQ(FitZoom(dl, 96, 10, 10), 25);
    // A page with zero DPI yields a width of zero rather than a division by zero.
    EXPECT_EQ(PaperPixels(Page(0, 10, 10), 96, 100).width, 0);
}

TEST(TrombelaPreviewGeometry, PrinterDotsBecomeScreenPixels) {
    // The logo of 100 x 50 pixels at 10/20 covers dots 25..275 x 50..175 on
    // any printer; at 300 dpi shown at real size on a 96 dpi screen that is
    // 8..88 x 16..56 pixels from the printable area's corner.
    const PrinterPage a4 = Page(300, 2480, 3508);
    // The mapping is built for 96 dpi at 100% zoom, with the printable area's corner placed at
    // pixel 40, 30.
    const PreviewMapping m = MapPreview(a4, 96, 100, 40, 30);
    const DeviceRect logo = LogoRect(10, 20, 100, 50);
    // Dot 25 at 300 dpi is 25 × 96 / 300 = 8 pixels, and dot 50 is 16. At the far corner, 275
    // gives 88 and 175 gives 56.
    EXPECT_EQ(PreviewPixel(m, {logo.left, logo.top}).x, 40 + 8);
    EXPECT_EQ(PreviewPixel(m, {logo.left, logo.top}).y, 30 + 16);
    EXPECT_EQ(PreviewPixel(m, {logo.right, logo.bottom}).x, 40 + 88);
    EXPECT_EQ(PreviewPixel(m, {logo.right, logo.bottom}).y, 30 + 56);
    // The form of address at 50/50 mm of 1/25 inch is two inches in.
    const EnvelopeLayout l = LayoutEnvelope({5, 5, 5, 50, 50, 300, 300});
    // 50 units of 1/25 inch is 2 inches. At 96 dpi and 200% zoom that is 2 × 96 × 2 = 384 pixels.
    EXPECT_EQ(PreviewPixel(MapPreview(a4, 96, 200, 0, 0), l.form).x, 384);
    // A printer margin moves everything by the margin.
    const PreviewMapping with_margin = MapPreview(Page(600, 4960, 7016, 150, 300), 96, 100, 0, 0);
    // At 600 dpi, an offset of 150 dots is 0.25 inch, or 24 pixels, and 300 dots is 0.5 inch, or
    // 48 pixels. Dot 0 lands on the margin, not on the paper corner.
    EXPECT_EQ(PreviewPixel(with_margin, {0, 0}).x, 24);
    EXPECT_EQ(PreviewPixel(with_margin, {0, 0}).y, 48);
    EXPECT_EQ(PreviewPixel(with_margin, {600, 600}).x, 24 + 96);
}

TEST(TrombelaPreviewGeometry, AssumedPage) {
    // For the inputs 2200 × 1100 the assumed page is 300 dpi with DL paper of 2598 × 1299 dots and
    // no offset, the same page used in PaperOnTheScreen.
    const PrinterPage p = AssumedPage(2200, 1100);
    EXPECT_EQ(p.dpi_x, 300);
    EXPECT_EQ(p.paper_width, 2598);
    EXPECT_EQ(p.paper_height, 1299);
    EXPECT_EQ(p.offset_x, 0);
}

TEST(TrombelaDpiScale, Values) {
    struct Case {
        int value, dpi, scaled;
    } const cases[] = {{824, 96, 824}, {824, 120, 1030}, {824, 144, 1236}, {86, 120, 108}, {86, 144, 129},
                       {1, 120, 1},    {3, 120, 4},      {-10, 144, -15},  {0, 144, 0},     {93, 144, 140}};
    // The value is scaled by dpi / 96 and rounded to nearest: 824 × 120 / 96 = 1030, 3 × 120 / 96
    // = 3.75 gives 4, 1.25 gives 1, and 93 × 144 / 96 = 139.5 gives 140. Negative values scale
    // symmetrically, so −10 becomes −15.
    for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled) << c.value << "@" << c.dpi;
}

// After Read, any content may be written. After Unreadable(empty), writing is allowed only when
// the content differs from those bytes. Written lifts the restriction in both paths.
TEST(TrombelaStoredRecord, UnreadRecordsAreWrittenOnlyWhenChanged) {
    const Bytes empty(3, 0), typed{1, 2, 3};
    struct Case {
        bool read;
        Bytes now;
        bool may_write;
    } const cases[] = {{true, empty, true}, {true, typed, true}, {false, empty, false}, {false, typed, true}};
    for (const auto& c : cases) {
        StoredRecord r;
        if (c.read) r.Read();
        else r.Unreadable(empty);
        EXPECT_EQ(r.MayWrite(c.now), c.may_write) << c.read;
        r.Written();
        EXPECT_TRUE(r.MayWrite(empty));
    }
}

TEST(TrombelaNumberText, WideTextsStopAtTheFirstForeignCharacter) {
    struct Case {
        const wchar_t* text;
        std::int32_t value;
    } const cases[] = {{L"50", 50}, {L" -7mm", -7}, {L"12\x0105" L"3", 12}, {L"\x0661\x0662", 0}, {L"", 0},
                       {L"0x1F", 31}};
    // Leading spaces and a sign are accepted, and reading stops at the first non-digit, so "12ą3"
    // gives 12. Arabic-Indic digits are foreign and give 0, empty text gives 0, and a 0x prefix is
    // read as hex.
    for (const auto& c : cases) EXPECT_EQ(TextToNumber(std::wstring_view(c.text)), c.value);
}

}  // namespace
}  // namespace trombela
