/*
 * Picks the setup program for a build. A given path must exist and start with MZ. Without one, the
 * plain folder's own setup program is used, and failing that the fallback is checked the same way.
 */
#include "tools/qxpack/setup_program.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace qx {

bool IsWindowsProgram(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && head[0] == 'M' && head[1] == 'Z';
}

bool ChooseSetupProgram(const std::string& given, const std::string& fallback, const fs::path& plainFolder,
                        std::string* chosen, bool* fromPlainFolder, std::string* error) {
    chosen->clear();
    *fromPlainFolder = false;
    std::error_code ec;
    if (given.empty()) {
        const fs::path inPlain = plainFolder / kSetupProgramName;
        if (fs::is_regular_file(inPlain, ec)) {
            *chosen = inPlain.string();
            *fromPlainFolder = true;
            return true;
        }
        // Finding no program anywhere is not an error: the result is true with chosen left empty.
        if (fallback.empty()) return true;
        // The fallback is passed as the given path with an empty fallback, so the recursion ends
        // after one step.
        return ChooseSetupProgram(fallback, "", plainFolder, chosen, fromPlainFolder, error);
    }
    if (!fs::is_regular_file(given, ec)) {
        if (error) *error = "the setup program " + given + " is missing";
        return false;
    }
    if (!IsWindowsProgram(given)) {
        if (error) *error = "the setup program " + given + " is not a Windows program";
        return false;
    }
    *chosen = given;
    return true;
}

}  // namespace qx
