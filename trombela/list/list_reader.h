// Rows and fields of an address list, as the common spreadsheet programs
// write them: one row a line, fields split by ';', ',' or a tab (whichever
// the first line uses most), a field in double quotes may hold the separator,
// line breaks and doubled quotes. A quote inside an unquoted field is kept as
// a letter, as those programs read it back.
#pragma once
#include "trombela/list/list_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trombela {

struct ListRow {
    std::vector<std::wstring> fields;
    std::uint32_t line = 0;  // line of the file the row starts on
};

struct ListTable {
    wchar_t separator = L';';
    std::vector<ListRow> rows;  // every row, the first line included
};

// The separator of the first line: the one of ';', tab and ',' found most
// often outside quotes (ties in that order); ';' when there is none.
wchar_t DetectSeparator(std::wstring_view text);

// Splits the text into rows. Rows that hold nothing but empty fields (the
// blank lines and ";;;;" lines spreadsheets leave at the end) are left out.
// Any bound of `limits` broken refuses the whole list.
std::variant<ListTable, ListError> ReadListTable(std::wstring_view text, const ListLimits& limits);

// The bytes of a list file, decoded and split; the one entry the window uses.
std::variant<ListTable, ListError> ReadListFile(std::string_view bytes, const ListLimits& limits);

}  // namespace trombela
