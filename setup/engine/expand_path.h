// The engine's expansion of path variables in file-list and script texts.
// It differs from the controller's (no square brackets, another token order,
// a snapshot instead of live fields, and the re-rooting step), so it is a
// function of its own.
#pragma once
#include "setup/engine/engine_values.h"

#include <cstddef>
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
// text longer than `limit`: the first replacement that would is not made and
// the expansion ends there, so its markers are left standing and no later
// step works on a text that is already as long as it may get.
std::string ExpandText(const std::string& text, const EngineValues& values,
                       const std::vector<EngineVariable>& variables, const LiveInstallValues& live,
                       std::size_t limit);

// ExpandText bounded by the longest path (kMaxExpandedPath): paths and every
// other script text.
std::string ExpandPath(const std::string& text, const EngineValues& values,
                       const std::vector<EngineVariable>& variables, const LiveInstallValues& live);

}  // namespace qx
