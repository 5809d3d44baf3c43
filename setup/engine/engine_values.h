// The engine's snapshot of the controller's values: thirty texts copied once
// when the installation starts, read by position. Values 2, 5, 6, 7 and 8 end
// in a backslash; the Windows folder, the drive and the shell folders do not.
#pragma once
#include <array>
#include <string>

namespace qx {

enum EngineValue : int {
    kValueProductName = 0,
    kValueThemeFolder = 1,
    kValueInstallDir = 2,
    kValueWindowsFolder = 3,
    kValueWindowsVolume = 4,
    kValueTempFolder = 5,
    kValuePackageFolder = 6,
    kValueCurrentDrive = 7,
    kValueSystemFolder = 8,
    kValueFavorites = 9,
    kValueCommonDocuments = 10,
    kValuePictures = 11,
    kValueMusic = 12,
    kValueSendTo = 13,
    kValueFonts = 14,
    kValueAppData = 15,
    kValueProgramFiles = 16,
    kValueCommonFiles = 17,
    kValueStartup = 18,
    kValueDesktop = 19,
    kValueLanguage = 20,
    kValuePersonal = 21,
    kValueUserName = 22,
    kValueStartMenu = 23,
    kValuePrograms = 24,
    kValueWorkFolderName = 25,
    kValueCompanyName = 26,
    kValueUnused = 27,
    kValuePublisher = 28,
    kValueProductVersion = 29,
    kEngineValueCount = 30,
};

using EngineValues = std::array<std::string, kEngineValueCount>;

// A script variable as the engine keeps it: the marker written in texts, a
// second text the engine carries but does not use, and the replacement.
struct EngineVariable {
    std::string name;
    std::string second;
    std::string value;
};

}  // namespace qx
