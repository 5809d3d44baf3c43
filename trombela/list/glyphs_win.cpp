#include "trombela/list/glyphs_win.h"

#include "trombela/envelope_printer_win.h"

#include <vector>

namespace trombela {

// Which letters a face has does not depend on the device, so a memory
// context of the screen answers for the printer, which need not be chosen
// yet when the list is opened.
PrintFontGlyphs::PrintFontGlyphs(const PrintFont& font)
    : dc_(CreateCompatibleDC(nullptr)), font_(MakePrintFont(font, 96)) {
    if (dc_ && font_) old_ = SelectObject(dc_, font_.get());
}

PrintFontGlyphs::~PrintFontGlyphs() {
    if (dc_) {
        if (old_) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
}

std::wstring PrintFontGlyphs::Missing(const std::wstring& text) const {
    std::wstring missing;
    if (!dc_ || text.empty()) return missing;
    // Plain ASCII is in every face the font dialog offers; only the rest is
    // asked, which keeps a list of ten thousand rows quick to check.
    bool all_ascii = true;
    for (wchar_t c : text)
        if (c >= 0x80) all_ascii = false;
    if (all_ascii) return missing;
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc_, text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return missing;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Line breaks and tabs are reported by the row check itself.
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) continue;
        if (glyphs[i] == 0xFFFF && missing.find(c) == std::wstring::npos) missing += c;
    }
    return missing;
}

}  // namespace trombela
