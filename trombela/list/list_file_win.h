// An address list file read whole into memory, refused by size before any
// byte is read, then handed to the list reader.
#pragma once
#include "trombela/list/list_reader.h"

#include <string>
#include <variant>

namespace trombela {

// A file that cannot be opened or read raises InOutError (record_io_win.h).
std::variant<ListTable, ListError> ReadListFromFile(const std::wstring& path, const ListLimits& limits);

}  // namespace trombela
