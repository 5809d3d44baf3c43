/*
 * Builds the table of every script section setup reads. Each entry has a count key and table
 * limit, plus key rules with a name pattern, value buffer, yes/no flag and reader. ScriptSections
 * builds it once on first use. FindSection and MatchKey return pointers into that table, which
 * stay valid for the whole program. MatchKey compares a key with each rule's pattern without
 * regard to case, pulling out the number or pair of numbers in its "%i" parts. CanonicalNumber
 * accepts only the way setup writes a number. DisplayPattern turns a pattern into a readable form.
 */
#include "tools/qxpack/lint_script_keys.h"

#include <cctype>

#include "setup/base/key_value_reader.h"
#include "setup/base/table_limits.h"

namespace qx::lint {

namespace {

// Short aliases keep the table rows below on one line each.
constexpr std::size_t kLong = kValueBuffer;
constexpr std::size_t kShort = kShortValueBuffer;
constexpr Flag kYes = Flag::OnOnlyIfYes;
constexpr Flag kNo = Flag::OffOnlyIfNo;
constexpr Flag kNone = Flag::None;
constexpr Reader kSetup = Reader::Setup;
constexpr Reader kEngine = Reader::Engine;
constexpr Reader kUnused = Reader::Unused;

// Keys a..z of one letter each, numbered ("A%i", "B%i", ...).
std::vector<ScriptKey> Lettered(const std::string& letters, std::size_t buffer, Reader reader) {
    std::vector<ScriptKey> keys;
    // Example: "BCDE" gives B%i, C%i, D%i and E%i, all without a yes/no flag.
    for (char c : letters) keys.push_back({std::string(1, c) + "%i", buffer, kNone, reader});
    return keys;
}

// Rules keep their order. This matters because MatchKey returns matches in rule order, and
// CheckKey uses the first one for its messages.
std::vector<ScriptKey> With(std::vector<ScriptKey> keys, std::vector<ScriptKey> more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::vector<ScriptSection> MakeSections() {
    std::vector<ScriptSection> s;
    // APPINFO has no count key and no limit, so only its literal keys are read.
    s.push_back({"APPINFO", "", 0,
                 {{"a1", kLong, kNone, kSetup},     {"a2", kLong, kNone, kSetup},
                  {"a3", kLong, kNone, kSetup},     {"a4", kLong, kNone, kSetup},
                  {"a7", kShort, kYes, kSetup},     {"a8", kLong, kNone, kSetup},
                  {"a9", kLong, kYes, kSetup},      {"a10", kLong, kYes, kEngine},
                  {"a11", kLong, kNone, kEngine},   {"a12", kLong, kNone, kEngine},
                  {"a13", kLong, kNone, kEngine},   {"a14", kLong, kNo, kEngine},
                  {"a15", kLong, kYes, kEngine},    {"a16", kLong, kYes, kEngine},
                  {"a17", kLong, kYes, kEngine},    {"a18", kLong, kNone, kEngine},
                  {"a19", kLong, kNone, kSetup},    {"a20", kLong, kNone, kEngine},
                  {"a21", kLong, kNone, kEngine},   {"a22", kLong, kNone, kEngine},
                  {"a24", kLong, kNone, kEngine},   {"a25", kLong, kNone, kEngine},
                  {"a26", kShort, kNone, kSetup},   {"a27", kShort, kNone, kSetup},
                  {"a28", kShort, kNone, kSetup},   {"a29", kShort, kYes, kSetup},
                  {"Language", kLong, kNone, kSetup}, {"METHOD", kLong, kNone, kSetup},
                  {"PREVIEW", kLong, kNone, kSetup}}});
    s.push_back({"DIALOGLIST", "TOTAL1", kMaxPages,
                 {{"TOTAL1", kLong}, {"W%i", kLong}, {"CT0", kLong}, {"CT1", kLong}, {"CT2", kLong},
                  {"CT3", kLong}, {"CT9", kLong, kNo}, {"CT10", kLong}, {"CT11", kLong}, {"CT12", kLong, kNo},
                  {"CT13", kLong}, {"CT14", kLong, kYes}, {"CT17", kLong}, {"CT18", kLong},
                  {"CT19", kLong, kYes}}});
    s.push_back({"BUILDING", "", 0, {{"CURRENTBUILD", kLong}, {"2", kLong, kYes}, {"4", kLong, kYes}}});
    s.push_back({"BACKGROUND", "", 0,
                 {{"0", kLong}, {"1", kLong}, {"2", kLong}, {"3", kLong}, {"4", kLong}, {"5", kLong}}});
    s.push_back({"SPLASH", "", 0,
                 {{"a1", kLong, kYes, kEngine}, {"a2", kLong, kNone, kEngine}, {"a3", kLong, kNone, kEngine},
                  {"a5", kLong, kYes, kEngine}, {"a6", kLong, kNone, kEngine}, {"a7", kLong, kNone, kEngine}}});
    s.push_back({"BILLBOARDSQX", "TOTAL", 0,
                 With({{"TOTAL", kShort, kNone, kEngine}}, Lettered("BCDE", kLong, kEngine))});
    s.push_back({"SYSTEM", "", 0,
                 {{"os%i", kShort, kYes, kSetup, 8}, {"1", kShort}, {"2", kShort}, {"3", kShort}, {"4", kShort}}});
    s.push_back({"SETUPTYPE", "TOTAL", kMaxFeatures,
                 {{"TOTAL", kLong}, {"FeatureName%i", kLong}, {"Description%i", kLong}}});
    s.push_back({"SETUPTYPEKEYS", "TOTAL", 0, {{"TOTAL", kLong}, {"%i", kLong}}});
    s.push_back({"SETUPFEATURES", "TOTAL", 0, {{"TOTAL", kLong}, {"%i", kLong}}});
    s.push_back({"FILEACTION", "TOTAL", kMaxFileActions,
                 {{"TOTAL", kShort}, {"B%i", kLong}, {"C%i", kLong}, {"E%i", kShort}, {"F%i", kShort},
                  {"G%i", kShort, kYes}, {"H%i", kShort, kYes}, {"L%i", kShort}, {"M%i", kShort}}});
    s.push_back({"VARIABLES", "TOTAL", kMaxVariables,
                 With({{"TOTAL", kShort}}, Lettered("ABCDEFGHIJLMNOPQ", kShort, kSetup))});
    s.push_back({"CONDITIONS", "TOTAL", kMaxConditions,
                 With(With({{"TOTAL", kLong}}, Lettered("ABCDEF", kLong, kSetup)), {{"%i%i", kLong}})});
    s.push_back({"MERGEMODULES", "TOTAL", 0, With({{"TOTAL", kLong}}, Lettered("CDEFG", kLong, kSetup))});
    s.push_back({"REGISTRYKEYS", "TOTAL", 0, {{"TOTAL", kLong, kNone, kEngine}, {"%i", kLong, kNone, kEngine}}});
    s.push_back({"REGISTRY", "TOTAL", 0,
                 With({{"TOTAL", kLong, kNone, kEngine}}, Lettered("ABCD", kLong, kEngine))});
    s.push_back({"EXTQX", "TOTAL", 0,
                 With(With(With({{"TOTAL", kShort, kNone, kEngine}}, Lettered("BCDE", kShort, kEngine)),
                           Lettered("F", kShort, kUnused)),
                      Lettered("GH", kShort, kEngine))});
    s.push_back({"FOLDERQX", "TOTAL", 0,
                 With(With({{"TOTAL", kLong, kNone, kEngine}}, Lettered("ABCDEFGHIJ", kLong, kEngine)),
                      {{"DEFAULTFOLDER", kLong, kNone, kEngine}})});
    // INIINFO and INIDATA get identical rules.
    for (const char* ini : {"INIINFO", "INIDATA"})
        s.push_back({ini, "TOTAL", 0,
                     With(With(With({{"TOTAL", kLong, kNone, kEngine}}, Lettered("A", kLong, kEngine)),
                               Lettered("B", kLong, kUnused)),
                          Lettered("C", kLong, kEngine))});
    s.push_back({"ENVIRQX", "TOTAL", 0,
                 With(With(With({{"TOTAL", kShort, kNone, kEngine}}, Lettered("AB", kShort, kEngine)),
                           {{"C%i", kLong, kNone, kEngine}}),
                      Lettered("DEFG", kShort, kEngine))});
    s.push_back({"NTSERVICE", "TOTAL", 0,
                 With(With({{"TOTAL", kLong, kNone, kEngine}}, Lettered("ABCDEF", kLong, kEngine)),
                      Lettered("GH", kLong, kUnused))});
    s.push_back({"PENDRIK", "", 0,
                 {{"1", kLong, kYes, kEngine}, {"2", kLong, kNone, kEngine}, {"3", kLong, kNone, kEngine},
                  {"4", kLong, kNone, kEngine}, {"5", kLong, kNone, kEngine}}});
    s.push_back({"OSTRAVEL", "", 0, {{"1", kLong, kYes, kEngine}}});
    return s;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    // Each char goes through unsigned char before tolower, since passing a negative char to
    // tolower is undefined. Strings of different lengths never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A number as setup writes it with "%i": digits without a leading zero (but
// "0" itself), short enough to be an int.
int CanonicalNumber(const std::string& text) {
    // At most 9 digits keeps stoi below INT_MAX, because 999999999 fits. "07" and "" give -1,
    // while "0" gives 0.
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    if (text.size() > 1 && text[0] == '0') return -1;
    return std::stoi(text);
}

}  // namespace

const std::vector<ScriptSection>& ScriptSections() {
    // A function-local static is initialised once, on the first call, and C++11 makes that
    // initialisation thread-safe.
    static const std::vector<ScriptSection> sections = MakeSections();
    return sections;
}

const ScriptSection* FindSection(const std::string& name) {
    for (const auto& s : ScriptSections())
        if (SameNoCase(s.name, name)) return &s;
    return nullptr;
}

std::vector<KeyMatch> MatchKey(const ScriptSection& section, const std::string& key) {
    std::vector<KeyMatch> matches;
    for (const auto& rule : section.keys) {
        const std::size_t at = rule.pattern.find("%i");
        if (at == std::string::npos) {
            if (SameNoCase(rule.pattern, key)) matches.push_back({&rule});
            continue;
        }
        const std::string prefix = rule.pattern.substr(0, at);
        // The key must be longer than the prefix, so at least one digit follows. For example, "w3"
        // matches W%i with 3.
        if (key.size() <= prefix.size() || !SameNoCase(key.substr(0, prefix.size()), prefix)) continue;
        const std::string digits = key.substr(prefix.size());
        if (rule.pattern.compare(at, std::string::npos, "%i%i") == 0) {
            // Every split where both halves are canonical becomes its own match. "105" gives only
            // (10,5), because "05" is rejected at the first cut.
            for (std::size_t cut = 1; cut < digits.size(); ++cut) {
                const int a = CanonicalNumber(digits.substr(0, cut)), b = CanonicalNumber(digits.substr(cut));
                if (a >= 0 && b >= 0) matches.push_back({&rule, a, b});
            }
        } else if (rule.pattern.size() == at + 2) {
            const int n = CanonicalNumber(digits);
            if (n >= 0) matches.push_back({&rule, n});
        }
    }
    return matches;
}

std::string DisplayPattern(const std::string& pattern) {
    // Only the first "%i" becomes "<n>", so "FeatureName%i" shows as "FeatureName<n>".
    if (pattern == "%i%i") return "<i><j>";
    std::string out = pattern;
    const std::size_t at = out.find("%i");
    if (at != std::string::npos) out.replace(at, 2, "<n>");
    return out;
}

}  // namespace qx::lint
