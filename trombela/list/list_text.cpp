/*
 * Turns the raw bytes of an address list into wide text and reports which encoding was found.
 * DecodeListText first applies the size bound, the UTF-16 marks and the NUL search. It then tries
 * strict UTF-8 through DecodeUtf8, after the mark or over the whole file, and falls back to code
 * page 1250 when that fails. LineAt turns a byte offset into the line an error reports.
 */
#include "trombela/list/list_text.h"

#include "trombela/cp1250.h"

#include <cstdint>

namespace trombela {
namespace {

// Line of the byte at `end`, counting CR LF, LF and CR as one break each.
std::uint32_t LineAt(std::string_view bytes, std::size_t end) {
    // Lines count from 1; e.g. bytes a, CR, LF, b, CR, c with end at c (offset 5) give 3: the CR
    // before LF adds nothing, while the LF and the lone CR add one each.
    std::uint32_t line = 1;
    for (std::size_t i = 0; i < end && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') ++line;
        else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ++line;
    }
    return line;
}

void Append(std::wstring& out, std::uint32_t cp) {
    // Where wchar_t is 16 bits, a code point above U+FFFF becomes a surrogate pair; e.g. U+1F600
    // less 0x10000 is 0xF600, giving 0xD83D and then 0xDE00.
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(wchar_t(0xD800 + (cp >> 10)));
            out.push_back(wchar_t(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(wchar_t(cp));
}

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF). Returns the offset of the first bad byte, or npos.
std::size_t DecodeUtf8(std::string_view s, std::wstring& out) {
    out.clear();
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(wchar_t(b0));
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp, min;
        // The lead byte gives the number of continuation bytes and its own payload bits; min is
        // the smallest code point that length may carry, so longer forms of smaller values are
        // refused below.
        if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, min = 0x80;
        else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, min = 0x800;
        else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, min = 0x10000;
        else return i;
        // Fewer than `extra` bytes follow the lead, so the sequence is cut off by the end of the
        // text.
        if (s.size() - i <= std::size_t(extra)) return i;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        Append(out, cp);
        i += std::size_t(extra) + 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::variant<ListText, ListError> DecodeListText(std::string_view bytes, const ListLimits& limits) {
    if (bytes.size() > limits.max_bytes) return ListError{ListFault::kTooLarge, 0};
    // Checked before the NUL search, since UTF-16 text of Latin letters is full of zero bytes and
    // would otherwise be reported as kNulByte.
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        return ListError{ListFault::kUtf16, 1};
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return ListError{ListFault::kNulByte, LineAt(bytes, nul)};
    ListText out;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        const std::size_t bad = DecodeUtf8(bytes.substr(3), out.text);
        // `bad` counts from after the three mark bytes, so 3 is added back before the line is
        // found.
        if (bad != std::string_view::npos) return ListError{ListFault::kBadUtf8, LineAt(bytes, bad + 3)};
        out.encoding = ListEncoding::kUtf8Bom;
        return out;
    }
    if (DecodeUtf8(bytes, out.text) == std::string_view::npos) {
        out.encoding = ListEncoding::kUtf8;
        return out;
    }
    // No mark and not valid UTF-8: code page 1250 is the last choice, taken with no error check.
    out.text = Cp1250ToWide(bytes);
    out.encoding = ListEncoding::kCp1250;
    return out;
}

}  // namespace trombela
