/*
 * Maps language ids to names and, for each standard layout, its controls' id names to the language
 * file's section and key. LanguageCaptionsFor drives the mapping: it reads each control's id name
 * from the layout's DADOS properties, looks up its key, and turns the language text into a caption
 * property through CaptionFromLanguageText. The same table gives the list of standard layouts, in
 * table order, and the title helpers share the caption conversion.
 */
#include "setup/controller/language_rules.h"

#include "setup/base/table_limits.h"

#include <algorithm>
#include <cctype>

namespace qx {

namespace {

struct LanguageId {
    int id;
    const char* name;
};

// An id not listed here gets an empty name from LanguageNameForId.
constexpr LanguageId kLanguageIds[] = {
    {1033, "English"}, {1046, "Portuguese"}, {1050, "Croatian"}, {1030, "Danish"},
    {2067, "Dutch"},   {1031, "German"},     {1040, "Italian"},  {1045, "Polish"},
    {3098, "Serbian"}, {1034, "Spanish"},    {1053, "Swedish"},  {1055, "Turkish"},
};

struct ControlKey {
    const char* idName;
    const char* key;
    // True when the text comes from the language file's Value section rather than the layout's own
    // section.
    bool fromValueSection;
    // Texts added to the format later: a file without them keeps the
    // layout's caption instead of blanking it.
    bool optional = false;
};

struct LayoutKeys {
    const char* layout;
    // Section of the language file holding this layout's texts; uninstall.lcd shares SetupProgress
    // with progress.lcd.
    const char* section;
    std::vector<ControlKey> controls;
};

const std::vector<LayoutKeys>& LayoutTable() {
    // Built once, on first use. A key number means different texts in different sections, so the
    // same key can appear twice in a layout: in customer.lcd, IDC_ANYONE and IDC_STATIC2 both use
    // 8, one from Value and one from CustomerInformation.
    static const std::vector<LayoutKeys> table = {
        {"welcome.lcd", "InstallWelcome",
         {{"IDCANCEL", "0", false}, {"IDC_BACK", "1", false}, {"IDC_NEXT", "2", false},
          {"IDC_STATIC1", "3", false}, {"IDC_STATIC2", "4", false}, {"IDC_STATIC3", "5", false}}},
        {"license.lcd", "LicenseAgreement",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_BACK", "5", false}, {"IDC_NEXT", "6", false},
          {"IDC_ACCEPTLICENSE", "1", true}, {"IDC_NOTACCEPTLICENSE", "0", true}}},
        {"readme.lcd", "ReadmeInformation",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_BACK", "5", false}, {"IDC_NEXT", "6", false}}},
        {"customer.lcd", "CustomerInformation",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_BACK", "5", false}, {"IDC_NEXT", "6", false},
          {"IDC_STATIC1", "7", false}, {"IDC_STATIC2", "8", false}, {"IDC_STATIC3", "9", false},
          {"IDC_STATIC4", "10", false}, {"IDC_ANYONE", "8", true}, {"IDC_ONLYFORME", "9", true}}},
        {"destination.lcd", "DestinationFolder",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_BACK", "5", false}, {"IDC_NEXT", "6", false},
          {"IDC_BROWSE", "7", false}, {"IDC_STATIC1", "8", false}}},
        {"setuptype.lcd", "SetupType",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_BACK", "5", false}, {"IDC_STATIC1", "6", false},
          {"IDC_NEXT", "7", false}, {"IDC_STATIC2", "8", false}, {"IDC_STATIC4", "9", false},
          {"IDC_STATIC3", "10", false}, {"IDC_TYPICAL", "2", true}, {"IDC_MINIMAL", "3", true},
          {"IDC_CUSTOM", "4", true}}},
        {"customsetup.lcd", "CustomSetup",
         {{"IDCANCEL", "2", false}, {"IDC_QXFRAME", "4", false}, {"IDC_SUBTITLE", "5", false},
          {"IDC_TITLE", "6", false}, {"IDC_BACK", "7", false}, {"IDC_STATIC1", "8", false},
          {"IDC_NEXT", "9", false}, {"IDC_BROWSE", "11", false}, {"IDC_GROUPBOX1", "13", false},
          // The label of the folder, which stayed in the layout's language.
          {"IDC_STATIC2", "14", false, true}}},
        {"ready.lcd", "ReadyToInstall",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_NEXT", "5", false}, {"IDC_BACK", "6", false},
          {"IDC_STATIC1", "9", false}, {"IDC_STATIC2", "16", false}}},
        {"progress.lcd", "SetupProgress",
         {{"IDCANCEL", "0", false}, {"IDC_QXFRAME", "2", false}, {"IDC_SUBTITLE", "3", false},
          {"IDC_TITLE", "4", false}, {"IDC_BACK", "5", false}, {"IDC_STATIC1", "6", false},
          {"IDC_NEXT", "7", false}, {"IDC_STATIC2", "11", false}}},
        {"complete.lcd", "SetupCompleteSuccess",
         {{"IDCANCEL", "0", false}, {"IDC_NEXT", "1", false}, {"IDC_BACK", "2", false},
          {"IDC_INSTALLSTATUS", "4", false}, {"IDC_LAUNCHREADME", "6", false}, {"IDC_LAUNCHFILE", "7", false},
          // The page's Finish button and title, so the last page is in the
          // chosen language too.
          {"IDC_FINISH", "1", false, true}, {"IDC_TITLE", "3", false, true}}},
        {"setuperror.lcd", "SetupError",
         {{"IDYES", "0", false}, {"IDNO", "1", false}, {"IDCANCEL", "2", false}, {"IDOK", "3", false},
          {"IDABORT", "4", false}, {"IDIGNORE", "5", false}, {"IDRETRY", "6", false},
          // The copy error's explanation, which stayed in the layout's language.
          {"IDC_STATIC1", "7", false, true}}},
        {"cancelsetup.lcd", "CancelSetup",
         {{"IDC_STATIC1", "0", false}, {"IDNO", "1", false}, {"IDYES", "2", false}}},
        {"uninstall.lcd", "SetupProgress", {{"IDYES", "0", false}, {"IDC_STATIC1", "12", false}}},
        {"start.lcd", "SETUP", {{"IDC_STATIC1", "0", false}, {"IDCANCEL", "1", false}}},
    };
    return table;
}

}  // namespace

