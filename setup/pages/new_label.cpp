/*
 * Paints a static control itself: it fills its rectangle with its own brush or lets the page draw
 * what lies beneath, then draws the window text in Unicode with the stored font, colour and
 * alignment. The font is either one the label builds (SetFont and SetLink go through RemakeFont)
 * or the page's borrowed font from TakePageFont, and CurrentFont prefers the label's own. Each
 * setter stores its value and repaints. WM_PAINT goes through Paint, which asks ShownText for the
 * string, shortened in its middle when the label shows a path.
 */
#include "setup/pages/new_label.h"

#include "setup/pages/path_elision.h"

#include "setup/pages/page_font.h"

namespace qx::pages {

// Back to the member defaults; pageFont_ is only forgotten, not deleted, since the host owns it.
void CNewLabel::Reset() {
    alignment_ = 0;
    path_ = false;
    fill_ = false;
    background_ = GetSysColor(COLOR_BTNFACE);
    text_ = RGB(0, 0, 0);
    brush_.reset();
    link_ = bold_ = italic_ = false;
    height_ = 0;
    face_.clear();
    font_.reset();
    pageFont_ = nullptr;
}

void CNewLabel::RemakeFont() {
    // The control is switched to the new font before the assignment to font_ frees the old one.
    unique_hfont font = MakeFont({face_, height_, bold_, italic_, link_});
    if (Handle() && font) SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
    Repaint();
}

void CNewLabel::SetFont(const std::string& face, int points, bool bold, bool italic) {
    face_ = face;
    // Zero or negative points store a height of 0.
    height_ = points > 0 ? PointsToHeight(points) : 0;
    bold_ = bold;
    italic_ = italic;
    RemakeFont();
}

void CNewLabel::TakePageFont(HFONT pageFont) {
    pageFont_ = pageFont;
    LOGFONTA lf{};
    if (pageFont && GetObjectA(pageFont, sizeof lf, &lf)) {
        // Copying the page font's face and height means a later RemakeFont, as SetLink does, keeps
        // the page's face and size.
        face_ = lf.lfFaceName;
        height_ = lf.lfHeight;
    }
    if (Handle() && pageFont) SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(pageFont), TRUE);
}

void CNewLabel::SetAlignment(const std::string& alignment) {
    // Any other string leaves the previous flags in place.
    if (alignment == "Left") alignment_ = DT_WORDBREAK | DT_LEFT;
    else if (alignment == "Center") alignment_ = DT_WORDBREAK | DT_CENTER;
    else if (alignment == "Right") alignment_ = DT_WORDBREAK | DT_RIGHT;
    Repaint();
}

void CNewLabel::SetTextColor(COLORREF colour) {
    text_ = colour;
    Repaint();
}

void CNewLabel::SetBackgroundColor(const std::string& colour) {
    background_ = ParseColorRef(colour);
    brush_.reset(CreateSolidBrush(background_));
    // A background equal to the button face is not filled, so the page shows through even though a
    // brush was made.
    fill_ = background_ != GetSysColor(COLOR_BTNFACE);
    Repaint();
}

void CNewLabel::SetLink(int flag) {
    // Only 255 turns the link on; turning it off keeps the blue text colour.
    link_ = flag == 255;
    if (link_) text_ = RGB(0, 0, 255);
    RemakeFont();
}

void CNewLabel::Paint(HDC dc) {
    RECT rc;
    GetClientRect(Handle(), &rc);
    if (fill_ && brush_) {
        FillRect(dc, &rc, brush_.get());
    } else {
        // Let the page draw what lies under us, so texts sit on its colour or picture.
        PaintPageUnder(Handle(), dc);
    }
    HFONT font = CurrentFont();
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const std::wstring text = ShownText(dc);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, text_);
    // A path is drawn on one line without word wrap or '&' prefixes; the end ellipsis still cuts
    // text that is too wide after elision.
    const UINT flags =
        path_ ? (alignment_ & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS
              : alignment_;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags);
    if (oldFont) SelectObject(dc, oldFont);
}

std::wstring CNewLabel::ShownText(HDC dc) const {
    // Read and drawn as Unicode: the text may come from a language file of
    // another code page than the system's.
    int length = GetWindowTextLengthW(Handle());
    // One extra character for the terminator; the resize keeps only what was copied, and a failed
    // read gives an empty string.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(Handle(), &text[0], length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    if (!path_) return text;
    RECT rc;
    GetClientRect(Handle(), &rc);
    HFONT font = CurrentFont();
    // The font is selected so the measured widths match the drawn ones, even on a DC where Paint
    // has not selected it.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    auto width = [dc](const std::wstring& s) {
        SIZE size{};
        GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    // The callback measures each candidate string against the client width.
    std::wstring shown = ElideMiddleOfPath(text, rc.right - rc.left, width);
    if (oldFont) SelectObject(dc, oldFont);
    return shown;
}

bool CNewLabel::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
        case WM_ERASEBKGND:
            *result = 1;  // painted whole in WM_PAINT
            return true;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Handle(), &ps);
            Paint(dc);
            EndPaint(Handle(), &ps);
            *result = 0;
            return true;
        }
        case WM_SETTEXT:
            // The static control paints the new text itself; ours must repaint whole.
            *result = Default(msg, wp, lp);
            Repaint();
            return true;
        default:
            return false;
    }
}

}  // namespace qx::pages
