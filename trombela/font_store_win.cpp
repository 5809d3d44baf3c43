/*
 * Keeps the print font in a record file and lets the user change it. ZapiszFonty presets the font
 * dialog from the file, runs it and writes the choice, while CzytajFonty only loads the file. Both
 * find the file through FontFilePath, which uses the data folder once SetFolder has been called. A
 * stored colour is either RGB or a system colour index marked by a high byte of 0xFF.
 */
#include "trombela/font_store_win.h"

#include "trombela/cp1250.h"
#include "trombela/data_folder.h"
#include "trombela/messages.h"
#include "trombela/record_io_win.h"
#include "trombela/user_error.h"

#include <commdlg.h>

namespace trombela {
namespace {

constexpr std::uint32_t kSystemColourFlag = 0xFF000000u;
constexpr std::uint32_t kWindowTextColour = kSystemColourFlag | COLOR_WINDOWTEXT;

int ScreenDpiY() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

COLORREF ResolveColour(std::uint32_t colour) {
    // All eight high bits must be set; the low byte is then the system colour index, so
    // kWindowTextColour gives the current window-text colour.
    if ((colour & kSystemColourFlag) == kSystemColourFlag) return GetSysColor(int(colour & 0xFF));
    return COLORREF(colour & 0x00FFFFFFu);
}

FontDialog::FontDialog() {
    Font.face = "Tahoma";
    Font.size = 8;
    Font.colour = kWindowTextColour;
}

bool FontDialog::Execute(HWND owner) {
    LOGFONTW lf{};
    // Converts points to pixels at the screen's resolution, negative to select character height: 8
    // points at 96 dpi gives -MulDiv(8, 96, 72) = -11.
    lf.lfHeight = -MulDiv(Font.size, ScreenDpiY(), 72);
    lf.lfWeight = (Font.style & kFontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (Font.style & kFontItalic) ? TRUE : FALSE;
    lf.lfUnderline = (Font.style & kFontUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (Font.style & kFontStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, Cp1250ToWide(Font.face).c_str(), LF_FACESIZE);

    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.rgbColors = ResolveColour(Font.colour);
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&cf)) return false;

    const std::optional<std::string> face = WideToCp1250(lf.lfFaceName);
    // Font has not been changed yet, so the previous font stays intact.
    if (!face) throw UserError(UnstorableTextMessage({lf.lfFaceName}));
    Font.face = *face;
    // The dialog reports tenths of a point.
    Font.size = (cf.iPointSize + 5) / 10;
    // The dialog returns plain RGB, so a colour chosen here is stored as its value even if it
    // started as a system colour.
    Font.colour = cf.rgbColors;
    Font.style = std::uint8_t((lf.lfWeight >= FW_BOLD ? kFontBold : 0) | (lf.lfItalic ? kFontItalic : 0) |
                              (lf.lfUnderline ? kFontUnderline : 0) | (lf.lfStrikeOut ? kFontStrikeOut : 0));
    return true;
}

std::wstring Tfont_f::FontFilePath(const std::string& name) const {
    if (folder_) return trombela::FontFilePath(*folder_, name);
    return L"FONT\\" + Cp1250ToWide(name);
}

void Tfont_f::CzytajFonty(const std::string& name) {
    const std::wstring path = FontFilePath(name);
    if (!FileExists(path)) return;
    print_font_ = DecodeFont(ReadRecord(path, kFontRecordSize));
}

bool Tfont_f::ZapiszFonty(HWND owner, const std::string& name) {
    const std::wstring path = FontFilePath(name);
    if (FileExists(path)) FontDialog1.Font = DecodeFont(ReadRecord(path, kFontRecordSize));
    if (!FontDialog1.Execute(owner)) return false;
    WriteRecord(path, EncodeFont(FontDialog1.Font));
    // The record cuts the face name; the font in memory matches the file.
    print_font_ = DecodeFont(EncodeFont(FontDialog1.Font));
    return true;
}

}  // namespace trombela