std::string LanguageNameForId(int id) {
    for (const auto& l : kLanguageIds)
        if (l.id == id) return l.name;
    return std::string();
}

std::string LanguageFileLocation(const std::string& packageFolder, const std::string& name,
                                 bool languagesFolderExists) {
    // For folder "pkg\\" and name "German" this gives "pkg\\languages\\German.lan" when the
    // subfolder exists, else "pkg\\German.lan".
    return packageFolder + (languagesFolderExists ? "languages\\" : "") + name + ".lan";
}

const std::vector<std::string>& StandardLayouts() {
    // Names are taken once from the layout table, so its order is the order in which layouts are
    // rewritten.
    static const std::vector<std::string> layouts = [] {
        std::vector<std::string> names;
        for (const auto& l : LayoutTable()) names.push_back(l.layout);
        return names;
    }();
    return layouts;
}

LanguageKey LanguageKeyFor(const std::string& layout, const std::string& idName) {
    for (const auto& l : LayoutTable()) {
        if (layout != l.layout) continue;
        for (const auto& c : l.controls)
            if (idName == c.idName) return {c.fromValueSection ? "Value" : l.section, c.key, c.optional};
    }
    // An unknown layout or id name gives an empty section, which LanguageCaptionsFor skips.
    return {};
}

std::string LayoutPropertyKey(int control, int position) {
    // Controls 0 to 9 are padded to four digits: control 3 at position 1 gives "3003,1", and
    // control 12 at position 0 gives "3012,0".
    return (control <= 9 ? "300" : "30") + std::to_string(control) + "," + std::to_string(position);
}

std::string IdNameOfProperty(const std::string& property) {
    const std::size_t first = property.find('|');
    if (first == std::string::npos) return std::string();
    const std::size_t second = property.find('|', first + 1);
    // Takes the text between the first and second bars: "X|IDC_NEXT|5" gives "IDC_NEXT"; with no
    // second bar, the rest after the first bar is taken; with no bar at all, the result is empty.
    return property.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string CaptionFromLanguageText(const std::string& value) {
    const std::size_t brace = value.find('}');
    // Everything up to and including the first closing brace is dropped, and square brackets
    // become angle brackets: "{a}Install [WindowsFolder]" gives "Caption|Install
    // <WindowsFolder>|0".
    std::string text = brace == std::string::npos ? value : value.substr(brace + 1);
    for (char& c : text) {
        if (c == '[') c = '<';
        else if (c == ']') c = '>';
    }
    return "Caption|" + text + "|0";
}

std::string WindowCaptionFromLanguage(const KeyValueReader& languageFile) {
    const std::string value = languageFile.Read("Window", "Caption");
    if (value.empty()) return value;
    const std::string caption = CaptionFromLanguageText(value);  // "Caption|<text>|0"
    // Strips the 8-character "Caption|" prefix and the 2-character "|0" suffix: "Caption|Setup|0",
    // 15 characters long, gives substr(8, 5), "Setup".
    return caption.substr(8, caption.size() - 10);
}

std::string OwnTitleFromLanguage(const KeyValueReader& languageFile, OwnTitle which) {
    const bool background = which == OwnTitle::kBackground;
    const std::string value = languageFile.Read("Window", background ? "Background" : "Messages");
    const std::string caption = CaptionFromLanguageText(value);  // "Caption|<text>|0"
    // A missing or empty entry yields "Caption||0", so the title is empty and the built-in
    // fallback is used.
    const std::string title = caption.substr(8, caption.size() - 10);
    if (!title.empty()) return title;
    return background ? "Morvaine Quendrix" : "Setup";
}

bool HasShortcut(const std::string& caption) {
    // An ampersand followed by any character other than another ampersand marks a shortcut; "&&"
    // is skipped as a pair, and a trailing "&" is never checked, so "A&&B" and "AB&" give false
    // and "&Next" gives true.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return true;
        ++i;  // "&&" is a plain ampersand
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> LanguageCaptionsFor(const std::string& layout,
                                                                     const KeyValueReader& layoutFile,
                                                                     const KeyValueReader& languageFile) {
    std::vector<std::pair<std::string, std::string>> writes;
    const int total = LeadingNumber(layoutFile.Read("INFO", "TOTAL", kShortValueBuffer));
    // The count comes from the layout's INFO TOTAL and is bounded by kMaxLanguageControls.
    for (int i = 0; i < total && i < kMaxLanguageControls; ++i) {
        // Position 0 of each control's property holds its id name; position 1 receives the
        // caption.
        const std::string idName = IdNameOfProperty(layoutFile.Read("DADOS", LayoutPropertyKey(i, 0)));
        const LanguageKey key = LanguageKeyFor(layout, idName);
        if (key.section.empty()) continue;
        const std::string text = languageFile.Read(key.section, key.key);
        // A missing required text is still written, blanking the caption as "Caption||0"; only
        // optional keys keep the layout's caption.
        if (text.empty() && key.optional) continue;
        writes.emplace_back(LayoutPropertyKey(i, 1), CaptionFromLanguageText(text));
    }
    return writes;
}

}  // namespace qx
