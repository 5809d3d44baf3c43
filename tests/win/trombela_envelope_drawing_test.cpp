// Envelope drawing recorded in an enhanced metafile: every text line, the
// logo rectangle, the font and the drawing order, on a device whose
// resolution the metafile's reference screen gives.
#include "support/trombela_driver.h"
#include "trombela/envelope_printer_win.h"
#include "trombela/print_geometry.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace trombela {
namespace {

using trombela_test::MakeTempFolder;
using trombela_test::WriteBytes;

// One drawing step taken from the metafile, either a text line or a bitmap.
struct Drawn {
    enum Kind { kText, kPicture } kind;
    std::wstring text;
    // A text item keeps only its reference point, so `right` and `bottom` stay 0; a picture item
    // keeps its full destination rectangle.
    RECT at;  // text: reference point in left/top; picture: destination
};

// Everything Collect gathers from one metafile, plus the resolution of the device it was recorded
// on.
struct Recording {
    std::vector<Drawn> items;
    // Only the last font created in the metafile is kept, because each font record overwrites the
    // one before.
    LOGFONTW font{};
    COLORREF text_colour = CLR_INVALID;
    int dpi_x = 0, dpi_y = 0;
};

// EnumEnhMetaFile calls this once per record; it ignores every record type not listed below.
// Returning 1 keeps the enumeration going to the last record.
int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM lp) {
    auto* out = reinterpret_cast<Recording*>(lp);
    switch (rec->iType) {
    case EMR_EXTTEXTOUTW: {
        auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(rec);
        // The characters sit `offString` bytes after the start of the record, not after the
        // EMREXTTEXTOUTW structure.
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(rec) + t->emrtext.offString);
        out->items.push_back({Drawn::kText, std::wstring(chars, t->emrtext.nChars),
                              RECT{t->emrtext.ptlReference.x, t->emrtext.ptlReference.y, 0, 0}});
        break;
    }
    // The three bitmap record kinds are handled the same way, so the logo is found whichever GDI
    // call draws it.
    case EMR_STRETCHDIBITS: {
        auto* s = reinterpret_cast<const EMRSTRETCHDIBITS*>(rec);
        out->items.push_back({Drawn::kPicture, L"", RECT{s->xDest, s->yDest, s->xDest + s->cxDest, s->yDest + s->cyDest}});
        break;
    }
    case EMR_STRETCHBLT: {
        auto* s = reinterpret_cast<const EMRSTRETCHBLT*>(rec);
        out->items.push_back({Drawn::kPicture, L"", RECT{s->xDest, s->yDest, s->xDest + s->cxDest, s->yDest + s->cyDest}});
        break;
    }
    case EMR_ALPHABLEND: {
        auto* s = reinterpret_cast<const EMRALPHABLEND*>(rec);
        out->items.push_back({Drawn::kPicture, L"", RECT{s->xDest, s->yDest, s->xDest + s->cxDest, s->yDest + s->cyDest}});
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW:
        out->font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(rec)->elfw.elfLogFont;
        break;
    case EMR_SETTEXTCOLOR:
        out->text_colour = reinterpret_cast<const EMRSETTEXTCOLOR*>(rec)->crColor;
        break;
    }
    return 1;
}

// With a null reference DC the metafile takes the screen as its reference device, so GetDeviceCaps
// reports the screen's resolution. This is the resolution DrawEnvelope draws in when given no
// explicit dots.
Recording Record(const EnvelopeJob& job) {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Recording r;
    r.dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
    r.dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    DrawEnvelope(dc, job);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // A null target DC is enough, since Collect only reads the records and does not play them.
    EnumEnhMetaFile(nullptr, emf, Collect, &r, nullptr);
    DeleteEnhMetaFile(emf);
    return r;
}

EnvelopeJob DefaultJob() {
    EnvelopeJob job;
    job.spacing = L"5";
    job.sender_left = L"5";
    job.sender_top = L"5";
    job.recipient_left = L"50";
    job.recipient_top = L"50";
    job.sender = {L"n1", L"n2", L"n3", L"n4"};
    job.recipient = {L"o1", L"o2", L"o3", L"o4", L"o5"};
    return job;
}

