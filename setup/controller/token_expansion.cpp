/*
 * Expands path and product tokens, then script variables, in one caption or script value. A text
 * without angle brackets comes back unchanged; otherwise it is cut to kMaxExpandedLength, square
 * brackets become angle brackets, the built-in tokens are replaced in table order, then the
 * variables in list order, and doubled backslashes are collapsed. Every replacement is held to the
 * same length limit.
 */
#include "setup/controller/token_expansion.h"

namespace qx {

std::string ExpandTokens(const std::string& text, const TokenValues& v, const ScriptVariables& variables) {
    // Square brackets are accepted as angle brackets only in texts that already
    // hold an angle bracket, so plain texts with brackets keep them.
    if (text.find('<') == std::string::npos && text.find('>') == std::string::npos) return text;
    // Cutting first means that text beyond the limit is never expanded.
    std::string out = text.substr(0, kMaxExpandedLength);
    for (char& c : out) {
        if (c == '[') c = '<';
        else if (c == ']') c = '>';
    }
    const std::pair<const char*, const std::string*> table[] = {
        {"<ProgramFilesFolder>", &v.programFiles}, {"<SystemFolder>", &v.systemFolder},
        {"<WindowsFolder>", &v.windowsFolder},     {"<CommonFilesFolder>", &v.commonFiles},
        {"<WindowsVolume>", &v.windowsVolume},     {"<FavoritesFolder>", &v.favorites},
        {"<PersonalFolder>", &v.personal},         {"<MyPicturesFolder>", &v.pictures},
        {"<TempFolder>", &v.tempFolder},           {"<SendToFolder>", &v.sendTo},
        {"<FontsFolder>", &v.fonts},               {"<AppDataFolder>", &v.appData},
        {"<ProductName>", &v.productName},         {"<CurrentDrive>", &v.currentDrive},
        {"<CurrentDirectory>", &v.currentDirectory}, {"<InstallDir>", &v.installDir},
        {"<Install Dir>", &v.installDir},          {"<ProductCode>", &v.productCode},
        {"<USERNAME>", &v.userName},               {"<UserName>", &v.userName},
        {"<CompanyName>", &v.companyName},         {"<Publisher>", &v.publisher},
        {"<ProductVersion>", &v.productVersion},
    };
    // Built-in tokens go first, so a built-in token that appears only inside a variable's value
    // stays unexpanded.
    for (const auto& entry : table)
        if (out.find(entry.first) != std::string::npos)
            out = ReplacedAll(out, entry.first, *entry.second, kMaxExpandedLength);
    // Empty names are skipped because an empty string would match at every position.
    for (const auto& var : variables)
        if (!var.first.empty() && out.find(var.first) != std::string::npos)
            out = ReplacedAll(out, var.first, var.second, kMaxExpandedLength);
    // Joining a folder with backslash and a part starting with one doubles it.
    std::string single;
    single.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        single += out[i];
        if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\\') ++i;
    }
    return single;
}

}  // namespace qx
