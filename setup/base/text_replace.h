// Plain text replacement shared by the controller's and the engine's
// expansions and by the small rules that cut markers out of script values.
// Every function here builds its result in one left-to-right pass, so the
// cost is linear in the text and the result however many occurrences there
// are (replacing in place moved the rest of the text for every occurrence).
#pragma once
#include <cstddef>
#include <string>

namespace qx {

// Every occurrence of `from` replaced by `to`, left to right; a replacement
// is never searched again, so a `to` that contains `from` cannot loop. An
// empty `from` changes nothing. The result is cut at `limit` characters: the
// controller's expansion of captions and script values keeps what fits.
std::string ReplacedAll(const std::string& text, const std::string& from, const std::string& to,
                        std::size_t limit = std::string::npos);

// ReplacedAll without a limit, in place.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

// The same, but only when the whole result stays within `limit` characters;
// otherwise the text is left as it was and false is returned. The engine's
// path expansion uses it: a path cut short would install to the wrong place,
// while a marker left standing shows what went wrong.
bool ReplaceAllBounded(std::string& text, const std::string& from, const std::string& to, std::size_t limit);

}  // namespace qx
