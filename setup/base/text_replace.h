// Plain text replacement shared by the controller's and the engine's
// expansions and by the small rules that cut markers out of script values.
#pragma once
#include <cstddef>
#include <string>

namespace qx {

// Replaces every occurrence of from, left to right; a replacement is never
// searched again, so a "to" that contains "from" cannot loop. An empty
// "from" changes nothing.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

// The same, but only when the result stays within limit characters; otherwise
// the text is left as it was and false is returned. Expansions of package texts
// use it, so a chain of values that each repeat the next one's marker cannot
// grow a text without bound.
bool ReplaceAllBounded(std::string& text, const std::string& from, const std::string& to, std::size_t limit);

}  // namespace qx
