/*
 * Checks one recipient's parts against the envelope's limits and the print font, collecting every
 * problem into a single readable reason.
 */
#include "trombela/list/row_fit.h"

#include "trombela/cp1250.h"
#include "trombela/polish_texts.h"

namespace trombela {
namespace {

// Part 0 is named as the form field and the rest as numbered lines, so part 2 reads "Wiersz 2".
std::wstring PartName(std::size_t part) {
    if (part == 0) return Cp1250ToWide(texts::kForma);
    return Cp1250ToWide(texts::kListLine) + std::to_wstring(part);
}

// A tab counts as a break too, since every part prints on one line.
bool HasBreak(const std::wstring& s) {
    for (wchar_t c : s)
        if (c == L'\n' || c == L'\r' || c == L'\t') return true;
    return false;
}

}  // namespace

RowFit CheckRow(const Recipient& recipient, const GlyphSource& glyphs) {
    std::wstring reasons;
    auto add = [&](const std::wstring& why) {
        if (!reasons.empty()) reasons += L"; ";
        reasons += why;
    };
    for (std::size_t p = 0; p < kRecipientParts; ++p) {
        const std::wstring& text = recipient[p];
        const std::size_t limit = p == 0 ? kFormChars : kLineChars;
        if (text.size() > limit)
            add(PartName(p) + L": " + std::to_wstring(text.size()) + Cp1250ToWide(texts::kListTooLongMid) +
                std::to_wstring(limit));
        if (HasBreak(text)) add(PartName(p) + L": " + Cp1250ToWide(texts::kListHasBreak));
        const std::wstring missing = glyphs.Missing(text);
        if (!missing.empty()) add(PartName(p) + L": " + Cp1250ToWide(texts::kListNoGlyphs) + missing);
    }
    return RowFit{reasons.empty(), reasons};
}

}  // namespace trombela