// Returns the first text item whose text matches exactly. A missing line is recorded as a
// non-fatal failure, and {-1, -1} is returned so the caller's own checks also fail.
POINT TextAt(const Recording& r, const std::wstring& text) {
    for (const auto& d : r.items)
        if (d.kind == Drawn::kText && d.text == text) return {d.at.left, d.at.top};
    // Each wide character is narrowed to a char, only for the failure message.
    ADD_FAILURE() << "not drawn: " << std::string(text.begin(), text.end());
    return {-1, -1};
}

TEST(TrombelaEnvelopeDrawing, TextLinesLandWhereTheGeometrySays) {
    const Recording r = Record(DefaultJob());
    const int dx = DotsPerMm(r.dpi_x), dy = DotsPerMm(r.dpi_y);
    ASSERT_GT(dx, 0);
    for (int i = 0; i < 4; ++i) {
        const POINT p = TextAt(r, L"n" + std::to_wstring(i + 1));
        EXPECT_EQ(p.x, 5 * dx);
        EXPECT_EQ(p.y, (6 + 5 * i) * dy);
    }
    const POINT form = TextAt(r, L"o1");
    EXPECT_EQ(form.x, 50 * dx);
    EXPECT_EQ(form.y, 50 * dy);
    // The lines after o1 are expected 5 mm to the right of it. With top 50, o2 is at 60 mm and o5
    // at 75 mm.
    for (int j = 1; j <= 4; ++j) {
        const POINT p = TextAt(r, L"o" + std::to_wstring(j + 1));
        EXPECT_EQ(p.x, 55 * dx);
        EXPECT_EQ(p.y, (55 + 5 * j) * dy);
    }
    // Sender block first, then the recipient block.
    ASSERT_EQ(r.items.size(), 9u);
    // With no logo, the nine text lines are the only drawn items.
    const wchar_t* order[] = {L"n1", L"n2", L"n3", L"n4", L"o1", L"o2", L"o3", L"o4", L"o5"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.items[i].text, order[i]);
}

TEST(TrombelaEnvelopeDrawing, EmptyLinesStillAdvanceAndBadNumbersKeepTheirDigits) {
    EnvelopeJob job = DefaultJob();
    job.sender = {L"", L"", L"", L"last"};
    job.spacing = L"0x5";      // hexadecimal 5
    job.recipient_left = L"50mm";
    job.recipient_top = L"abc";  // 0
    const Recording r = Record(job);
    const int dx = DotsPerMm(r.dpi_x), dy = DotsPerMm(r.dpi_y);
    // Three empty lines still take their places: 6 + 3 × 5 = 21 mm.
    EXPECT_EQ(TextAt(r, L"last").y, (6 + 15) * dy);
    EXPECT_EQ(TextAt(r, L"o1").x, 50 * dx);
    EXPECT_EQ(TextAt(r, L"o1").y, 0);
    // With top read as 0, o5 is expected at 5 + 4 × 5 = 25 mm.
    EXPECT_EQ(TextAt(r, L"o5").y, (5 + 20) * dy);
}

// The preview draws in the printer's dots whatever the device it draws on.
TEST(TrombelaEnvelopeDrawing, DrawingInAnotherDevicesDots) {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Recording r;
    // The explicit dots, 600 across and 300 down, replace the device's own. The expectations below
    // put them at 24 and 12 dots per mm.
    DrawEnvelope(dc, DefaultJob(), 600, 300);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(nullptr, emf, Collect, &r, nullptr);
    DeleteEnhMetaFile(emf);
    EXPECT_EQ(TextAt(r, L"o1").x, 50 * 24);
    EXPECT_EQ(TextAt(r, L"o1").y, 50 * 12);
    // The default job's font size is 0, and its height is expected to follow the vertical dots
    // given, not the device's.
    EXPECT_EQ(r.font.lfHeight, FontHeight(0, 300));
}

