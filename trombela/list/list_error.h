// What can be wrong with an address list as a whole, and the bounds a list
// is held to. A list that breaks one is refused entirely, with the line it
// was found on; nothing is cut to fit.
#pragma once
#include <cstddef>
#include <cstdint>

namespace trombela {

struct ListLimits {
    // Well above the 10,000 rows a mailing list is expected to reach, and
    // small enough that a list in memory stays a few megabytes.
    std::size_t max_bytes = 8u * 1024 * 1024;
    std::size_t max_rows = 50000;
    std::size_t max_fields = 32;
    // Characters of one field (UTF-16 units); a recipient line holds far
    // fewer, so a longer field can only be a damaged file.
    std::size_t max_field_chars = 1000;
};

enum class ListFault {
    kEmpty,          // no row at all
    kTooLarge,       // more bytes than max_bytes
    kUtf16,          // a UTF-16 byte-order mark
    kBadUtf8,        // a UTF-8 mark, then bytes that are not UTF-8
    kNulByte,        // a NUL byte: not a text file
    kUnclosedQuote,  // a quoted field runs to the end of the file
    kAfterQuote,     // text between a closing quote and the separator
    kTooManyRows,
    kTooManyFields,
    kFieldTooLong,
};

struct ListError {
    ListFault fault = ListFault::kEmpty;
    std::uint32_t line = 0;  // 1-based line of the file; 0 for the file as a whole
};

}  // namespace trombela
