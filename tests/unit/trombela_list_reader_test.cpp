#include "trombela/list/list_messages.h"
#include "trombela/list/list_reader.h"
#include "trombela/list/list_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trombela {
namespace {

using Rows = std::vector<std::vector<std::wstring>>;

Rows Fields(const ListTable& t) {
    Rows out;
    for (const ListRow& r : t.rows) out.push_back(r.fields);
    return out;
}

ListTable Read(const std::string& bytes, const ListLimits& limits = {}) {
    auto result = ReadListFile(bytes, limits);
    if (auto* e = std::get_if<ListError>(&result)) {
        ADD_FAILURE() << "refused: fault " << int(e->fault) << " at line " << e->line;
        return {};
    }
    return std::get<ListTable>(result);
}

// "Łęcka" in each encoding the reader recognises, and what it must not take
// for UTF-8.
TEST(TrombelaListText, RecognisesUtf8WithAndWithoutMarkAndCodePage1250) {
    const std::wstring name = L"Pani;Anna \x0141\x0119" L"cka";
    struct Case {
        std::string bytes;
        ListEncoding encoding;
    } const cases[] = {
        {"\xEF\xBB\xBFPani;Anna \xC5\x81\xC4\x99" "cka", ListEncoding::kUtf8Bom},
        {"Pani;Anna \xC5\x81\xC4\x99" "cka", ListEncoding::kUtf8},
        {"Pani;Anna \xA3\xEA" "cka", ListEncoding::kCp1250},
    };
    for (const auto& c : cases) {
        auto r = DecodeListText(c.bytes, ListLimits{});
        ASSERT_TRUE(std::holds_alternative<ListText>(r)) << c.bytes;
        EXPECT_EQ(std::get<ListText>(r).text, name) << c.bytes;
        EXPECT_EQ(std::get<ListText>(r).encoding, c.encoding) << c.bytes;
    }
    // Code page 1250 text whose bytes happen to start like a UTF-8 sequence
    // ("Łó" is A3 F3, "ść" is 9C E6) is still code page 1250.
    auto r = DecodeListText("\xE6\x9C" "dzie\xF3\xA3", ListLimits{});
    ASSERT_TRUE(std::holds_alternative<ListText>(r));
    EXPECT_EQ(std::get<ListText>(r).text, L"\x0107\x015B" L"dzie\x00F3\x0141");
    // Outside the Basic Multilingual Plane: one character, whatever a wide
    // character is here.
    r = DecodeListText("\xF0\x9F\x93\xAE", ListLimits{});
    ASSERT_TRUE(std::holds_alternative<ListText>(r));
    EXPECT_EQ(std::get<ListText>(r).encoding, ListEncoding::kUtf8);
    EXPECT_EQ(std::get<ListText>(r).text.size(), sizeof(wchar_t) == 2 ? 2u : 1u);
}

TEST(TrombelaListReader, SeparatorFromTheFirstLine) {
    struct Case {
        const wchar_t* text;
        wchar_t separator;
    } const cases[] = {
        {L"a;b;c\nd,e,f,g,h", L';'},
        {L"a,b,c", L','},
        {L"a\tb\tc", L'\t'},
        {L"Kowalski, Jan;ul. Długa 1;Warszawa", L';'},  // more ';' than ','
        {L"\"a;b;c\",d,e", L','},                       // quoted separators do not count
        {L"a;b,c\tZ", L';'},                            // a tie: ';' first
        {L"a\tb,c", L'\t'},                             // then tab
        {L"Jan Kowalski", L';'},                        // one column
        {L"a,b\nc;d;e;f", L','},                        // only the first line counts
    };
    for (const auto& c : cases) EXPECT_EQ(DetectSeparator(c.text), c.separator) << c.text;
}

TEST(TrombelaListReader, FieldsQuotesAndLineBreaks) {
    struct Case {
        std::string bytes;
        Rows rows;
        std::vector<std::uint32_t> lines;  // line each row starts on
    } const cases[] = {
        {"Pan;Jan Nowak;ul. Polna 3\r\nPani;Anna Kos;ul. Lipowa 7\r\n",
         {{L"Pan", L"Jan Nowak", L"ul. Polna 3"}, {L"Pani", L"Anna Kos", L"ul. Lipowa 7"}},
         {1, 2}},
        // Doubled quotes, a quoted separator, padding before a quote.
        {"\"Firma \"\"Wi\xC5\x9Bnia\"\"\", \"ul. D\xC5\x82uga 1, lok. 2\",x\n",
         {{L"Firma \"Wi\x015Bnia\"", L"ul. D\x0142uga 1, lok. 2", L"x"}},
         {1}},
        // Line breaks inside quotes (CR LF, LF, CR) come out as LF, and the
        // rows after them know their line of the file.
        {"Pan;\"Jan\r\nNowak\";a\nPani;\"Anna\nKos\rZ\";b\nPan;c;d",
         {{L"Pan", L"Jan\nNowak", L"a"}, {L"Pani", L"Anna\nKos\nZ", L"b"}, {L"Pan", L"c", L"d"}},
         {1, 3, 6}},
        // Old Mac line ends; a quote inside an unquoted field is a letter.
        {"a;b 12\" x\rc;d\r", {{L"a", L"b 12\" x"}, {L"c", L"d"}}, {1, 2}},
        // Empty fields kept; blank lines and lines of empty fields skipped.
        {"\n;Jan;;\n\n;;;\n \t\nPani;;x\n;;;\n", {{L"", L"Jan", L"", L""}, {L"Pani", L"", L"x"}}, {2, 6}},
        // Tab separated, ragged rows, the last line without a line break.
        {"Pan\tJan\nPani\tAnna\tKos\tul. 1", {{L"Pan", L"Jan"}, {L"Pani", L"Anna", L"Kos", L"ul. 1"}}, {1, 2}},
        // An empty quoted field and a quoted field at the end of the file.
        {"\"\";\"a\"", {{L"", L"a"}}, {1}},
    };
    for (const auto& c : cases) {
        const ListTable t = Read(c.bytes);
        EXPECT_EQ(Fields(t), c.rows) << c.bytes;
        std::vector<std::uint32_t> lines;
        for (const ListRow& r : t.rows) lines.push_back(r.line);
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

TEST(TrombelaListReader, DamagedFilesAreRefusedWithTheirLine) {
    struct Case {
        std::string bytes;
        ListFault fault;
        std::uint32_t line;
    } const cases[] = {
        {"", ListFault::kEmpty, 0},
        {"\r\n\r\n;;;\r\n", ListFault::kEmpty, 0},
        {"a;b\nc;\"d\ne;f\n", ListFault::kUnclosedQuote, 2},
        {"a;b\n\"c\"x;d\n", ListFault::kAfterQuote, 2},
        {"a;\"b\nc\" d\n", ListFault::kAfterQuote, 2},
        {"\xEF\xBB\xBF" "a;b\nc;\xA3\xEA\n", ListFault::kBadUtf8, 2},
        {"\xFF\xFE" "a\0;\0b\0", ListFault::kUtf16, 1},
        {"\xFE\xFF\0a\0;\0b", ListFault::kUtf16, 1},
        {std::string("a;b\nc\r\nd;e\0f", 12), ListFault::kNulByte, 3},
    };
    for (const auto& c : cases) {
        auto r = ReadListFile(c.bytes, ListLimits{});
        ASSERT_TRUE(std::holds_alternative<ListError>(r)) << c.bytes;
        EXPECT_EQ(std::get<ListError>(r).fault, c.fault) << c.bytes;
        EXPECT_EQ(std::get<ListError>(r).line, c.line) << c.bytes;
    }
}

// Each bound holds exactly: at the bound the list is read whole, one past
// it the list is refused, never cut.
TEST(TrombelaListReader, BoundsAreKeptExactly) {
    ListLimits small;
    small.max_bytes = 64;
    small.max_rows = 3;
    small.max_fields = 3;
    small.max_field_chars = 5;
    struct Case {
        std::string bytes;
        bool read;
        ListFault fault;
        std::uint32_t line;
    } const cases[] = {
        {"a\nb\nc\n", true, {}, 0},
        {"a\nb\n\nc\nd\n", false, ListFault::kTooManyRows, 5},
        {"a;b;c", true, {}, 0},
        {"a;b\nc;d;e;f", false, ListFault::kTooManyFields, 2},
        {"abcde;\"ab\"\"c\"", true, {}, 0},
        {"abcde\nabcdef", false, ListFault::kFieldTooLong, 2},
        {"\"ab\ncdef\"", false, ListFault::kFieldTooLong, 2},  // the break counts as a character
        {std::string(64, 'a').replace(5, 1, "\n").replace(11, 1, "\n"), false, ListFault::kFieldTooLong, 3},
        {std::string(65, ';'), false, ListFault::kTooLarge, 0},
    };
    for (const auto& c : cases) {
        auto r = ReadListFile(c.bytes, small);
        EXPECT_EQ(std::holds_alternative<ListTable>(r), c.read) << c.bytes;
        if (auto* e = std::get_if<ListError>(&r)) {
            EXPECT_EQ(e->fault, c.fault) << c.bytes;
            EXPECT_EQ(e->line, c.line) << c.bytes;
        }
    }
}

// A list of the size a mailing reaches is read whole with the default bounds.
TEST(TrombelaListReader, TenThousandRows) {
    std::string bytes = "\xEF\xBB\xBF" "Forma;Imi\xC4\x99 i nazwisko;Ulica;Kod i miejscowo\xC5\x9B\xC4\x87\r\n";
    for (int i = 1; i <= 10000; ++i)
        bytes += "Pan;Jan Nowak " + std::to_string(i) + ";ul. Polna " + std::to_string(i) + ";00-950 Warszawa\r\n";
    const ListTable t = Read(bytes);
    ASSERT_EQ(t.rows.size(), 10001u);
    EXPECT_EQ(t.rows.back().fields[1], L"Jan Nowak 10000");
    EXPECT_EQ(t.rows.back().line, 10001u);
}

TEST(TrombelaListReader, MessagesNameTheFaultTheBoundAndTheLine) {
    ListLimits limits;
    const std::wstring m = ListErrorMessage({ListFault::kFieldTooLong, 12}, limits, L"C:\\listy\\a.csv");
    EXPECT_EQ(m, L"Nie mo\x017Cna odczyta\x0107 listy adres\x00F3w:\nC:\\listy\\a.csv\n"
                 L"Pole jest d\x0142u\x017Csze ni\x017C 1000 znak\x00F3w.\nLinia pliku: 12");
    // A fault of the whole file has no line.
    const std::wstring big = ListErrorMessage({ListFault::kTooLarge, 0}, limits, L"x");
    EXPECT_EQ(big.find(L"Linia"), std::wstring::npos);
    EXPECT_NE(big.find(L" 8 MB."), std::wstring::npos);
}

}  // namespace
}  // namespace trombela
