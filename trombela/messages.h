// The wording of the window's error messages, built in one place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace trombela {

// "Błąd wejścia/wyjścia 5." and the file's path on the next line.
std::wstring InOutErrorMessage(std::uint32_t code, const std::wstring& path);

// Texts the records cannot hold, with the characters at fault, ending with
// the note that nothing was saved.
std::wstring UnstorableTextMessage(const std::vector<std::wstring>& texts);

// A logo path longer than its record field holds.
std::wstring PathTooLongMessage(const std::wstring& path);

}  // namespace trombela
