// The engine's expansion of path variables in file-list and script texts.
// It differs from the controller's (no square brackets, another token order,
// a snapshot instead of live fields, and the re-rooting step), so it is a
// function of its own.
#pragma once
#include "setup/engine/engine_values.h"

#include <string>
#include <vector>

namespace qx {

// The values read from the controller at expansion time rather than from the
// snapshot. Both folders end in a backslash.
struct LiveInstallValues {
    std::string productCode;
    std::string installDirInForce;
    std::string defaultInstallDir;
};

// Tokens first (fixed order), then the variables in table order, then "\\"
// becomes "\", then the default installation folder is re-rooted onto the one
// in force. A text without "<" and ">" is returned as it is. No step makes the
// text longer than kMaxExpandedText; a replacement that would is skipped.
std::string ExpandPath(const std::string& text, const EngineValues& values,
                       const std::vector<EngineVariable>& variables, const LiveInstallValues& live);

}  // namespace qx
