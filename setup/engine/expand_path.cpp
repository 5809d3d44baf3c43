#include "setup/engine/expand_path.h"

#include "setup/base/table_limits.h"
#include "setup/base/text_replace.h"

namespace qx {

namespace {

// The engine's token order; a value that holds a later token is expanded
// again by that token's step, one that holds an earlier one is not.
struct TokenSource {
    const char* token;
    int value;  // an EngineValue, or -1 for the product code
};

constexpr TokenSource kTokens[] = {
    {"<ProgramFilesFolder>", kValueProgramFiles},
    {"<SystemFolder>", kValueSystemFolder},
    {"<WindowsFolder>", kValueWindowsFolder},
    {"<CommonFilesFolder>", kValueCommonFiles},
    {"<WindowsVolume>", kValueWindowsVolume},
    {"<FavoritesFolder>", kValueFavorites},
    {"<PersonalFolder>", kValuePersonal},
    {"<MyPicturesFolder>", kValuePictures},
    {"<TempFolder>", kValueTempFolder},
    {"<SendToFolder>", kValueSendTo},
    {"<FontsFolder>", kValueFonts},
    {"<AppDataFolder>", kValueAppData},
    {"<ProductName>", kValueProductName},
    {"<InstallDir>", kValueInstallDir},
    {"<Install Dir>", kValueInstallDir},
    {"<ProductCode>", -1},
    {"<CurrentDrive>", kValueCurrentDrive},
    {"<CurrentDirectory>", kValuePackageFolder},
    {"<UserName>", kValueUserName},
    {"<CompanyName>", kValueCompanyName},
    {"<Publisher>", kValuePublisher},
    {"<ProductVersion>", kValueProductVersion},
};

}  // namespace

std::string ExpandText(const std::string& text, const EngineValues& values,
                       const std::vector<EngineVariable>& variables, const LiveInstallValues& live,
                       std::size_t limit) {
    if (text.find('<') == std::string::npos && text.find('>') == std::string::npos) return text;
    std::string out = text;
    for (const TokenSource& t : kTokens)
        if (!ReplaceAllBounded(out, t.token, t.value < 0 ? live.productCode : values[static_cast<std::size_t>(t.value)],
                               limit))
            return out;
    for (const EngineVariable& v : variables)
        if (!v.name.empty() && out.find(v.name) != std::string::npos && !ReplaceAllBounded(out, v.name, v.value, limit))
            return out;
    ReplaceAll(out, "\\\\", "\\");
    // A package made for the default folder follows the user to the folder
    // chosen; this runs after the backslash step on purpose, so a default
    // folder followed by a backslash keeps a doubled one.
    const std::string& chosen = live.installDirInForce;
    const std::string& standard = live.defaultInstallDir;
    if (chosen != standard && chosen != "\\" && standard.size() > 1)
        ReplaceAllBounded(out, standard.substr(0, standard.size() - 1), chosen, limit);
    return out;
}

std::string ExpandPath(const std::string& text, const EngineValues& values,
                       const std::vector<EngineVariable>& variables, const LiveInstallValues& live) {
    return ExpandText(text, values, variables, live, static_cast<std::size_t>(kMaxExpandedPath));
}

}  // namespace qx
