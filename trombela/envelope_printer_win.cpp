/*
 * Turns an envelope job into drawing calls. The typed offsets become numbers, LayoutEnvelope
 * places the text lines for the target resolution, and the logo is drawn first with the text over
 * it. The text uses the job's font and colour, and the previous font is selected back afterwards.
 */
#include "trombela/envelope_printer_win.h"

#include "setup/base/unique_handle.h"
#include "trombela/font_store_win.h"
#include "trombela/number_text.h"
#include "trombela/print_geometry.h"
#include "trombela/cp1250.h"

namespace trombela {
namespace {

void Text(HDC dc, DevicePoint at, const std::wstring& text) {
    TextOutW(dc, at.x, at.y, text.c_str(), int(text.size()));
}

}  // namespace

// A negative height selects the character height without internal leading;
// an empty face lets the device choose its own.
unique_hfont MakePrintFont(const PrintFont& f, int dpi_y) {
    LOGFONTW lf{};
    lf.lfHeight = FontHeight(f.size, dpi_y);
    lf.lfWeight = (f.style & kFontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (f.style & kFontItalic) ? TRUE : FALSE;
    lf.lfUnderline = (f.style & kFontUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (f.style & kFontStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    // lstrcpynW stops at LF_FACESIZE minus one characters and always terminates, so a longer face
    // name is cut instead of overrunning the field.
    lstrcpynW(lf.lfFaceName, Cp1250ToWide(f.face).c_str(), LF_FACESIZE);
    return unique_hfont(CreateFontIndirectW(&lf));
}

void DrawEnvelope(HDC dc, const EnvelopeJob& job) {
    DrawEnvelope(dc, job, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
}

void DrawEnvelope(HDC dc, const EnvelopeJob& job, int dpi_x, int dpi_y) {
    EnvelopeInput in;
    in.spacing = TextToNumber(job.spacing);
    in.sender_left = TextToNumber(job.sender_left);
    in.sender_top = TextToNumber(job.sender_top);
    in.recipient_left = TextToNumber(job.recipient_left);
    in.recipient_top = TextToNumber(job.recipient_top);
    in.dpi_x = dpi_x;
    in.dpi_y = dpi_y;
    const EnvelopeLayout layout = LayoutEnvelope(in);

    if (job.print_logo && job.logo && !job.logo->Empty()) {
        const SIZE px = job.logo->PixelSize();
        const DeviceRect r =
            LogoRect(TextToNumber(job.logo_left), TextToNumber(job.logo_top), px.cx, px.cy);
        job.logo->Draw(dc, RECT{r.left, r.top, r.right, r.bottom});
    }

    // TA_NOUPDATECP makes each TextOutW start at its own point instead of the current position.
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // Transparent text lets the logo show through where the two overlap.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ResolveColour(job.font.colour));
    unique_hfont font = MakePrintFont(job.font, in.dpi_y);
    HGDIOBJ old = SelectObject(dc, font.get());
    for (std::size_t i = 0; i < job.sender.size(); ++i) Text(dc, layout.sender[i], job.sender[i]);
    Text(dc, layout.form, job.recipient[0]);
    // Address line j is recipient[j + 1], because recipient[0] is the form of address drawn at
    // layout.form.
    for (std::size_t j = 0; j < layout.address.size(); ++j) Text(dc, layout.address[j], job.recipient[j + 1]);
    // The old font goes back in before `font` is destroyed at the end of the function, so the
    // created font is never deleted while still selected.
    SelectObject(dc, old);
}

}  // namespace trombela
