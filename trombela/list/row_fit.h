// Whether a row of a list can be printed as it stands: every part must fit
// what its field on the envelope holds, on one line, in letters the print
// font has. A row that does not is shown marked and left out of the print
// until the list is corrected; nothing is cut or replaced to make it fit.
#pragma once
#include "trombela/list/column_mapping.h"

#include <string>

namespace trombela {

// The form of address holds what its stored field holds; an address line
// what a sender line holds.
constexpr std::size_t kFormChars = 20;
constexpr std::size_t kLineChars = 80;

// The print font's side of the check, asked of the printer's font on
// Windows and of a table in the tests.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The characters of `text` the font has no glyph for, each once.
    virtual std::wstring Missing(const std::wstring& text) const = 0;
};

struct RowFit {
    bool fits = true;
    std::wstring reason;  // why not, in the window's words; empty when it fits
};

RowFit CheckRow(const Recipient& recipient, const GlyphSource& glyphs);

}  // namespace trombela
