// The setup script as a file: what the profile rules pass over, sections and
// keys setup does not read, values longer than setup reads, counts beyond the
// tables, and yes/no or fixed words written in another case.
#include <algorithm>
#include <string>

#include "setup/base/table_limits.h"
#include "tools/qxpack/lint_context.h"
#include "tools/qxpack/lint_script_keys.h"

namespace qx::lint {

namespace {

// What one entry of a section's table is, for messages about its limit.
std::string EntriesOf(const std::string& section) {
    // Any section not named here gets the generic word "entries".
    if (section == "DIALOGLIST") return "pages";
    if (section == "SETUPTYPE") return "features";
    if (section == "FILEACTION") return "file actions";
    if (section == "VARIABLES") return "variables";
    if (section == "CONDITIONS") return "conditions";
    return "entries";
}

// Values that setup compares whole and case-sensitively with fixed words.
struct FixedWords {
    const char* section;
    const char* key;
    std::vector<std::string> words;
};
// CheckFixedWords warns only when a value differs from a word here by case alone. An exact match
// or unrelated text passes silently.
const FixedWords kFixedWords[] = {
    {"APPINFO", "a8", {"Per-User"}},
    {"APPINFO", "METHOD", {"Ask User", "Auto-Detect"}},
    {"APPINFO", "a26", {"New Installation", "Upgrade"}},
    {"APPINFO", "a27", {"Auto-Detect"}},
    {"BUILDING", "CURRENTBUILD", {"Split Files", "Disk Image"}},
    {"SPLASH", "a7", {"Once"}},
};

// Each parse note the script reader left becomes a warning at its line. None of them is an error,
// since setup still runs past them.
void CheckNotes(Context& c) {
    for (const auto& n : c.script.Notes()) {
        switch (n.kind) {
        case IniText::Note::NotUnderstood:
            c.report.Warning(kScript, n.line, "this line is neither a [section], a ; comment nor key=value; setup skips it");
            break;
        case IniText::Note::OutsideSection:
            c.report.Warning(kScript, n.line, "key " + n.key + " stands before any [section]; setup never reads it");
            break;
        case IniText::Note::RepeatedKey:
            c.report.Warning(kScript, n.line,
                             "key " + n.key + " is written again in [" + n.section + "]; setup reads the one at line " +
                                 std::to_string(n.firstLine));
            break;
        case IniText::Note::RepeatedSection:
            c.report.Warning(kScript, n.line,
                             "section [" + n.section + "] is written again (first at line " + std::to_string(n.firstLine) +
                                 "); keep each section in one place");
            break;
        }
    }
}

// The highest count a numbered key of this rule may carry in the script.
int KeyCount(const Context& c, const ScriptSection& section, const ScriptKey& rule) {
    // A fixed count wins over the section's count key. A section with neither gives 0, so any
    // numbered key there is out of range.
    if (rule.fixedCount > 0) return rule.fixedCount;
    if (section.countKey.empty()) return 0;
    return c.BoundedCount(section.name, section.countKey, section.limit);
}

bool InRange(const Context& c, const ScriptSection& section, const KeyMatch& m) {
    // A negative first number means the key matched a literal pattern with no number, which is
    // always in range.
    if (m.first < 0) return true;
    if (m.second >= 0) {
        // A condition's action: the condition must be in the table, the
        // action within its count.
        if (m.first >= KeyCount(c, section, *m.rule)) return false;
        // The action count is the leading number of the condition's F key, clamped to
        // 0..kMaxConditionActions. With F3=2, keys 30 and 31 are read and 32 is not.
        const int actions =
            std::min(std::max(LeadingNumber(c.Read(section.name, "F" + std::to_string(m.first))), 0), kMaxConditionActions);
        return m.second < actions;
    }
    return m.first < KeyCount(c, section, *m.rule);
}

void CheckCount(Context& c, const ScriptSection& section) {
    if (section.countKey.empty()) return;
    const std::string text = c.Read(section.name, section.countKey);
    const int n = LeadingNumber(text);
    // Empty text passes. "-1" contains '-', so it is warned about and reported as read as 0
    // through the max with 0.
    if (!text.empty() && text.find_first_not_of("0123456789") != std::string::npos)
        c.ScriptWarning(section.name, section.countKey,
                        section.countKey + " " + Quote(text) + " is not a plain number; setup reads it as " +
                            std::to_string(std::max(n, 0)));
    // This counts every key in the section, including the count key itself, so it is only a loose
    // bound on the entries present.
    const int keys = static_cast<int>(c.script.Keys(section.name).size());
    if (n > keys)
        c.ScriptWarning(section.name, section.countKey,
                        section.countKey + " is " + std::to_string(n) + ", but [" + section.name + "] holds only " +
                            std::to_string(keys) + " keys; the missing entries read as empty");
    // A limit of 0 means the section has no table limit. Going past a real limit is an error
    // because entries are dropped.
    if (section.limit > 0 && n > section.limit)
        c.ScriptError(section.name, section.countKey,
                      section.countKey + " is " + std::to_string(n) + ", but setup keeps at most " +
                          std::to_string(section.limit) + " " + EntriesOf(section.name) + "; the rest are ignored");
}

void CheckKey(Context& c, const ScriptSection& section, const std::string& key) {
    const int line = c.script.LineOf(section.name, key);
    // One key can match several rules or splits. In CONDITIONS, "123" matches as condition 1
    // action 23 and as condition 12 action 3. The key counts as read if any match is in range.
    const std::vector<KeyMatch> matches = MatchKey(section, key);
    if (matches.empty()) {
        c.report.Warning(kScript, line, "setup does not read key " + key + " in [" + section.name + "]");
        return;
    }
    if (std::none_of(matches.begin(), matches.end(), [&](const KeyMatch& m) { return InRange(c, section, m); })) {
        // The message is built from the first match's rule only.
        const ScriptKey& rule = *matches.front().rule;
        std::string count = rule.fixedCount > 0 ? "the " + std::to_string(rule.fixedCount) + " it reads"
                                                 : section.countKey + " (" + std::to_string(KeyCount(c, section, rule)) + ")";
        if (matches.front().second >= 0) count = "the condition's action count";
        c.report.Warning(kScript, line, "key " + key + " lies beyond " + count + "; setup does not read it");
    }
    // The smallest buffer among the matching rules applies. The flag comes from the last matching
    // rule that sets one.
    std::size_t buffer = matches.front().rule->buffer;
    Flag flag = Flag::None;
    for (const auto& m : matches) {
        buffer = std::min(buffer, m.rule->buffer);
        if (m.rule->flag != Flag::None) flag = m.rule->flag;
    }
    // The whole value is read with npos so the length is not cut short before it is measured. A
    // value of exactly buffer characters is already one too long.
    const std::string whole = c.script.Read(section.name, key, std::string::npos);
    if (whole.size() > buffer - 1)
        c.report.Error(kScript, line,
                       key + " is " + std::to_string(whole.size()) + " characters long; setup reads only the first " +
                           std::to_string(buffer - 1));
    // Only case variants such as "yes" or "YES" are flagged. Exactly "Yes" or unrelated text gets
    // no warning here.
    if (flag == Flag::OnOnlyIfYes && whole != "Yes" && SameNoCase(whole, "Yes"))
        c.report.Warning(kScript, line, key + "=" + whole + " is off: setup takes only exactly \"Yes\" as yes");
    if (flag == Flag::OffOnlyIfNo && whole != "No" && SameNoCase(whole, "No"))
        c.report.Warning(kScript, line, key + "=" + whole + " is on: setup takes only exactly \"No\" as no");
}

void CheckFixedWords(Context& c) {
    for (const auto& f : kFixedWords) {
        const std::string value = c.Read(f.section, f.key);
        // For METHOD=ask user, the loop warns once, for "Ask User". A value close to none of the
        // words gets nothing.
        if (value.empty() || std::find(f.words.begin(), f.words.end(), value) != f.words.end()) continue;
        for (const auto& word : f.words)
            if (SameNoCase(value, word))
                c.ScriptWarning(f.section, f.key,
                                std::string(f.key) + "=" + value + " does not count as " + Quote(word) +
                                    ": setup compares the whole text with its case");
    }
}

// Edits (insert, delete, change one letter) from one name to the other,
// without regard to case; stops counting past `most`.
int Distance(const std::string& a, const std::string& b, int most) {
    // When the lengths differ by more than `most`, at least that many edits are needed, so it
    // returns most + 1 at once. Otherwise a single row of the edit-distance table is kept, and
    // `diagonal` holds the previous row's value at j-1. Example: "SETUPTYP" to "SETUPTYPE" is 1.
    const std::string x = Lower(a), y = Lower(b);
    if (static_cast<int>(x.size()) - static_cast<int>(y.size()) > most ||
        static_cast<int>(y.size()) - static_cast<int>(x.size()) > most)
        return most + 1;
    std::vector<int> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// The section setup reads that an unread name is most likely a slip of:
// at most two edits away (one for short names). Empty when none is close.
std::string CloseSection(const std::string& name) {
    // Example: "SPLSH" has 5 letters, so one edit is allowed, and it finds SPLASH. The strict <
    // keeps the first section found on a tie.
    const int most = name.size() <= 5 ? 1 : 2;
    std::string best;
    int bestDistance = most + 1;
    for (const auto& s : ScriptSections()) {
        const int d = Distance(name, s.name, most);
        if (d < bestDistance) {
            bestDistance = d;
            best = s.name;
        }
    }
    return best;
}

}  // namespace

void CheckScriptKeys(Context& c) {
    CheckNotes(c);
    for (const auto& name : c.script.Sections()) {
        // The section name is looked up without regard to case.
        const ScriptSection* section = FindSection(name);
        if (!section) {
            // A slip of a section's name loses all of it without a word.
            const std::string close = CloseSection(name);
            // A close match is an error because a misspelt section silently drops everything in
            // it. With no close match it is only a warning.
            if (!close.empty())
                c.report.Error(kScript, c.script.SectionLine(name),
                               "setup does not read a section [" + name + "], so none of it is done; did you mean [" +
                                   close + "]?");
            else
                c.report.Warning(kScript, c.script.SectionLine(name), "setup does not read a section [" + name + "]");
            continue;
        }
        CheckCount(c, *section);
        // Each key is checked against its section's rules for name, range, length and yes/no
        // spelling.
        for (const auto& key : c.script.Keys(name)) CheckKey(c, *section, key);
    }
    // Fixed words are checked once, after all sections, reading values by section and key.
    CheckFixedWords(c);
}

}  // namespace qx::lint
