// setup.exe travels beside the encrypted scripts, so that the output folder
// of a build is the whole package. It is not part of the payload: the user
// starts it from the package folder (the first disk of a split set).
#pragma once
#include <filesystem>
#include <string>

namespace qx {

inline constexpr const char* kSetupProgramName = "setup.exe";

// Which setup.exe the package gets: the given one, else a setup.exe the
// plain folder holds at its top (it is copied with the other files), else
// the fallback. Empty when there is none; *fromPlainFolder tells the second
// case. False (with a message) when the given file is missing or is not a
// Windows program.
bool ChooseSetupProgram(const std::string& given, const std::string& fallback,
                        const std::filesystem::path& plainFolder, std::string* chosen, bool* fromPlainFolder,
                        std::string* error);

// A Windows program begins with "MZ": anything else shipped as setup.exe or
// qxexec.exe would leave a package nobody can start or remove.
bool IsWindowsProgram(const std::filesystem::path& file);

}  // namespace qx
