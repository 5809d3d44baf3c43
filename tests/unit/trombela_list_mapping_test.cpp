#include "trombela/list/column_mapping.h"
#include "trombela/list/row_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace trombela {
namespace {

ListTable Table(std::vector<std::vector<std::wstring>> rows) {
    ListTable t;
    std::uint32_t line = 1;
    for (auto& fields : rows) t.rows.push_back({std::move(fields), line++});
    return t;
}

TEST(TrombelaListMapping, HeaderRecognisedByItsNames) {
    struct Case {
        std::vector<std::wstring> first;
        bool header;
    } const cases[] = {
        {{L"Forma", L"Imi\x0119 i nazwisko", L"Ulica", L"Kod i miejscowo\x015B\x0107"}, true},
        {{L"FORMA", L"IMIE_I_NAZWISKO"}, true},
        {{L"wiersz 1", L"Wiersz 2"}, true},
        {{L"Pan", L"Jan Nowak", L"ul. Polna 3", L"00-950 Warszawa"}, false},
        {{L"Firma", L"Ulica", L"00-950"}, false},  // a number is data, not a name
        {{L"Forma", L"Nazwa", L"Adres", L"Uwagi"}, true},
        {{L"Forma", L"", L"", L"Nazwa", L""}, true},  // empty fields do not count
        // A recipient whose form of address is a column name is still data.
        {{L"Firma", L"ABC Sp. z o.o.", L"ul. Polna 1", L"00-001 Warszawa"}, false},
        {{L"Forma", L"Uwagi"}, false},  // half is not more than half
        {{L""}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LooksLikeHeader(c.first), c.header) << c.first[0];
}

TEST(TrombelaListMapping, DefaultMappings) {
    const int N = kNoColumn;
    struct Case {
        std::vector<std::wstring> first;
        bool header;
        std::array<int, 5> column;
    } const cases[] = {
        // Without a header: form of address, then four lines.
        {{L"Pan", L"a", L"b"}, false, {0, 1, 2, N, N}},
        {{L"Pan", L"a", L"b", L"c", L"d", L"e", L"f"}, false, {0, 1, 2, 3, 4}},
        // The form found by name wherever it is; the rest in order.
        {{L"Nazwisko", L"Ulica", L"Zwrot", L"Miasto"}, true, {2, 0, 1, 3, N}},
        // Numbered lines go to their line; the others fill the free ones.
        {{L"Wiersz 3", L"Nazwa", L"Wiersz 1", L"Forma"}, true, {3, 2, 1, 0, N}},
        // No form column: the form stays empty.
        {{L"Nazwa", L"Ulica"}, true, {N, 0, 1, N, N}},
    };
    for (const auto& c : cases) {
        const ColumnMapping m = DefaultMapping(Table({c.first, {L"x"}}), c.header);
        EXPECT_EQ(m.column, c.column) << c.first[0];
        EXPECT_EQ(m.has_header, c.header);
        EXPECT_EQ(FirstDataRow(m), c.header ? 1u : 0u);
    }
}

TEST(TrombelaListMapping, RowsMappedAndSummarised) {
    ColumnMapping m;
    m.column = {2, 0, kNoColumn, 1, 7};
    const ListRow row{{L"Jan Nowak", L"00-950 Warszawa", L"Pan"}, 4};
    const Recipient r = MapRow(row, m);
    EXPECT_EQ(r, (Recipient{L"Pan", L"Jan Nowak", L"", L"00-950 Warszawa", L""}));
    EXPECT_EQ(RecipientSummary(r), L"Pan, Jan Nowak, 00-950 Warszawa");
    EXPECT_EQ(RecipientSummary(Recipient{L"", L"a\nb", L"", L"", L"c\td"}), L"a b, c d");
    EXPECT_EQ(HeaderKey(Table({{L"Forma", L"Nazwa"}})), L"Forma\tNazwa");
}

// Glyphs of a font that has ASCII and the Polish letters only.
class PolishFont : public GlyphSource {
public:
    std::wstring Missing(const std::wstring& text) const override {
        static const std::wstring polish = L"\x0105\x0107\x0119\x0142\x0144\x00F3\x015B\x017A\x017C"
                                           L"\x0104\x0106\x0118\x0141\x0143\x00D3\x015A\x0179\x017B";
        std::wstring out;
        for (wchar_t c : text)
            if (c >= 0x80 && polish.find(c) == std::wstring::npos && out.find(c) == std::wstring::npos) out += c;
        return out;
    }
};

TEST(TrombelaListRowFit, RowsThatDoNotFitAreMarkedWithTheReason) {
    const std::wstring line80(80, L'x');
    const std::wstring form20(20, L'p');
    struct Case {
        Recipient r;
        bool fits;
        std::wstring reason;
    } const cases[] = {
        {{L"Pani", L"Anna \x0141\x0119" L"cka", L"ul. \x017B\x00F3\x0142ta 1", L"", L""}, true, L""},
        {{form20, line80, line80, line80, line80}, true, L""},
        {{form20 + L"p", L"a", L"", L"", L""}, false, L"Forma: 21 znak\x00F3w, mie\x015B" L"ci si\x0119 20"},
        {{L"", L"", L"", L"", line80 + L"y"}, false, L"Wiersz 4: 81 znak\x00F3w, mie\x015B" L"ci si\x0119 80"},
        {{L"", L"ul. Polna 1\n00-950 Warszawa", L"", L"", L""}, false, L"Wiersz 1: podzia\x0142 wiersza w polu"},
        {{L"", L"N\x00FA\x00F1" L"ez \x00F1", L"", L"", L""}, false, L"Wiersz 1: czcionka druku nie ma znak\x00F3w \x00FA\x00F1"},
        // Every reason of the row, in the order of its parts.
        {{form20 + L"!", L"", L"\x0416", L"", L""},
         false,
         L"Forma: 21 znak\x00F3w, mie\x015B" L"ci si\x0119 20; Wiersz 2: czcionka druku nie ma znak\x00F3w \x0416"},
    };
    const PolishFont font;
    for (const auto& c : cases) {
        const RowFit fit = CheckRow(c.r, font);
        EXPECT_EQ(fit.fits, c.fits) << c.r[1];
        EXPECT_EQ(fit.reason, c.reason) << c.r[1];
    }
}

}  // namespace
}  // namespace trombela
