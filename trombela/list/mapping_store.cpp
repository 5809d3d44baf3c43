/*
 * Keeps remembered column mappings, one per list header, in a small text file. EncodeMappings
 * writes one line per mapping: a "1" tag, the columns separated by spaces, then the header's names
 * joined by tabs, in UTF-8 with CR LF. Each name is escaped so that its tabs and line breaks
 * cannot split the line. ParseMappings reads such text back through the list decoder, skipping
 * lines it cannot read and headers already seen, up to kMappingsKept. RememberMapping puts the
 * newest mapping first, and FindMapping drops columns the current list does not have.
 */
#include "trombela/list/mapping_store.h"

#include "trombela/list/list_text.h"

#include <algorithm>
#include <cstdlib>

namespace trombela {
namespace {

// Longest header kept: a list's header can be no longer than its bounds
// allow, and a longer line in the file is damage.
constexpr std::size_t kHeaderChars = 32 * 1001;

// A tab, line break or backslash becomes a backslash and a letter, so a name never holds the tab
// that separates names or a line end; doubling the backslash keeps a name holding a backslash and
// t apart from one holding a tab.
std::wstring Escape(const std::wstring& s) {
    std::wstring out;
    for (wchar_t c : s) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\t': out += L"\\t"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool Unescape(std::wstring_view s, std::wstring& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != L'\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end, or before any letter other than the four Escape writes,
        // makes the whole line unreadable.
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case L'\\': out += L'\\'; break;
        case L't': out += L'\t'; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        default: return false;
        }
    }
    return true;
}

std::string ToUtf8(const std::wstring& w) {
    std::string out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        std::uint32_t c = std::uint32_t(w[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // A high half followed by a low half is joined into one code point; e.g. 0xD83D and
            // 0xDE00 give U+1F600.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (std::uint32_t(w[++i]) - 0xDC00);
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone half cannot be written
        // One byte below 0x80, two below 0x800, three below 0x10000, four beyond.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// "c0 c1 c2 c3 c4", each -1 or a column below the field bound.
bool ParseColumns(std::wstring_view s, std::array<int, kRecipientParts>& column) {
    std::size_t at = 0;
    for (std::size_t p = 0; p < kRecipientParts; ++p) {
        if (p > 0) {
            // Every part after the first needs exactly one space before it.
            if (at >= s.size() || s[at] != L' ') return false;
            ++at;
        }
        bool negative = false;
        if (at < s.size() && s[at] == L'-') negative = true, ++at;
        int value = 0, digits = 0;
        while (at < s.size() && s[at] >= L'0' && s[at] <= L'9' && digits < 3) value = value * 10 + (s[at++] - L'0'), ++digits;
        if (digits == 0) return false;
        if (negative) {
            // Only "-1" is accepted as negative and stands for kNoColumn; e.g. "-0" or "-5" fail.
            if (value != 1) return false;
            value = kNoColumn;
        }
        column[p] = value;
    }
    // Anything after the last column, even a trailing space, fails.
    return at == s.size();
}

}  // namespace

std::vector<RememberedMapping> ParseMappings(std::string_view bytes) {
    std::vector<RememberedMapping> out;
    // A longer file is cut to the bound rather than refused whole by DecodeListText.
    if (bytes.size() > kMappingFileBytes) bytes = bytes.substr(0, kMappingFileBytes);
    ListLimits limits;
    limits.max_bytes = kMappingFileBytes;
    auto decoded = DecodeListText(bytes, limits);
    // An undecodable file yields no mappings.
    if (!std::holds_alternative<ListText>(decoded)) return out;
    const std::wstring& text = std::get<ListText>(decoded).text;
    std::size_t start = 0;
    while (start < text.size() && out.size() < kMappingsKept) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring_view line(text.data() + start, end - start);
        start = end + 1;
        // CR LF endings written by EncodeMappings leave a CR, removed here.
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        // Lines without the "1" tag, and overlong lines, are skipped rather than failing the file.
        if (line.size() > kHeaderChars + 64 || line.substr(0, 2) != L"1\t") continue;
        line.remove_prefix(2);
        const std::size_t tab = line.find(L'\t');
        if (tab == std::wstring_view::npos) continue;
        RememberedMapping m;
        if (!ParseColumns(line.substr(0, tab), m.column)) continue;
        // The names, tab-separated, make the header key as HeaderKey makes it.
        std::wstring key, name;
        bool ok = true;
        std::wstring_view rest = line.substr(tab + 1);
        for (;;) {
            const std::size_t next = rest.find(L'\t');
            // Past the last tab, find gives npos and substr(0, npos) takes the rest, so the last
            // name is read like the others.
            if (!Unescape(rest.substr(0, next), name)) {
                ok = false;
                break;
            }
            key += name;
            if (next == std::wstring_view::npos) break;
            key += L'\t';
            rest.remove_prefix(next + 1);
        }
        if (!ok) continue;
        m.header = std::move(key);
        // On a repeated header the first line wins; RememberMapping keeps the newest first, so
        // that is the latest one.
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const RememberedMapping& o) { return o.header == m.header; });
        if (!seen) out.push_back(std::move(m));
    }
    return out;
}

std::string EncodeMappings(const std::vector<RememberedMapping>& mappings) {
    std::string out;
    for (const RememberedMapping& m : mappings) {
        std::wstring line = L"1\t";
        for (std::size_t p = 0; p < kRecipientParts; ++p) {
            if (p) line += L' ';
            line += std::to_wstring(m.column[p]);
        }
        line += L'\t';
        // Names are escaped one by one; the tabs between them stay tabs.
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = m.header.find(L'\t', from);
            line += Escape(m.header.substr(from, tab == std::wstring::npos ? std::wstring::npos : tab - from));
            if (tab == std::wstring::npos) break;
            line += L'\t';
            from = tab + 1;
        }
        // Lines are written as UTF-8 without a mark, which ParseMappings reads back as plain
        // UTF-8.
        out += ToUtf8(line) + "\r\n";
    }
    return out;
}

std::optional<ColumnMapping> FindMapping(const std::vector<RememberedMapping>& mappings, const std::wstring& header,
                                         std::size_t columns) {
    for (const RememberedMapping& m : mappings) {
        if (m.header != header) continue;
        ColumnMapping out;
        out.has_header = true;
        for (std::size_t p = 0; p < kRecipientParts; ++p)
            out.column[p] = m.column[p] >= 0 && std::size_t(m.column[p]) < columns ? m.column[p] : kNoColumn;
        return out;
    }
    return std::nullopt;
}

void RememberMapping(std::vector<RememberedMapping>& mappings, const std::wstring& header,
                     const ColumnMapping& mapping) {
    // Any older entry for the same header is removed, so each header appears once.
    mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                  [&](const RememberedMapping& m) { return m.header == header; }),
                   mappings.end());
    mappings.insert(mappings.begin(), RememberedMapping{header, mapping.column});
    // Trimming the end drops the least recently remembered mappings.
    if (mappings.size() > kMappingsKept) mappings.resize(kMappingsKept);
}

}  // namespace trombela
