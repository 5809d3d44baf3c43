// The product's entry in the system's list of installed programs and the
// log lines for its own uninstall program, without the registry: which
// values the entry gets from the APPINFO texts, and the small decisions
// around them. Pure; the Win32 side is uninstall_registration.cpp and
// uninstall_program.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Below HKEY_LOCAL_MACHINE.
std::string UninstallKeyPath(const std::string& productCode);

// A product code the entry can be named after: not empty, and a single key
// name (a backslash would put the entry below another product's key, an
// empty code would write into the list's own key).
bool IsUsableProductCode(const std::string& productCode);

// a11 and a18 name a product file either directly (with path variables,
// expanded) or by a file name found in the unpacked payload.
bool NamesSourceDirectly(const std::string& value);

// a11 is a web address: its RUN3RD line carries it as it is.
bool IsWebUninstallProgram(const std::string& value);

struct AddRemoveTexts {
    std::string displayName;     // a1
    std::string displayVersion;  // a2
    std::string productCode;     // a3
    std::string publisher;       // a19
    std::string comments;        // a20
    std::string urlInfoAbout;    // a21
    std::string urlUpdateInfo;   // a22
    std::string helpLink;        // a24
    std::string helpTelephone;   // a25
    std::string noModify;        // a15
    std::string noRemove;        // a16
    std::string noRepair;        // a17
    std::string installDir;      // value 2, with its trailing backslash
    std::string installSource;   // the current folder, without trailing backslash
    // 64 hexadecimal digits: the SHA-256 of the setup program of this run;
    // empty when it could not be read.
    std::string setupSha256;
    std::uint32_t estimatedKib = 0;
};

// The value beside InstallSource that names the setup program Modify may
// start: the maintenance program starts only a setup.exe with that digest,
// so a program put into a downloads folder or a share later does not run
// with the administrator's rights of the one who chooses Modify.
inline constexpr const char* kSetupDigestValue = "SetupSha256";

// The value that names the language the installation spoke (the language
// file's name, "Polish"), so the maintenance program shows its texts in that
// language's code page. Not "Language": the list's entries of other
// installers keep a number there.
inline constexpr const char* kSetupLanguageValue = "SetupLanguage";

struct RegistryValueText {
    std::string name;
    bool number = false;
    std::string text;
    std::uint32_t value = 0;
};

// The values of the Add/Remove list, in the order they are written:
// DisplayName and DisplayVersion always; Publisher, Comments, URLInfoAbout,
// URLUpdateInfo, HelpLink and HelpTelephone when not empty;
// LastInstallationPath and InstallLocation (the installation folder);
// ModifyPath, UninstallString and QuietUninstallString (the maintenance
// program's /M, /R and /S with the product code); InstallSource;
// EstimatedSize (KiB); NoModify, NoRemove and NoRepair as 1 when "Yes".
std::vector<RegistryValueText> AddRemoveValues(const AddRemoveTexts& t);

// The product named "Halvex" installed into C:\Halvex keeps its theme
// where it is.
bool SkipsThemeCopy(const std::string& productName, const std::string& installDir);

// Bytes as the list shows sizes: KiB, rounded up, at most what 32 bits hold.
std::uint32_t KibFromBytes(std::uint64_t bytes);

}  // namespace qx
