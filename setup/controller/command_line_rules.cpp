/*
 * Decides which programs and addresses setup may hand to the system, and builds their command
 * lines. IsFullProgramPath is the base test used by IsShellTarget, MayStartProgram and ProgramIn,
 * and each of these also refuses control characters.
 */
#include "setup/controller/command_line_rules.h"

#include "setup/base/log_line.h"

#include <cctype>

namespace qx {

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string CommandLineFor(const std::string& program, const std::string& parameters) {
    std::string line = "\"" + program + "\"";
    if (parameters.empty()) return line;
    if (parameters[0] != ' ' && parameters[0] != '\t') line += ' ';
    return line + parameters;
}

bool IsFullProgramPath(const std::string& path) {
    if (HoldsControlCharacter(path) || path.find('"') != std::string::npos) return false;
    // At least one character must follow "X:\", and it may not be another backslash: "C:\a"
    // passes, while "C:\" and "C:\\a" fail.
    const bool drive = path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                       path[2] == '\\' && path[3] != '\\';
    // "\\?\" and "\\.\" name devices and raw paths, not a share.
    const bool share = path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' && path[2] != '?' &&
                       path[2] != '.';
    return drive || share;
}

bool IsWebAddress(const std::string& text) {
    if (HoldsControlCharacter(text)) return false;
    for (const char* scheme : {"http://", "https://"})
        if (StartsWithNoCase(text, scheme) && text.size() > std::string(scheme).size()) return true;
    return false;
}

bool IsShellTarget(const std::string& target) { return IsFullProgramPath(target) || IsWebAddress(target); }

bool MayStartProgram(const std::string& program, const std::string& parameters) {
    return IsFullProgramPath(program) && !HoldsControlCharacter(parameters);
}

std::string ProgramIn(const std::string& folder, const std::string& name) {
    // Separators, a colon or a quote in the name would let the result leave the folder.
    if (name.empty() || name.find_first_of("\\/:\"") != std::string::npos || HoldsControlCharacter(name))
        return std::string();
    std::string base = folder;
    while (!base.empty() && base.back() == '\\') base.pop_back();
    const std::string path = base + "\\" + name;
    return IsFullProgramPath(path) && base.size() >= 2 ? path : std::string();
}

}  // namespace qx