TEST(TrombelaEnvelopeDrawing, ZeroSpacingStacksTheLines) {
    EnvelopeJob job = DefaultJob();
    job.spacing = L"0";
    const Recording r = Record(job);
    // With spacing 0 every sender line shares n1's height, and o2 to o5 share one height.
    EXPECT_EQ(TextAt(r, L"n4").y, TextAt(r, L"n1").y);
    EXPECT_EQ(TextAt(r, L"o5").y, TextAt(r, L"o2").y);
}

TEST(TrombelaEnvelopeDrawing, PrintFontSizeStyleColourAndPolishText) {
    EnvelopeJob job = DefaultJob();
    // 0x00000080 is expected back as RGB(0x80, 0, 0), because a COLORREF keeps red in its lowest
    // byte.
    job.font = {0x00000080u, "Tahoma", 12, kFontBold | kFontItalic};
    job.recipient[1] = L"Gda\x0144sk";  // Gdańsk
    const Recording r = Record(job);
    EXPECT_EQ(r.font.lfHeight, FontHeight(12, r.dpi_y));
    // A negative lfHeight asks GDI for a character height rather than a cell height.
    EXPECT_LT(r.font.lfHeight, 0);
    EXPECT_EQ(r.font.lfWeight, FW_BOLD);
    EXPECT_TRUE(r.font.lfItalic);
    EXPECT_FALSE(r.font.lfUnderline);
    EXPECT_EQ(std::wstring(r.font.lfFaceName), L"Tahoma");
    EXPECT_EQ(r.text_colour, RGB(0x80, 0, 0));
    // Drawing the line unchanged is checked only by TextAt's own failure.
    TextAt(r, L"Gda\x0144sk");
}

TEST(TrombelaEnvelopeDrawing, LogoIsDrawnFirstAtTwoAndAHalfDotsPerPixel) {
    OleInitialize(nullptr);
    // 100 x 50 pixels, 24 bits, all red.
    std::string bmp = "BM";
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bmp += char(v >> (8 * i)); };
    auto le16 = [&](uint16_t v) { bmp += char(v); bmp += char(v >> 8); };
    const uint32_t stride = 300, pixels = stride * 50;
    le32(14 + 40 + pixels); le32(0); le32(14 + 40);
    le32(40); le32(100); le32(50); le16(1); le16(24); le32(0); le32(pixels); le32(2835); le32(2835); le32(0); le32(0);
    for (uint32_t i = 0; i < pixels / 3; ++i) bmp += std::string("\x00\x00\xff", 3);
    const std::wstring path = MakeTempFolder(L"logo") + L"\\logo.bmp";
    ASSERT_TRUE(WriteBytes(path, bmp));
    const Picture picture = Picture::Load(path);
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.PixelSize().cx, 100);
    EXPECT_EQ(picture.PixelSize().cy, 50);

    EnvelopeJob job = DefaultJob();
    job.print_logo = true;
    job.logo_left = L"10";
    job.logo_top = L"20";
    job.logo = &picture;
    const Recording r = Record(job);
    ASSERT_FALSE(r.items.empty());
    ASSERT_EQ(r.items[0].kind, Drawn::kPicture);
    // The expected numbers are 2.5 dots per unit. Left is 10 × 2.5 = 25 and top is 20 × 2.5 = 50.
    // Right is 25 + 100 × 2.5 = 275 and bottom is 50 + 50 × 2.5 = 175.
    EXPECT_EQ(r.items[0].at.left, 25);
    EXPECT_EQ(r.items[0].at.top, 50);
    EXPECT_EQ(r.items[0].at.right, 275);
    EXPECT_EQ(r.items[0].at.bottom, 175);

    // Not drawn when the box is clear.
    job.print_logo = false;
    const Recording without = Record(job);
    // The picture stays attached, so only `print_logo` keeps it out of the drawing.
    for (const auto& d : without.items) EXPECT_EQ(d.kind, Drawn::kText);
}

}  // namespace
}  // namespace trombela
