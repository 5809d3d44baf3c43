// The print font's glyphs, for the row checks of an address list: a letter
// the font lacks would print as an empty box or as another font's letter.
#pragma once
#include "setup/base/unique_handle.h"
#include "trombela/font_record.h"
#include "trombela/list/row_fit.h"

#include <windows.h>

namespace trombela {

class PrintFontGlyphs : public GlyphSource {
public:
    explicit PrintFontGlyphs(const PrintFont& font);
    ~PrintFontGlyphs() override;
    PrintFontGlyphs(const PrintFontGlyphs&) = delete;
    PrintFontGlyphs& operator=(const PrintFontGlyphs&) = delete;

    std::wstring Missing(const std::wstring& text) const override;

private:
    HDC dc_ = nullptr;
    unique_hfont font_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace trombela
