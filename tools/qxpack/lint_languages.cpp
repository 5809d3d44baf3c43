// Language files: each has the texts the standard pages and setup's own
// dialogs take from it. A missing text is not left alone but written as an
// empty caption, so it matters in every file setup may apply.
#include <algorithm>
#include <string>

#include "setup/base/table_limits.h"
#include "setup/controller/language_rules.h"
#include "tools/qxpack/lint_context.h"

namespace qx::lint {

namespace {

// Texts read straight from the language file in use: the cancel question and
// error reports, and the Complete page's check boxes and cancelled status.
// The Complete page reads its texts only for the controls it has.
struct DirectKey {
    const char* section;
    const char* key;
    const char* use;
    const char* control;  // on complete.lcd; nullptr: always read
};
const DirectKey kDirectKeys[] = {
    {"CancelSetup", "0", "the cancel question", nullptr},
    {"CancelSetup", "1", "the cancel question's Cancel button", nullptr},
    {"CancelSetup", "2", "the cancel question's OK button", nullptr},
    {"SetupError", "3", "the button of an error report", nullptr},
    {"SetupCompleteSuccess", "6", "the Complete page's read-me check box", "IDC_LAUNCHREADME"},
    {"SetupCompleteSuccess", "7", "the Complete page's launch check box", "IDC_LAUNCHFILE"},
    {"SetupCompleteError", "3", "the Complete page after a cancelled run", "IDC_INSTALLSTATUS"},
};

// Markers a text fills in itself rather than through the path variables:
// the maintenance program's ([Maintenance], qxexec/qxexec_texts.cpp), the
// folder picker's messages' path ([DestinationFolder] 22 to 24) and the copy
// error's file ([SetupError] 21, 22).
bool IsOwnPlaceholder(const std::string& section, const std::string& marker) {
    if (section == "DestinationFolder") return marker == "<Folder>";
    if (section == "SetupError") return marker == "<File>";
    if (section != "Maintenance") return false;
    static const char* const kNames[] = {"<ProductName>", "<ProductCode>", "<LogFile>", "<Line>", "<Problem>",
                                         "<InstallSource>", "<What>", "<Reason>", "<Detail>"};
    for (const char* name : kNames)
        if (marker == name) return true;
    return false;
}

// Whether the theme's complete.lcd has a control of that name.
bool CompletePageHas(const Context& c, const std::string& idName) {
    const std::string name = c.theme.Find("complete.lcd");
    if (name.empty() || !c.plain.HasText("theme/" + name)) return false;
    const IniText page(c.plain.Text("theme/" + name));
    const int total = std::min(LeadingNumber(page.Read("INFO", "TOTAL", kShortValueBuffer)), kMaxLanguageControls);
    for (int i = 0; i < total; ++i)
        if (IdNameOfProperty(page.Read("DADOS", LayoutPropertyKey(i, 0))) == idName) return true;
    return false;
}

bool SelectsLanguage(const Context& c) {
    const std::string method = c.Read("APPINFO", "METHOD");
    return method == "Ask User" || method == "Auto-Detect";
}

// The files a language choice can pick: languages\*.lan when that folder
// exists, else the *.lan files beside setup other than language.lan.
std::vector<std::string> SelectableFiles(const Context& c) {
    std::vector<std::string> files;
    const bool folder = c.plain.HasFolder("languages");
    for (const auto& [path, text] : c.plain.texts) {
        const bool inFolder = path.rfind("languages/", 0) == 0;
        if (Lower(path).size() < 4 || Lower(path).compare(path.size() - 4, 4, ".lan") != 0) continue;
        if (folder ? inFolder : (!inFolder && Lower(path) != "language.lan")) files.push_back(path);
    }
    return files;
}

int LineIn(const IniText& ini, const std::string& section, const std::string& key) {
    const int line = ini.LineOf(section, key);
    return line ? line : ini.SectionLine(section);
}

void CheckFile(Context& c, const std::string& file, bool applied, bool inUse) {
    const IniText language(c.plain.Text(file));
    for (const auto& n : language.Notes())
        c.report.Warning(file, n.line,
                         n.kind == IniText::Note::RepeatedKey
                             ? "key " + n.key + " is written again in [" + n.section + "]; setup reads the one at line " +
                                   std::to_string(n.firstLine)
                         : n.kind == IniText::Note::RepeatedSection
                             ? "section [" + n.section + "] is written again (first at line " +
                                   std::to_string(n.firstLine) + "); keep each section in one place"
                             : std::string("this line is neither a [section], a ; comment nor key=value; setup skips it"));
    for (const auto& section : language.Sections())
        for (const auto& key : language.Keys(section)) {
            const std::string whole = language.Read(section, key, std::string::npos);
            if (whole.size() > kValueBuffer - 1)
                c.report.Error(file, language.LineOf(section, key),
                               key + " is " + std::to_string(whole.size()) + " characters long; setup reads only the first " +
                                   std::to_string(kValueBuffer - 1));
            // As a caption: text after the first "}", brackets as markers.
            for (const auto& m : UnknownTokens(c, CaptionFromLanguageText(whole))) {
                if (IsOwnPlaceholder(section, m)) continue;
                c.report.Error(file, language.LineOf(section, key),
                               m + " is no path variable setup knows; setup shows it as written");
            }
        }

    // Captions of the standard layouts the theme carries.
    const Severity captions = applied ? Severity::Error : Severity::Warning;
    for (const auto& layout : StandardLayouts()) {
        const std::string path = "theme/" + c.theme.Find(layout);
        if (c.theme.Find(layout).empty() || !c.plain.HasText(path)) continue;
        const IniText page(c.plain.Text(path));
        const int total = std::min(LeadingNumber(page.Read("INFO", "TOTAL", kShortValueBuffer)), kMaxLanguageControls);
        for (int i = 0; i < total; ++i) {
            const std::string idName = IdNameOfProperty(page.Read("DADOS", LayoutPropertyKey(i, 0)));
            const LanguageKey key = LanguageKeyFor(layout, idName);
            if (key.section.empty()) continue;
            const std::string text = language.Read(key.section, key.key);
            if (!text.empty()) {
                // A keyboard user loses the button's Alt shortcut with this text.
                if (HasShortcut(page.Read("DADOS", LayoutPropertyKey(i, 1))) &&
                    !HasShortcut(CaptionFromLanguageText(text)))
                    c.report.Warning(file, LineIn(language, key.section, key.key),
                                     "[" + key.section + "] " + key.key + " gives " + idName + " of " + layout +
                                         " no shortcut (&) where the layout's caption has one");
                continue;
            }
            if (key.optional) continue;
            c.report.Add(file, LineIn(language, key.section, key.key), captions,
                         "[" + key.section + "] has no text " + key.key + " for " + idName + " of " + layout +
                             (applied ? "; applying this language empties that caption"
                                      : " (setup applies this file only when APPINFO METHOD chooses a language)"));
        }
    }
    // Dialog texts of the file in use.
    for (const auto& d : kDirectKeys)
        if (language.Read(d.section, d.key).empty() && (!d.control || CompletePageHas(c, d.control)))
            c.report.Add(file, LineIn(language, d.section, d.key), inUse ? Severity::Error : Severity::Warning,
                         "[" + std::string(d.section) + "] has no text " + d.key + " for " + d.use);
}

}  // namespace

void CheckLanguages(Context& c) {
    const bool selects = SelectsLanguage(c);
    const std::vector<std::string> selectable = SelectableFiles(c);
    if (!c.plain.HasText("language.lan"))
        c.report.Warning("language.lan", 0,
                         "the package has no language.lan: the cancel question and error reports show no texts");
    else
        CheckFile(c, "language.lan", false, true);
    for (const auto& file : selectable) CheckFile(c, file, selects, selects);
    if (selects && selectable.empty())
        c.ScriptError("APPINFO", "METHOD",
                      "METHOD chooses a language, but the package has no language files to choose from (languages/*.lan)");
}

}  // namespace qx::lint
