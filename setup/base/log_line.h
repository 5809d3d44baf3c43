// The text of one uninstall-log line. The maintenance program trusts each
// line for what it removes, so a value that could end its line early or
// start another one is never written.
#pragma once
#include <string>

namespace qx {

// True when the text holds a byte below 0x20 or DEL: CR and LF end a line of
// the log, an INI file or a registry text, and the others have no place in a
// path, a name or a command line.
bool HoldsControlCharacter(const std::string& text);

// "key=value" followed by CR LF, both texts ending at a NUL as a formatted
// line would; the empty text when either holds a control character, so the
// line is not written at all.
std::string UninstallLogLine(const std::string& key, const std::string& value);

}  // namespace qx
