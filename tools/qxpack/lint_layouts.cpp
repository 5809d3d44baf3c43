// Page layouts: every page setup will show has its file, and every file reads
// as setup's own layout reader reads it, with nothing passed over, cut or
// refused.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "setup/controller/language_rules.h"
#include "setup/pages/layout_limits.h"
#include "setup/pages/layout_reader.h"
#include "tools/qxpack/lint_context.h"

namespace qx::lint {

namespace {

using pages::ControlRecord;
using pages::ControlType;
using pages::LayoutNote;
using pages::PageLayout;

// Hands the layout to setup's reader and remembers every key it asked for,
// so whatever the file holds beyond that is known to be passed over.
class RecordingReader : public KeyValueReader {
public:
    explicit RecordingReader(const IniText& file) : file_(file) {}
    // Each key setup's reader asks for is recorded in lower case before the read is handed on, so
    // WasRead matches whatever case the file or the reader uses.
    std::string Read(const std::string& section, const std::string& key, std::size_t buffer) const override {
        read_.insert({Lower(section), Lower(key)});
        return file_.Read(section, key, buffer);
    }
    // Listing a section's keys is not recorded; only a Read marks a key as read.
    std::vector<std::string> Keys(const std::string& section) const override { return file_.Keys(section); }
    bool WasRead(const std::string& section, const std::string& key) const {
        return read_.count({Lower(section), Lower(key)}) != 0;
    }

private:
    // This is a reference, so the IniText must outlive the reader.
    const IniText& file_;
    // The set is mutable because Read is const in the interface but still has to record each key.
    mutable std::set<std::pair<std::string, std::string>> read_;
};

// One theme file: its raw INI text and the page that setup's reader made of it.
struct Layout {
    std::string file;  // "theme/<name>"
    IniText ini;
    PageLayout page;
};

int LineIn(const IniText& ini, const std::string& section, const std::string& key) {
    // When the key is absent, this falls back to the section's line; it gives 0 when neither is
    // found.
    const int line = ini.LineOf(section, key);
    return line ? line : ini.SectionLine(section);
}

void ReportNotes(Context& c, const std::string& file, const IniText& ini) {
    // Any note that is neither a repeated key nor a repeated section is a line the parser could
    // not read.
    for (const auto& n : ini.Notes()) {
        if (n.kind == IniText::Note::RepeatedKey)
            c.report.Warning(file, n.line, "key " + n.key + " is written again in [" + n.section +
                                               "]; setup reads the one at line " + std::to_string(n.firstLine));
        else if (n.kind == IniText::Note::RepeatedSection)
            c.report.Warning(file, n.line, "section [" + n.section + "] is written again (first at line " +
                                               std::to_string(n.firstLine) + "); keep each section in one place");
        else
            c.report.Warning(file, n.line, "this line is neither a [section], a ; comment nor key=value; setup skips it");
    }
}

// The record number of every INFO record, whether setup makes a control of
// it or not.
std::set<std::string> NamedPropertyRecords(const IniText& ini) {
    // Field 8 of an INFO record names its property record in DADOS. Records with fewer than nine
    // fields name none, and TOTAL is not a record.
    std::set<std::string> records;
    for (const auto& key : ini.Keys("INFO")) {
        if (SameNoCase(key, "TOTAL")) continue;
        std::vector<std::string> f = pages::SplitRecord(ini.Read("INFO", key));
        if (f.size() > 8) records.insert(std::to_string(LeadingNumber(f[8])));
    }
    return records;
}

void ReportUnread(Context& c, const Layout& l, const RecordingReader& reader) {
    for (const auto& section : l.ini.Sections()) {
        // Only MAINWINDOW, INFO and DADOS are read, in any case. Any other section is reported
        // once, and its keys are not checked.
        const std::string upper = Lower(section) == "mainwindow" ? "MAINWINDOW" : Lower(section) == "info" ? "INFO"
                                  : Lower(section) == "dados"    ? "DADOS"
                                                                 : "";
        if (upper.empty()) {
            c.report.Warning(l.file, l.ini.SectionLine(section), "setup does not read a section [" + section + "] in a layout");
            continue;
        }
        if (upper != "DADOS") {
            // In INFO and MAINWINDOW, every key the reader did not ask for is reported on its own.
            for (const auto& key : l.ini.Keys(section))
                if (!reader.WasRead(section, key))
                    c.report.Warning(l.file, l.ini.LineOf(section, key),
                                     upper == "INFO" ? "record " + key + " is not read: setup reads the records 0 to TOTAL - 1"
                                                     : "setup does not read key " + key + " in [MAINWINDOW]");
            continue;
        }
        // Properties by record: a record nobody names, or keys past its count.
        const std::set<std::string> named = NamedPropertyRecords(l.ini);
        std::map<std::string, std::vector<std::string>> unread;
        std::set<std::string> touched;
        for (const auto& key : l.ini.Keys(section)) {
            // DADOS keys are "record,property", so the text before the comma is the record. A key
            // without a comma counts as a record by itself.
            const std::string record = key.substr(0, key.find(','));
            if (reader.WasRead(section, key)) touched.insert(record);
            else unread[record].push_back(key);
        }
        // A record that was partly read and has a count from 1 to kMaxProperties is reported for
        // the keys past that count. A record never read and named by no INFO record is reported as
        // an orphan. A record named by INFO but never read, or one with a count outside that
        // range, gives no warning here.
        for (const auto& [record, keys] : unread) {
            // The count is read from the record's "<record>,t" key.
            const int count = LeadingNumber(l.ini.Read("DADOS", record + ",t"));
            if (touched.count(record) && count >= 1 && count <= pages::kMaxProperties) {
                std::string list;
                // The unread keys are joined with ", ", and the warning points at the first of
                // them.
                for (const auto& k : keys) list += (list.empty() ? "" : ", ") + k;
                c.report.Warning(l.file, l.ini.LineOf(section, keys.front()),
                                 "property record " + record + " lists " + std::to_string(count) +
                                     " properties (" + record + ",t); setup does not read " + list);
            } else if (!touched.count(record) && !named.count(record)) {
                c.report.Warning(l.file, l.ini.LineOf(section, keys.front()),
                                 "property record " + record + " belongs to no INFO record; setup never reads it");
            }
        }
    }
}

void ReportLongValues(Context& c, const Layout& l) {
    for (const auto& section : l.ini.Sections())
        for (const auto& key : l.ini.Keys(section)) {
            // INFO TOTAL is read through the short buffer and every other key through the full
            // one. Reading with npos gives the whole value, so its length can be compared with
            // what setup keeps.
            const std::size_t buffer = SameNoCase(section, "INFO") && SameNoCase(key, "TOTAL") ? kShortValueBuffer : kValueBuffer;
            const std::size_t size = l.ini.Read(section, key, std::string::npos).size();
            if (size > buffer - 1)
                c.report.Error(l.file, l.ini.LineOf(section, key),
                               key + " is " + std::to_string(size) + " characters long; setup reads only the first " +
                                   std::to_string(buffer - 1));
        }
}

// A file a layout names: "theme/<name>" beside the layout, or a name at the
// package's top (pictures named without braces are looked up there).
void NeedFile(Context& c, const Layout& l, int line, const std::string& path, const std::string& what) {
    // An empty path names no file, so there is nothing to check.
    if (path.empty()) return;
    std::string name = path;
    // Backslashes become slashes, so "theme\logo.bmp" and "theme/logo.bmp" are checked the same
    // way.
    std::replace(name.begin(), name.end(), '\\', '/');
    bool found;
    // "theme/logo.bmp" is looked up in the theme folder and "logo.bmp" at the top. A deeper path
    // such as "theme/sub/a.bmp" is not checked at all.
    if (name.rfind("theme/", 0) == 0 && name.find('/', 6) == std::string::npos)
        found = c.HasThemeFile(name.substr(6));
    else if (name.find('/') == std::string::npos)
        found = !c.top.Find(name).empty();
    else
        return;  // a deeper path: the checker does not list that folder
    if (!found) c.report.Error(l.file, line, what + " " + path + " does not exist in the plain package");
}

// Line of a control's record in INFO, and of one of its properties.
int RecordLine(const Layout& l, const ControlRecord& r) { return LineIn(l.ini, "INFO", std::to_string(r.key)); }

// Id names whose behaviour works only on a control of these types; on
// another the name does nothing.
struct BehaviourControl {
    // The id name exactly as a control carries it.
    const char* idName;
    // The control types on which that id name's behaviour works.
    std::vector<ControlType> types;
};
// A control with one of these id names but of another type is reported as an error by
// CheckControls.
const BehaviourControl kBehaviourControls[] = {
    {"IDC_NEXT", {ControlType::Button}},
    {"IDC_BACK", {ControlType::Button}},
    {"IDCANCEL", {ControlType::Button}},
    {"IDC_FINISH", {ControlType::Button}},
    {"IDC_BROWSE", {ControlType::Button}},
    {"IDC_INSTALLDIR", {ControlType::Text, ControlType::TextBox}},
    {"IDC_ACCEPTLICENSE", {ControlType::Radio}},
    {"IDC_NOTACCEPTLICENSE", {ControlType::Radio}},
    {"IDC_ANYONE", {ControlType::Radio}},
    {"IDC_ONLYFORME", {ControlType::Radio}},
    {"IDC_TYPICAL", {ControlType::Radio}},
    {"IDC_MINIMAL", {ControlType::Radio}},
    {"IDC_CUSTOM", {ControlType::Radio}},
    {"IDC_LAUNCHFILE", {ControlType::CheckBox}},
    {"IDC_LAUNCHREADME", {ControlType::CheckBox}},
    {"IDC_USERNAME", {ControlType::TextBox}},
    {"IDC_ORGANIZATION", {ControlType::TextBox}},
    {"IDC_FEATUREINFO", {ControlType::Text, ControlType::TextBox}},
    {"IDC_INFO", {ControlType::Text}},
    {"IDC_INSTALLINFO", {ControlType::Text}},
    {"IDC_PROGRESS1", {ControlType::Progress}},
    {"IDC_DOWNLOADPROGRESS", {ControlType::Progress}},
};

// A RECT is always made at 0,0 with 100 x 100, whatever its record says: an
// author who drew it elsewhere sees it in the wrong place.
// One word per layout: the first such RECT, and how many more there are.
void CheckRectPlacement(Context& c, const Layout& l) {
    // Only the first misplaced RECT is described in detail; the rest are only counted.
    int misplaced = 0, firstLine = 0;
    std::string first;
    for (const auto& r : l.page.controls) {
        if (r.type != ControlType::Rect) continue;
        const std::vector<std::string> f = pages::SplitRecord(l.ini.Read("INFO", std::to_string(r.key)));
        // Fields 1 to 4 of the INFO record are x, y, width and height. A record with fewer than
        // five fields is skipped.
        if (f.size() < 5) continue;
        const int x = LeadingNumber(f[1]), y = LeadingNumber(f[2]), w = LeadingNumber(f[3]), h = LeadingNumber(f[4]);
        if (x == 0 && y == 0 && w == 100 && h == 100) continue;
        // The post-increment is 0 only for the first misplaced RECT, so only its line and text are
        // kept.
        if (misplaced++ == 0) {
            firstLine = RecordLine(l, r);
            first = "the RECT " + r.idName + " is drawn at 0,0 with 100 x 100 whatever its record says (" +
                    std::to_string(x) + "," + std::to_string(y) + ", " + std::to_string(w) + " x " + std::to_string(h) +
                    ")";
        }
    }
    if (misplaced == 0) return;
    // For example, with three misplaced RECTs the single warning describes the first one and adds
    // ", and 2 more RECTs".
    c.report.Warning(l.file, firstLine,
                     first + (misplaced > 1 ? ", and " + std::to_string(misplaced - 1) + " more RECTs" : std::string()) +
                         "; use a FRAME or a BITMAP to place a box");
}

void CheckControls(Context& c, const Layout& l) {
    CheckRectPlacement(c, l);
    // The map keeps each id name's first record key, because emplace fails for a repeat. That lets
    // the warning name both the first record and the current one.
    std::map<std::string, int> names;
    for (const auto& r : l.page.controls) {
        const int line = RecordLine(l, r);
        for (const auto& b : kBehaviourControls)
            if (r.idName == b.idName && std::find(b.types.begin(), b.types.end(), r.type) == b.types.end()) {
                std::string wanted;
                // The allowed types are joined with " or ", so IDC_INSTALLDIR names both of its
                // types.
                for (ControlType t : b.types) wanted += (wanted.empty() ? "" : " or ") + std::string(pages::InfoOf(t).name);
                c.report.Error(l.file, line,
                               r.idName + " is a " + r.typeName + ", but its behaviour works only on a " + wanted +
                                   "; make it a " + wanted);
            }
        if (!r.idName.empty() && !names.emplace(r.idName, r.key).second)
            c.report.Warning(l.file, line,
                             "two controls are named " + r.idName + " (records " + std::to_string(names[r.idName]) +
                                 " and " + std::to_string(r.key) + "); setup finds the first");
        // Only the captions (value 1) of Text, Button and Radio controls are checked for path
        // variables.
        const bool expanded = r.type == ControlType::Text || r.type == ControlType::Button || r.type == ControlType::Radio;
        if (expanded)
            for (const auto& m : UnknownTokens(c, r.Value(1)))
                c.report.Error(l.file, line, m + " in the caption of " + r.idName + " is no path variable setup knows; "
                                                     "setup shows it as written");
        // Pictures come from the record's text; an empty text names no file.
        if ((r.type == ControlType::Bitmap || r.type == ControlType::Hover) && !r.text.empty())
            NeedFile(c, l, line, r.text, "the picture");
        if (r.type == ControlType::Icon) {
            // -1 means the value names no icon and gives a warning. kNotBuiltInIcon means the
            // value is a file name that must exist. Any other number is a built-in icon.
            const int icon = pages::BuiltInIconNumber(r.Value(1));
            if (icon == -1) c.report.Warning(l.file, line, r.Value(1) + " is not a built-in icon; the icon shows nothing");
            if (icon == pages::kNotBuiltInIcon) NeedFile(c, l, line, r.Value(1), "the icon");
        }
        // Value 7 is the button's click action. The listed forms are accepted, and so is any text
        // containing "0 -".
        if (r.type == ControlType::Button && r.Has(7)) {
            const std::string& action = r.Value(7);
            const bool known = action.empty() || action == "[Do Nothing]" || action == "1 - Close Window" ||
                               action == "2 - Minimize Window" || action == "3 - Run App" ||
                               action == "4 - Run App and Close" || action.find("0 -") != std::string::npos;
            if (!known)
                c.report.Warning(l.file, line,
                                 "click action " + Quote(action) + " of " + r.idName + " is not one setup knows; the "
                                 "click does nothing");
        }
        // Value 2 names the combo box's list file, except on IDC_LANGUAGE. When the form is known
        // and is not a cabinet, this gives a warning. In a cabinet package, or when the form is
        // unknown, the file must be a loose payload file.
        if (r.type == ControlType::ComboBox && !r.Value(2).empty() && r.idName != "IDC_LANGUAGE") {
            if (c.formKnown && c.form != PayloadForm::Cabinet)
                c.report.Warning(l.file, line,
                                 "setup reads the list file " + r.Value(2) + " from its work folder, which only a "
                                 "cabinet package fills");
            else if (!c.HasLooseFile(r.Value(2)))
                c.report.Error(l.file, line, "the list file " + r.Value(2) + " is not a loose payload file");
        }
    }
}

// The reader's note about a record whose type setup does not make: the
// control the author drew is missing from the page, so it stops the build.
bool IsUnknownTypeNote(const IniText& ini, const LayoutNote& n) {
    // Both tests must agree: field 5 names no control type, and the reader's note says so.
    if (!SameNoCase(n.section, "INFO") || SameNoCase(n.key, "TOTAL")) return false;
    const std::vector<std::string> f = pages::SplitRecord(ini.Read("INFO", n.key));
    return f.size() > 5 && pages::ControlTypeFromName(f[5]) == ControlType::Unknown &&
           n.text.find("is not a control type") != std::string::npos;
}

Layout ReadOne(Context& c, const std::string& file) {
    // The page is left empty here and filled by ReadLayout below.
    Layout l{file, IniText(c.plain.Text(file)), {}};
    ReportNotes(c, file, l.ini);
    RecordingReader reader(l.ini);
    std::vector<LayoutNote> notes;
    // ReadLayout must run before ReportUnread, since the recording reader knows nothing until
    // setup's reader has asked for its keys.
    l.page = pages::ReadLayout(reader, file, &notes);
    for (const auto& n : notes)
        c.report.Add(file, LineIn(l.ini, n.section, n.key),
                     n.limit || IsUnknownTypeNote(l.ini, n) ? Severity::Error : Severity::Warning, n.text);
    ReportUnread(c, l, reader);
    ReportLongValues(c, l);
    for (const auto& m : UnknownTokens(c, l.page.window.caption))
        c.report.Error(file, LineIn(l.ini, "MAINWINDOW", "caption"),
                       m + " in the caption is no path variable setup knows; setup shows it as written");
    if (!l.page.window.bkimage.empty())
        NeedFile(c, l, LineIn(l.ini, "MAINWINDOW", "bkimage"), l.page.window.bkimage, "the background picture");
    CheckControls(c, l);
    return l;
}

bool HasControl(const PageLayout& page, const std::string& idName) {
    // The id name must match exactly, including case.
    return std::any_of(page.controls.begin(), page.controls.end(),
                       [&](const ControlRecord& r) { return r.idName == idName; });
}

void NeedPage(Context& c, const std::string& layout, const std::string& section, const std::string& key,
              const std::string& why, bool error = true) {
    // Nothing is reported when the theme has the file. Otherwise the report is an error by
    // default, or a warning when error is false.
    if (c.HasThemeFile(layout)) return;
    const std::string text = "theme/" + layout + " is missing, and " + why;
    if (error) c.ScriptError(section, key, text);
    else c.ScriptWarning(section, key, text);
}

}  // namespace

void CheckPages(Context& c) {
    // Empty DIALOGLIST entries are skipped.
    for (int k = 0; k < static_cast<int>(c.pages.size()); ++k)
        if (!c.pages[k].empty() && !c.HasThemeFile(c.pages[k]))
            c.ScriptError("DIALOGLIST", "W" + std::to_string(k),
                          "the page " + c.pages[k] + " has no layout file theme/" + c.pages[k] +
                              "; setup would show an empty window");
    if (c.Read("APPINFO", "METHOD") == "Ask User")
        NeedPage(c, "askuser.lcd", "APPINFO", "METHOD", "METHOD=Ask User shows it to choose the language");
    if (LeadingNumber(c.Read("MERGEMODULES", "TOTAL")) != 0)
        NeedPage(c, "3rdparty.lcd", "MERGEMODULES", "TOTAL", "setup shows it while the merge modules install");
    if (c.Read("BUILDING", "2") == "Yes")
        NeedPage(c, "progress.lcd", "BUILDING", "2", "a silent run starts the installation from it");
    // The missing complete page is only a warning, and only when the script lists any page.
    if (!c.pages.empty())
        NeedPage(c, "complete.lcd", "DIALOGLIST", "TOTAL1", "a cancelled or failed run ends on it", false);
    if (c.formKnown && c.form == PayloadForm::Cabinet)
        NeedPage(c, kStartPage, "BUILDING", "CURRENTBUILD", "setup shows it while it unpacks file1.cab", false);

    // Layouts are keyed by lower-case name, so pages the script names are found whatever their
    // case. Only theme files whose text was loaded are read.
    std::map<std::string, Layout> layouts;
    for (const auto& name : c.plain.FilesIn("theme")) {
        const std::string file = "theme/" + name;
        if (c.plain.HasText(file)) layouts.emplace(Lower(name), ReadOne(c, file));
    }

    // In each pair, the first key is the text to show and the second is the name of the control
    // that shows it: CT0 and CT1 on license.lcd, CT2 and CT3 on readme.lcd.
    const std::pair<const char*, const char*> texts[] = {{"CT0", "CT1"}, {"CT2", "CT3"}};
    const char* pagesOf[] = {"license.lcd", "readme.lcd"};
    for (int i = 0; i < 2; ++i) {
        const std::string control = c.Read("DIALOGLIST", texts[i].second);
        auto it = layouts.find(pagesOf[i]);
        // The pair is skipped when the text is empty, when the page is not shown, or when its
        // layout was not read.
        if (c.Read("DIALOGLIST", texts[i].first).empty() || !c.IsPage(pagesOf[i]) || it == layouts.end()) continue;
        if (!HasControl(it->second.page, control))
            c.ScriptError("DIALOGLIST", texts[i].second,
                          std::string(texts[i].second) + " names the control " + Quote(control) + " that shows the text of " +
                              texts[i].first + ", but " + pagesOf[i] + " has no control of that name");
    }
    // Every page but the progress page (which goes on by itself) needs a
    // button to go on; the licence page starts with Next disabled until the
    // accept choice is clicked.
    for (const auto& page : c.pages) {
        auto it = layouts.find(Lower(page));
        // The progress page is exempt, and so is any page whose layout was not read.
        if (page == "progress.lcd" || it == layouts.end()) continue;
        // The licence test runs only when the page does have IDC_NEXT or IDC_FINISH. Having
        // IDC_FINISH is enough to pass it.
        if (!HasControl(it->second.page, "IDC_NEXT") && !HasControl(it->second.page, "IDC_FINISH"))
            c.report.Error(it->second.file, 0,
                           "the page has no button named IDC_NEXT or IDC_FINISH, so the user cannot go on from it; add "
                           "one");
        else if (Lower(page) == "license.lcd" && !HasControl(it->second.page, "IDC_ACCEPTLICENSE") &&
                 !HasControl(it->second.page, "IDC_FINISH"))
            c.report.Error(it->second.file, 0,
                           "the licence page starts with Next disabled and only the choice IDC_ACCEPTLICENSE enables "
                           "it, which the page lacks; add a RADIO named IDC_ACCEPTLICENSE");
    }
}

}  // namespace qx::lint
