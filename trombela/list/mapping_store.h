// Column mappings remembered by the header of the list they were made for,
// so the next list with the same header opens mapped the same way. They are
// kept in one small UTF-8 text file in the data folder, a line per header,
// newest first:
//
//   1 <TAB> c0 c1 c2 c3 c4 <TAB> name <TAB> name ...
//
// "1" is the line's version, c0..c4 the columns of the form of address and
// the four lines (-1 for none), then the header's names with backslash,
// tab and line breaks written as \\, \t, \n and \r. A line this program
// cannot read is skipped, never fatal: at worst a list opens with the
// default mapping.
#pragma once
#include "trombela/list/column_mapping.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trombela {

struct RememberedMapping {
    std::wstring header;  // HeaderKey of the list
    std::array<int, kRecipientParts> column{};
};

// Bounds of the file: entries kept, and the bytes read at most.
constexpr std::size_t kMappingsKept = 64;
constexpr std::size_t kMappingFileBytes = 512 * 1024;

std::vector<RememberedMapping> ParseMappings(std::string_view bytes);
std::string EncodeMappings(const std::vector<RememberedMapping>& mappings);

// The remembered mapping for `header` (a mapping with a header), if any,
// with columns the table does not have left empty.
std::optional<ColumnMapping> FindMapping(const std::vector<RememberedMapping>& mappings, const std::wstring& header,
                                         std::size_t columns);
// Puts `mapping` first for `header`, dropping an older one for the same
// header and the oldest beyond kMappingsKept.
void RememberMapping(std::vector<RememberedMapping>& mappings, const std::wstring& header,
                     const ColumnMapping& mapping);

}  // namespace trombela
