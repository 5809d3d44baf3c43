// Path-variable markers (<InstallDir>, <MyVariable>) that nothing expands:
// setup leaves an unknown marker in the text, so a misspelt one ends up in a
// folder name or a caption.
#include <algorithm>
#include <cctype>
#include <string>

#include "setup/controller/token_expansion.h"
#include "tools/qxpack/lint_context.h"
#include "tools/qxpack/lint_script_keys.h"

namespace qx::lint {

namespace {

constexpr const char* kResourceDir = "<ResourceDir>";

// The longest marker looked at; longer bracketed texts are prose.
constexpr std::size_t kLongestMarker = 64;

bool MarkerChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '_' || ch == '-' || ch == '.';
}

// "<Name>" runs: a letter right after "<", then letters, digits, blanks,
// "_", "-" or "." up to ">". "< Back" and "Next >" are no markers.
std::vector<std::string> Markers(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 1]))) continue;
        std::size_t end = at + 1;
        while (end < text.size() && end - at <= kLongestMarker && MarkerChar(text[end])) ++end;
        if (end < text.size() && text[end] == '>') found.push_back(text.substr(at, end - at + 1));
    }
    return found;
}

// A token of the controller's expansion: it is replaced when expanded. Asked
// of the expansion itself, so the list is the one setup uses.
bool KnownToken(const std::string& marker) {
    TokenValues v;
    for (std::string* field : {&v.programFiles, &v.systemFolder, &v.windowsFolder, &v.commonFiles, &v.windowsVolume,
                               &v.favorites, &v.personal, &v.pictures, &v.tempFolder, &v.sendTo, &v.fonts, &v.appData,
                               &v.productName, &v.currentDrive, &v.currentDirectory, &v.installDir, &v.productCode,
                               &v.userName, &v.companyName, &v.publisher, &v.productVersion})
        *field = "\x01";
    return ExpandTokens(marker, v, {}) != marker;
}

}  // namespace

std::vector<std::string> UnknownTokens(const Context& c, const std::string& text, bool allowResourceDir) {
    std::vector<std::string> unknown;
    for (const auto& m : Markers(text)) {
        if (allowResourceDir && m == kResourceDir) continue;
        if (std::find(c.variables.begin(), c.variables.end(), m) != c.variables.end()) continue;
        if (KnownToken(m)) continue;
        if (std::find(unknown.begin(), unknown.end(), m) == unknown.end()) unknown.push_back(m);
    }
    return unknown;
}

void CheckTokens(Context& c) {
    for (const auto& name : c.script.Sections()) {
        const ScriptSection* section = FindSection(name);
        if (!section) continue;
        for (const auto& key : c.script.Keys(name)) {
            // A variable's name is where it is defined, not a use.
            if (section->name == "VARIABLES" && !key.empty() && (key[0] == 'A' || key[0] == 'a')) continue;
            const bool resources = (section->name == "FILEACTION" && (key[0] == 'B' || key[0] == 'b')) ||
                                   (section->name == "MERGEMODULES" && (key[0] == 'C' || key[0] == 'c'));
            for (const auto& m : UnknownTokens(c, c.Read(name, key), resources))
                c.report.Error(kScript, c.script.LineOf(name, key),
                               m == kResourceDir
                                   ? std::string(kResourceDir) + " is known only in FILEACTION B<n> and MERGEMODULES C<n>"
                                   : m + " in [" + section->name + "] " + key +
                                         " is neither a path variable of setup nor a variable of [VARIABLES]; "
                                         "setup leaves it as written");
        }
    }
    for (const auto& e : c.list)
        for (const auto& m : UnknownTokens(c, e.destination))
            c.report.Error(kFileList, e.line + 1,
                           m + " in the destination is neither a path variable of setup nor a variable of "
                               "[VARIABLES]; setup leaves it as written");
}

}  // namespace qx::lint
