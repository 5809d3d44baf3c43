// The words the window uses for a list it cannot take.
#pragma once
#include "trombela/list/list_error.h"

#include <string>

namespace trombela {

// "Nie można odczytać listy adresów:", the path, what is wrong (with the
// bound that was broken), and the line of the file it was found on.
std::wstring ListErrorMessage(const ListError& error, const ListLimits& limits, const std::wstring& path);

}  // namespace trombela
