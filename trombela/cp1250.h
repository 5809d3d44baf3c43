// Code page 1250, the code page of every text the program stores. Windows and
// paths are handled as UTF-16 throughout; only the record files need these
// bytes, so conversion happens there and nowhere else. Both directions are
// exact: every byte has one character (the five bytes the code page leaves
// unassigned stand for the control characters of the same number, as the
// system's own conversion has it), so any stored record reads back and is
// written again unchanged, and a character the code page lacks is reported
// instead of being replaced by a look-alike letter.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace trombela {

std::wstring Cp1250ToWide(std::string_view bytes);

// Nullopt when `text` holds a character code page 1250 has no byte for.
std::optional<std::string> WideToCp1250(std::wstring_view text);

// The characters of `text` that code page 1250 cannot hold, each once, in
// the order they first appear; empty when the whole text can be stored.
std::wstring UnstorableCharacters(std::wstring_view text);

}  // namespace trombela
