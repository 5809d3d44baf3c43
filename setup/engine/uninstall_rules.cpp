/*
 * Pure helpers behind the uninstall entry: the key path under HKEY_LOCAL_MACHINE, tests on the
 * APPINFO texts, and the ordered list of values the entry gets. AddRemoveValues returns
 * RegistryValueText records, and the caller writes each one as a string or a number according to
 * its number flag.
 */
#include "setup/engine/uninstall_rules.h"

#include "setup/engine/path_parts.h"

namespace qx {

std::string UninstallKeyPath(const std::string& productCode) {
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + productCode;
}

bool IsUsableProductCode(const std::string& productCode) {
    return !productCode.empty() && productCode.find('\\') == std::string::npos;
}

// Any "<" counts, so "<Install Dir>\tool.exe" names its file directly, while "tool.exe" is looked
// up by name in the payload.
bool NamesSourceDirectly(const std::string& value) { return value.find('<') != std::string::npos; }

// A plain, case-sensitive substring search anywhere in the text.
bool IsWebUninstallProgram(const std::string& value) { return value.find("http://") != std::string::npos; }

// Each helper appends to values in call order, and that order is the write order; text appends
// even an empty string, optional skips an empty one, and number appends a 32-bit value with an
// empty text.
std::vector<RegistryValueText> AddRemoveValues(const AddRemoveTexts& t) {
    std::vector<RegistryValueText> values;
    auto text = [&values](const char* name, const std::string& value) {
        values.push_back(RegistryValueText{name, false, value, 0});
    };
    auto optional = [&text](const char* name, const std::string& value) {
        if (!value.empty()) text(name, value);
    };
    auto number = [&values](const char* name, std::uint32_t value) {
        values.push_back(RegistryValueText{name, true, std::string(), value});
    };
    text("DisplayName", t.displayName);
    text("DisplayVersion", t.displayVersion);
    optional("Publisher", t.publisher);
    optional("Comments", t.comments);
    optional("URLInfoAbout", t.urlInfoAbout);
    optional("URLUpdateInfo", t.urlUpdateInfo);
    optional("HelpLink", t.helpLink);
    optional("HelpTelephone", t.helpTelephone);
    text("LastInstallationPath", t.installDir);
    text("InstallLocation", t.installDir);
    // The product code follows after one space, unquoted: the code {X} gives "qxexec.exe /M {X}".
    text("ModifyPath", "qxexec.exe /M " + t.productCode);
    text("UninstallString", "qxexec.exe /R " + t.productCode);
    text("QuietUninstallString", "qxexec.exe /S " + t.productCode);
    text("InstallSource", t.installSource);
    optional(kSetupDigestValue, t.setupSha256);
    // Always written, 0 included.
    number("EstimatedSize", t.estimatedKib);
    // Only the exact text "Yes" sets a flag; any other text, "yes" included, leaves the value out
    // rather than writing 0.
    if (t.noModify == "Yes") number("NoModify", 1);
    if (t.noRemove == "Yes") number("NoRemove", 1);
    if (t.noRepair == "Yes") number("NoRepair", 1);
    return values;
}

bool SkipsThemeCopy(const std::string& productName, const std::string& installDir) {
    // The folder loses only its trailing backslash before the comparison, so the folder matches
    // with or without that backslash; both comparisons are exact and case-sensitive.
    return productName == "Halvex" && WithoutTrailingBackslash(installDir) == "C:\\Halvex";
}

std::uint32_t KibFromBytes(std::uint64_t bytes) {
    // Rounds up: 0 bytes gives 0, 1 and 1024 give 1, 1025 gives 2; anything above 0xFFFFFFFF KiB
    // is held at 0xFFFFFFFF.
    const std::uint64_t kib = bytes / 1024 + (bytes % 1024 ? 1 : 0);
    return kib > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kib);
}

}  // namespace qx
