// The bytes of an address list as text. Spreadsheets and editors here save
// lists either as UTF-8 (with or without the byte-order mark) or in Windows'
// Central European code page 1250; which one a file is, is recognised from
// its bytes, so the user never has to say.
#pragma once
#include "trombela/list/list_error.h"

#include <string>
#include <string_view>
#include <variant>

namespace trombela {

enum class ListEncoding { kUtf8Bom, kUtf8, kCp1250 };

struct ListText {
    std::wstring text;
    ListEncoding encoding = ListEncoding::kCp1250;
};

// With a UTF-8 mark the bytes must be UTF-8; without one, bytes that are
// valid UTF-8 are read as UTF-8 (a Polish text in code page 1250 is never
// valid UTF-8: its letters are lone bytes above 0x7F), anything else as code
// page 1250, which has a character for every byte. A UTF-16 file and a file
// with NUL bytes (not a text at all) are refused with the line they are on.
std::variant<ListText, ListError> DecodeListText(std::string_view bytes, const ListLimits& limits);

}  // namespace trombela
