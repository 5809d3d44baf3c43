/*
 * Decides which column of a parsed list fills each of the five recipient parts, and turns rows
 * into recipients. LooksLikeHeader judges the first row by folding each field to lower-case ASCII
 * letters and digits and matching it against known form and line names. DefaultMapping either
 * takes columns 0..4 in order or, with a header, places named columns first and then gives the
 * rest, in order, to the free lines. MapRow applies a mapping to one row, FirstDataRow skips the
 * header, and HeaderKey gives the text a chosen mapping is remembered by.
 */
#include "trombela/list/column_mapping.h"

#include <algorithm>
#include <cwchar>

namespace trombela {
namespace {

// Lower case ASCII with the Polish letters put to their base letter, and
// nothing but letters and digits kept, so "Imię i nazwisko", "IMIE I
// NAZWISKO" and "imie_i_nazwisko" are one name.
std::wstring Fold(const std::wstring& s) {
    // ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ
    static const wchar_t kFrom[] =
        L"\x0105\x0107\x0119\x0142\x0144\x00F3\x015B\x017A\x017C\x0104\x0106\x0118\x0141\x0143\x00D3\x015A\x0179\x017B";
    static const wchar_t kTo[] = L"acelnoszzacelnoszz";
    std::wstring out;
    for (wchar_t c : s) {
        // The `c` test keeps a NUL character from matching the terminator of kFrom, which wcschr
        // would find. The offset into kFrom picks the letter at the same place in kTo, so both
        // tables must keep the same order and length.
        if (const wchar_t* p = std::wcschr(kFrom, c); p && c) c = kTo[p - kFrom];
        // Only ASCII capitals are lowered here; any other non-ASCII character is dropped by the
        // next line.
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
        if ((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')) out.push_back(c);
    }
    return out;
}

bool IsFormName(const std::wstring& f) {
    return f == L"forma" || f == L"formagrzecznosciowa" || f == L"zwrot" || f == L"tytul" || f == L"panpani" ||
           f == L"title" || f == L"salutation";
}

// "wiersz3", "linia3", "line3", "adres3" -> 3; 0 otherwise.
int NumberedLine(const std::wstring& f) {
    // A stem must be followed by exactly one digit from 1 to 4, the indexes of the four address
    // lines in the mapping. "line2" gives 2, while "line5", "line12" and a bare "line" give 0.
    for (const wchar_t* stem : {L"wiersz", L"linia", L"line", L"adres", L"address"}) {
        const std::wstring s = stem;
        if (f.size() == s.size() + 1 && f.compare(0, s.size(), s) == 0 && f.back() >= L'1' && f.back() <= L'4')
            return f.back() - L'0';
    }
    return 0;
}

bool IsLineName(const std::wstring& f) {
    static const wchar_t* const kNames[] = {
        L"imie",   L"nazwisko",    L"imieinazwisko", L"imienazwisko", L"nazwa",       L"firma",
        L"odbiorca", L"adresat",   L"adres",         L"ulica",        L"ulicainumer", L"kod",
        L"kodpocztowy", L"miejscowosc", L"miasto",   L"poczta",       L"kraj",        L"kodimiejscowosc",
        L"name",   L"company",     L"street",        L"city",         L"zip",         L"postcode",
        L"country",
    };
    for (const wchar_t* n : kNames)
        if (f == n) return true;
    // Numbered names such as "wiersz3" count as line names too.
    return NumberedLine(f) != 0;
}

// True for a field of digits, spaces and hyphens with at least one digit, such as "00-950". An
// empty or all-space field is not a number, so a blank first cell does not rule out a header.
bool IsNumber(const std::wstring& s) {
    bool digit = false;
    for (wchar_t c : s) {
        if (c >= L'0' && c <= L'9') digit = true;
        else if (c != L' ' && c != L'-') return false;
    }
    return digit;
}

}  // namespace

std::size_t ColumnCount(const ListTable& table) {
    std::size_t n = 0;
    // Rows may differ in length, so the widest row decides; an empty table gives 0.
    for (const ListRow& r : table.rows) n = std::max(n, r.fields.size());
    return n;
}

bool LooksLikeHeader(const std::vector<std::wstring>& first_row) {
    std::size_t named = 0, filled = 0;
    for (const std::wstring& field : first_row) {
        // One number anywhere in the row, such as a postcode, marks it as data whatever its other
        // fields hold.
        if (IsNumber(field)) return false;
        const std::wstring f = Fold(field);
        // A field that folds to nothing (blank, or only punctuation) counts toward neither total.
        // A row with no filled field gives 0 > 0, so it is not a header.
        if (f.empty()) continue;
        ++filled;
        if (IsFormName(f) || IsLineName(f)) ++named;
    }
    // More than half: a recipient whose form of address is "Firma" is still
    // a recipient.
    return named * 2 > filled;
}

ColumnMapping DefaultMapping(const ListTable& table, bool has_header) {
    ColumnMapping m;
    m.has_header = has_header;
    const int columns = int(ColumnCount(table));
    if (!has_header || table.rows.empty()) {
        for (std::size_t p = 0; p < kRecipientParts; ++p) m.column[p] = int(p) < columns ? int(p) : kNoColumn;
        return m;
    }
    m.column.fill(kNoColumn);
    const std::vector<std::wstring>& names = table.rows.front().fields;
    std::vector<bool> used(names.size(), false);
    // First pass: only the first form-named column claims part 0, and only the first column with
    // each line number claims that line. Later duplicates are left for the second pass.
    for (std::size_t c = 0; c < names.size(); ++c) {
        const std::wstring f = Fold(names[c]);
        if (m.column[0] == kNoColumn && IsFormName(f)) {
            m.column[0] = int(c);
            used[c] = true;
        } else if (const int n = NumberedLine(f); n && m.column[std::size_t(n)] == kNoColumn) {
            m.column[std::size_t(n)] = int(c);
            used[c] = true;
        }
    }
    std::size_t next = 1;
    for (std::size_t c = 0; c < names.size(); ++c) {
        if (used[c]) continue;
        while (next < kRecipientParts && m.column[next] != kNoColumn) ++next;
        // Once all four lines are taken, the remaining columns stay unmapped.
        if (next >= kRecipientParts) break;
        m.column[next++] = int(c);
    }
    return m;
}

Recipient MapRow(const ListRow& row, const ColumnMapping& mapping) {
    Recipient r;
    for (std::size_t p = 0; p < kRecipientParts; ++p) {
        const int c = mapping.column[p];
        // A negative index (kNoColumn), or a column past the end of a short row, leaves that part
        // empty.
        if (c >= 0 && std::size_t(c) < row.fields.size()) r[p] = row.fields[std::size_t(c)];
    }
    return r;
}

std::size_t FirstDataRow(const ColumnMapping& mapping) { return mapping.has_header ? 1 : 0; }

std::wstring RecipientSummary(const Recipient& r) {
    std::wstring out;
    for (const std::wstring& part : r) {
        if (part.empty()) continue;
        if (!out.empty()) out += L", ";
        // Line breaks and tabs inside a part become spaces so the summary stays one line. The
        // parts "Pan", "" and "Jan\nKowalski" give "Pan, Jan Kowalski".
        for (wchar_t c : part) out.push_back(c == L'\n' || c == L'\r' || c == L'\t' ? L' ' : c);
    }
    return out;
}

std::wstring HeaderKey(const ListTable& table) {
    std::wstring key;
    // An empty table gives an empty key.
    if (table.rows.empty()) return key;
    for (std::size_t i = 0; i < table.rows.front().fields.size(); ++i) {
        // Empty header fields still add their tab, so "A;;B" and "A;B" give different keys.
        if (i) key += L'\t';
        key += table.rows.front().fields[i];
    }
    return key;
}

}  // namespace trombela
