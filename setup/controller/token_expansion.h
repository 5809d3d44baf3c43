// The controller's expansion of path variables in script values and captions.
#pragma once
#include "setup/base/table_limits.h"
#include "setup/base/text_replace.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qx {

// The controller's own values, as the tokens stand for them. Shell folders are
// without trailing backslash; the folders noted below carry one.
struct TokenValues {
    std::string programFiles;
    std::string systemFolder;     // with backslash
    std::string windowsFolder;
    std::string commonFiles;
    std::string windowsVolume;
    std::string favorites;
    std::string personal;
    std::string pictures;
    std::string tempFolder;       // with backslash
    std::string sendTo;
    std::string fonts;
    std::string appData;
    std::string productName;
    std::string currentDrive;     // with backslash
    std::string currentDirectory; // with backslash
    std::string installDir;       // with backslash
    std::string productCode;
    std::string userName;
    std::string companyName;
    std::string publisher;
    std::string productVersion;
};

using ScriptVariables = std::vector<std::pair<std::string, std::string>>;

// The longest text an expansion may produce: the longest path the system
// accepts. Script variables may name each other, so every variable can
// multiply the text; a few chained ones would otherwise grow one caption to
// gigabytes.
constexpr std::size_t kMaxExpandedLength = static_cast<std::size_t>(kMaxExpandedPath);

// The controller's expansion; the result is at most kMaxExpandedLength long.
std::string ExpandTokens(const std::string& text, const TokenValues& values, const ScriptVariables& variables);

}  // namespace qx
