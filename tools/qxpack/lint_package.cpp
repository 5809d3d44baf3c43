/*
 * Reads a plain package once into a shared Context and runs every check over it, each finding
 * going to the report with its file and line. ReadShared fills the folder listings, the parsed
 * setup.inf, the page, feature, condition and variable names and the file list first, because the
 * checks look these up instead of reading them again. Without setup.inf only the file list is read
 * and checked, and every script check is skipped. Strict mode turns warnings into errors, and the
 * report is sorted last.
 */
#include "tools/qxpack/lint_package.h"

#include <algorithm>
#include <cctype>

#include "setup/base/table_limits.h"
#include "setup/controller/folder_rules.h"
#include "setup/controller/variable_rules.h"
#include "tools/qxpack/lint_context.h"
#include "tools/qxpack/lint_script_keys.h"

namespace qx::lint {

// Lowercases byte by byte; the cast to unsigned char keeps bytes above 127 from reaching tolower
// as negative values.
std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// LineOf gives 0 when the key is absent, so a finding about a missing key still points at its
// section's line.
int Context::Line(const std::string& section, const std::string& key) const {
    const int line = script.LineOf(section, key);
    return line ? line : script.SectionLine(section);
}

void Context::ScriptError(const std::string& section, const std::string& key, const std::string& text) {
    report.Error(kScript, Line(section, key), text);
}

void Context::ScriptWarning(const std::string& section, const std::string& key, const std::string& text) {
    report.Warning(kScript, Line(section, key), text);
}

int Context::Count(const std::string& section, const std::string& countKey) const {
    return LeadingNumber(script.Read(section, countKey));
}

// A negative count becomes 0, and a positive limit caps it: a count of 500 with a limit of 100
// gives 100. A limit of 0 means no cap.
int Context::BoundedCount(const std::string& section, const std::string& countKey, int limit) const {
    const int n = Count(section, countKey);
    if (n < 0) return 0;
    return limit > 0 && n > limit ? limit : n;
}

// The cap comes from the section's rule when FindSection knows one, and otherwise there is none.
// The result is then held to the number of keys the section really has, so TOTAL=10 in a section
// of 4 keys gives 4.
int Context::EntryCount(const std::string& section, const std::string& countKey) const {
    const ScriptSection* rule = FindSection(section);
    const int n = BoundedCount(section, countKey, rule ? rule->limit : 0);
    return std::min(n, static_cast<int>(script.Keys(section).size()));
}

bool Context::IsPage(const std::string& layout) const {
    return std::find(pages.begin(), pages.end(), layout) != pages.end();
}

bool Context::HasLooseFile(const std::string& name) const {
    // Entries' files travel under their payload names; everything else in
    // payload\ and the licence and read-me texts travel under their own.
    const std::string found = payload.Find(name);
    // A payload file counts only if no entry has claimed it: taken holds the lowercased names
    // CheckEntry recorded. LintPackage therefore runs CheckFileList before CheckResources.
    if (!found.empty() && !taken.count(Lower(found))) return true;
    // The licence and read-me texts named by CT0 and CT2 still count when an entry took their
    // payload copy, or when they lie only at the folder's top.
    for (const char* key : {"CT0", "CT2"})
        if (SameNoCase(name, FileNamePart(Read("DIALOGLIST", key))) && (!found.empty() || !top.Find(name).empty()))
            return true;
    return false;
}

// Fills the Context that every later check reads. The folder listings are taken before the script,
// so they exist even when setup.inf is missing.
void ReadShared(Context& c) {
    c.payload = FolderNames(c.plain.FilesIn("payload"));
    c.top = FolderNames(c.plain.FilesIn(""));
    c.theme = FolderNames(c.plain.FilesIn("theme"));
    c.languages = FolderNames(c.plain.FilesIn("languages"));
    c.support = FolderNames(c.plain.FilesIn("SupportFiles"));

    c.hasScript = c.plain.HasText(kScript);
    if (!c.hasScript) {
        c.report.Error(kScript, 0, "the plain package has no setup.inf");
        // The file list is still read without a script, so CheckFileList can report on it.
        ReadFileListOf(c);
        return;
    }
    // Only the text before the first NUL is parsed; anything after an embedded NUL is ignored.
    c.script = IniText(c.plain.Text(kScript).substr(0, c.plain.Text(kScript).find('\0')));

    const int pages = c.BoundedCount("DIALOGLIST", "TOTAL1", kMaxPages);
    // Pages are W0 to W(n-1), with n held to kMaxPages. Empty names are kept, so CheckPageList can
    // report them by index.
    for (int k = 0; k < pages; ++k) c.pages.push_back(c.Read("DIALOGLIST", "W" + std::to_string(k)));
    const int features = c.BoundedCount("SETUPTYPE", "TOTAL", kMaxFeatures);
    for (int k = 0; k < features; ++k) c.features.insert(c.Read("SETUPTYPE", "FeatureName" + std::to_string(k)));
    // An empty FeatureName must not count as a defined feature, so it is dropped from the set.
    c.features.erase("");
    // Conditions and variables as setup's own readers take them.
    ConditionTable conditions;
    conditions.Read(c.script);
    for (const auto& r : conditions.Records()) c.conditions.insert(r.name);
    const int variables = std::min(VariableTotal(c.script), kMaxVariables);
    // c.variables keeps one name per index, empty names included, because CheckVariables looks up
    // earlier names by index.
    for (int k = 0; k < variables; ++k) c.variables.push_back(ReadVariableKeys(c.script, k).name);

    ReadFileListOf(c);
    std::string error;
    // ResolvePayloadForm starts from the form in the options. When it fails, formKnown stays false
    // and every check that depends on the form is skipped.
    c.formKnown = ResolvePayloadForm(c.form, c.Read("BUILDING", "CURRENTBUILD"), &c.form, &error);
    if (!c.formKnown) c.ScriptError("BUILDING", "CURRENTBUILD", error);
}

void LintPackage(const PlainFiles& plain, const Options& options, Report* report) {
    // The order matters. CheckFileList fills taken before CheckResources asks HasLooseFile, and
    // Sort runs after every finding is in.
    Context c(plain, *report);
    c.form = options.form;
    ReadShared(c);
    if (c.hasScript) {
        CheckScriptKeys(c);
        CheckReferences(c);
        CheckEngineSections(c);
        CheckTokens(c);
    }
    CheckFileList(c);
    if (c.hasScript) {
        CheckResources(c);
        CheckPages(c);
        CheckLanguages(c);
    }
    if (options.strict) report->MakeWarningsErrors();
    report->Sort();
}

Report LintFolder(const std::filesystem::path& folder, const Options& options) {
    Report report;
    LintPackage(LoadPlainFolder(folder), options, &report);
    return report;
}

}  // namespace qx::lint
