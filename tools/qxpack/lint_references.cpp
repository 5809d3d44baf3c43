// Names that one part of the package gives and another uses: features,
// conditions, variables and pages; and the values setup compares with a fixed
// list of words.
#include <algorithm>
#include <map>
#include <string>

#include "setup/base/table_limits.h"
#include "setup/controller/file_action_records.h"
#include "setup/controller/token_expansion.h"
#include "setup/controller/variable_rules.h"
#include "setup/probes/conditions.h"
#include "tools/qxpack/lint_context.h"

namespace qx::lint {

namespace {

// Exact, case-sensitive names. OneOf compares whole values, and CheckEngineSections also searches
// paths for them.
const std::vector<std::string> kRootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                             "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

bool OneOf(const std::string& value, const std::vector<std::string>& words) {
    return std::find(words.begin(), words.end(), value) != words.end();
}

// For {"User", "System"} this gives "\"User\", \"System\"", ready to put in a message.
std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + Quote(w);
    return out;
}

std::string Key(const char* letter, int k) { return letter + std::to_string(k); }

// The name is checked with '|' removed. The message names the place as "SECTION KEY".
void NeedFeatureInScript(Context& c, const std::string& section, const std::string& key, std::string name) {
    name.erase(std::remove(name.begin(), name.end(), '|'), name.end());
    NeedFeature(c, kScript, c.Line(section, key), name, section + " " + key);
}

void NeedCondition(Context& c, const std::string& section, const std::string& key) {
    // Read through kShortValueBuffer, so a long name is compared as the buffer keeps it. Empty
    // names and kNoCondition need no definition.
    const std::string name = c.script.Read(section, key, kShortValueBuffer);
    if (name.empty() || name == kNoCondition || c.conditions.count(name)) return;
    c.ScriptError(section, key,
                  section + " " + key + " names the condition " + Quote(name) +
                      ", which CONDITIONS does not define; setup then takes it as true");
}

// Where a page trigger can fire: a page of the list, the start page (before
// the first page) or the finish.
bool TriggerFires(const Context& c, const std::string& page) {
    return page == kFinishTrigger || page == kStartPage || c.IsPage(page);
}

void CheckFeatures(Context& c) {
    // emplace keeps the first index of each name, so a second use of the name warns.
    std::map<std::string, int> seen;
    const int n = c.BoundedCount("SETUPTYPE", "TOTAL", kMaxFeatures);
    for (int k = 0; k < n; ++k) {
        const std::string key = Key("FeatureName", k);
        const std::string name = c.Read("SETUPTYPE", key);
        if (name.empty())
            c.ScriptWarning("SETUPTYPE", key, "feature " + std::to_string(k) + " (" + key + ") has no name");
        else if (!seen.emplace(name, k).second)
            c.ScriptWarning("SETUPTYPE", key, "the feature " + Quote(name) + " is defined twice");
    }
    const int minimal = c.EntryCount("SETUPTYPEKEYS");
    for (int k = 0; k < minimal; ++k) {
        // Only values containing "Minimal" name a feature. "Setup Types\Minimal\Core" loses the
        // prefix and every backslash and leaves "Core".
        std::string value = c.Read("SETUPTYPEKEYS", std::to_string(k));
        if (value.find("Minimal") == std::string::npos) continue;
        // As setup takes the name out of "Setup Types\Minimal\<feature>".
        ReplaceAll(value, "Setup Types\\Minimal", "");
        value.erase(std::remove(value.begin(), value.end(), '\\'), value.end());
        NeedFeature(c, kScript, c.Line("SETUPTYPEKEYS", std::to_string(k)), value, "SETUPTYPEKEYS " + std::to_string(k));
    }
    const int shown = c.EntryCount("SETUPFEATURES");
    for (int k = 0; k < shown; ++k)
        NeedFeatureInScript(c, "SETUPFEATURES", std::to_string(k), c.Read("SETUPFEATURES", std::to_string(k)));
}

// Through setup's own reader of the section, so what is checked is what
// setup keeps.
void CheckConditions(Context& c) {
    // "=<" stands for less-or-equal, so a written "<=" gets a hint in the message.
    const std::vector<std::string> operators = {"==", "!=", ">", "<", ">=", "=<"};
    ConditionTable table;
    table.Read(c.script);
    std::map<std::string, int> seen;
    for (int k = 0; k < table.Count(); ++k) {
        const ConditionRecord& r = table.At(k);
        if (r.name.empty())
            c.ScriptWarning("CONDITIONS", Key("A", k), "condition " + std::to_string(k) + " has no name (A" + std::to_string(k) + ")");
        else if (!seen.emplace(r.name, k).second)
            c.ScriptWarning("CONDITIONS", Key("A", k),
                            "the condition " + Quote(r.name) + " is defined twice; a check by name uses the last one");
        if (!OneOf(r.op, operators))
            c.ScriptError("CONDITIONS", Key("C", k),
                          "C" + std::to_string(k) + "=" + r.op + " is not an operator setup knows (" + Join(operators) +
                              (r.op == "<=" ? "; less-or-equal is written =<" : "") + "), so the condition is always false");
        if (!r.trigger.empty() && !TriggerFires(c, r.trigger))
            c.ScriptWarning("CONDITIONS", Key("E", k),
                            "the trigger " + Quote(r.trigger) + " is neither a page of the page list, " +
                                Quote(kStartPage) + " nor " + Quote(kFinishTrigger) + ", so it never fires");
        // The F count is read straight from the script and compared with kMaxConditionActions. It
        // may differ from the number of actions the table read.
        const int actions = LeadingNumber(c.Read("CONDITIONS", Key("F", k)));
        if (actions > kMaxConditionActions)
            c.ScriptError("CONDITIONS", Key("F", k),
                          "F" + std::to_string(k) + " is " + std::to_string(actions) + ", but setup reads at most " +
                              std::to_string(kMaxConditionActions) + " actions of a condition");
        // Counts the empty slots among the actions the table read for this condition.
        int missing = 0;
        for (int j = 0; j < static_cast<int>(r.actions.size()); ++j) {
            const std::string& action = r.actions[static_cast<std::size_t>(j)];
            const std::string key = ConditionActionKey(k, j);
            if (action.empty()) {
                ++missing;
                continue;
            }
            // CancelInstall(); is accepted only written exactly so.
            if (action == "CancelInstall();") continue;
            if (action.find("ShowMessage") == std::string::npos)
                c.ScriptWarning("CONDITIONS", key,
                                "action " + Quote(action) + " of condition " + std::to_string(k) +
                                    " does nothing: setup knows CancelInstall(); and ShowMessage(text);");
            else if (action.find('(') == std::string::npos || action.size() < 2 ||
                     action.compare(action.size() - 2, 2, ");") != 0)
                c.ScriptWarning("CONDITIONS", key,
                                "setup shows the text after the first \"(\" less the last two characters, so "
                                "ShowMessage is written ShowMessage(text);");
        }
        if (missing > 0)
            c.ScriptWarning("CONDITIONS", Key("F", k),
                            "condition " + std::to_string(k) + " lists " + std::to_string(actions) + " actions, but " +
                                std::to_string(missing) + " of the " + std::to_string(r.actions.size()) +
                                " setup reads are missing (keys " + ConditionActionKey(k, 0) + ", " +
                                ConditionActionKey(k, 1) + ", ...)");
    }
}

void CheckVariables(Context& c) {
    // Same bound as ReadShared, so c.variables holds every index j below k.
    const int n = std::min(VariableTotal(c.script), kMaxVariables);
    for (int k = 0; k < n; ++k) {
        const VariableKeys v = ReadVariableKeys(c.script, k);
        if (v.name.empty()) c.ScriptError("VARIABLES", Key("A", k), "variable " + std::to_string(k) + " has no name (A" + std::to_string(k) + ")");
        // Compares with every earlier name unless this one is empty. For an earlier "DIR", a later
        // "APPDIR" contains it and warns.
        for (int j = 0; j < k && !v.name.empty(); ++j) {
            const std::string& earlier = c.variables[static_cast<std::size_t>(j)];
            if (earlier == v.name)
                c.ScriptWarning("VARIABLES", Key("A", k), "the variable " + v.name + " is defined twice; the first one wins");
            else if (!earlier.empty() && v.name.find(earlier) != std::string::npos)
                c.ScriptWarning("VARIABLES", Key("A", k),
                                "the earlier variable " + earlier + " is part of " + v.name +
                                    ", so setup replaces it first and never finds " + v.name);
        }
        const VariableSource source = VariableSourceFromText(v.source);
        if (source == VariableSource::Unknown) {
            c.ScriptError("VARIABLES", Key("D", k),
                          "D" + std::to_string(k) + "=" + v.source + " is not a source setup knows (\"Nowhere\", "
                          "\"Registry\", \"INI Files\", \"Find File/Folder\", \"Retrive from Web\", \"Find Window\"), "
                          "so the variable gets no value at all");
            // An unknown source skips the checks that depend on the source.
            continue;
        }
        if (source == VariableSource::Registry && RegistryRootFromName(v.root) == RegistryRoot::None)
            c.ScriptError("VARIABLES", Key("E", k),
                          "E" + std::to_string(k) + " must be a registry root name (" + Join(kRootNames) +
                              "); with " + Quote(v.root) + " the variable always has its default");
        if (source == VariableSource::IniFiles && v.iniPath.empty())
            c.ScriptWarning("VARIABLES", Key("H", k), "an INI Files variable needs the INI file in H" + std::to_string(k));
        if (source == VariableSource::FindFile && v.findPath.empty())
            c.ScriptWarning("VARIABLES", Key("L", k), "a Find File/Folder variable needs the path in L" + std::to_string(k));
        if (source == VariableSource::Web && v.url.rfind("http://", 0) != 0)
            c.ScriptWarning("VARIABLES", Key("O", k),
                            "a Retrive from Web variable needs an address beginning http:// in O" + std::to_string(k));
    }
}

void CheckFileActions(Context& c) {
    // Both callables hand back their text unchanged.
    const auto same = [](const std::string& text) { return text; };
    const std::vector<FileActionRecord> actions = ReadFileActionRecords(c.script, same, same);
    for (int k = 0; k < static_cast<int>(actions.size()); ++k) {
        const FileActionRecord& a = actions[static_cast<std::size_t>(k)];
        if (!TriggerFires(c, a.page))
            c.ScriptWarning("FILEACTION", Key("E", k),
                            "file action " + std::to_string(k) + " runs on " + Quote(a.page) +
                                ", which is no page of the page list, no page name and not " + Quote(kFinishTrigger) +
                                ", so it never runs");
        // Lowercased so that ".EXE" and ".Dll" match. A target that contains none of the three
        // warns.
        const std::string target = Lower(a.target);
        if (target.find(".exe") == std::string::npos && target.find(".dll") == std::string::npos &&
            target.find("http://") == std::string::npos)
            c.ScriptWarning("FILEACTION", Key("B", k),
                            "file action " + std::to_string(k) + " does nothing: its target names no .exe, .dll or http:// address");
        NeedCondition(c, "FILEACTION", Key("M", k));
    }
}

void CheckMergeModules(Context& c) {
    const int n = c.EntryCount("MERGEMODULES");
    for (int k = 0; k < n; ++k) {
        // Case-insensitive search for ".exe" anywhere in C. Then the feature in F and the
        // condition in G are checked.
        if (Lower(c.Read("MERGEMODULES", Key("C", k))).find(".exe") == std::string::npos)
            c.ScriptWarning("MERGEMODULES", Key("C", k),
                            "merge module " + std::to_string(k) + " starts nothing: setup runs C" + std::to_string(k) +
                                " only when it names an .exe");
        NeedFeatureInScript(c, "MERGEMODULES", Key("F", k), c.Read("MERGEMODULES", Key("F", k)));
        NeedCondition(c, "MERGEMODULES", Key("G", k));
    }
}

void CheckAppInfo(Context& c) {
    if (c.Read("APPINFO", "a3").empty())
        c.ScriptWarning("APPINFO", "a3", "APPINFO a3 (the product code) is empty: the uninstall entry and log need it");
    if (c.Read("APPINFO", "a4").empty())
        c.ScriptWarning("APPINFO", "a4", "APPINFO a4 (the default installation folder) is empty");
    // a28 is read through kShortValueBuffer, and its root is the text before the first backslash.
    // It is checked only for an upgrade whose a27 is not "Auto-Detect".
    const std::string location = c.script.Read("APPINFO", "a28", kShortValueBuffer);
    if (c.Read("APPINFO", "a26") == "Upgrade" && c.Read("APPINFO", "a27") != "Auto-Detect") {
        const std::string root = location.substr(0, location.find('\\'));
        if (root != "HKEY_LOCAL_MACHINE" && root != "HKEY_CURRENT_USER")
            c.ScriptError("APPINFO", "a28",
                          "an upgrade reads the previous folder from a28, which must begin with HKEY_LOCAL_MACHINE\\ or "
                          "HKEY_CURRENT_USER\\");
    }
    // CT17 must name a root only when CT18 is set.
    if (!c.Read("DIALOGLIST", "CT18").empty() && RegistryRootFromName(c.Read("DIALOGLIST", "CT17")) == RegistryRoot::None)
        c.ScriptError("DIALOGLIST", "CT17",
                      "CT17 must be a registry root name (" + Join(kRootNames) +
                          ") for the customer information to be stored under CT18");
}

void CheckPageList(Context& c) {
    // TOTAL1 is read here without the kMaxPages cap, while the empty-name check walks the bounded
    // page list.
    const int total = c.Count("DIALOGLIST", "TOTAL1");
    for (int k = 0; k < static_cast<int>(c.pages.size()); ++k)
        if (c.pages[k].empty())
            c.ScriptError("DIALOGLIST", "W" + std::to_string(k),
                          "page " + std::to_string(k) + " of the list (W" + std::to_string(k) + ") has no layout name");
    // An empty list warns only when DIALOGLIST exists and BUILDING 2 is not "Yes".
    if (total <= 0 && c.script.HasSection("DIALOGLIST") && c.Read("BUILDING", "2") != "Yes")
        c.ScriptWarning("DIALOGLIST", "TOTAL1", "the page list is empty: setup ends at once without installing");
}

}  // namespace

// An empty name or a known feature passes. With no SETUPTYPE features at all, each name warns once
// through loneFeatures; otherwise every use is an error.
void NeedFeature(Context& c, const std::string& file, int line, const std::string& name, const std::string& where) {
    if (name.empty() || c.FeatureKnown(name)) return;
    if (c.features.empty()) {
        // Said once per name: a list of files all in one feature is common.
        if (!c.loneFeatures.insert(name).second) return;
        c.report.Warning(file, line,
                         where + " names the feature " + Quote(name) +
                             ", but SETUPTYPE defines no features, so it is always installed");
    } else
        c.report.Error(file, line,
                       where + " names the feature " + Quote(name) +
                           ", which SETUPTYPE does not define; setup then installs it whatever the user chooses");
}

void CheckReferences(Context& c) {
    // Runs after ReadShared, which has filled the features, conditions, variables and pages these
    // checks compare with.
    CheckFeatures(c);
    CheckConditions(c);
    CheckVariables(c);
    CheckFileActions(c);
    CheckMergeModules(c);
    CheckAppInfo(c);
    CheckPageList(c);
}

namespace {

// Drops a trailing backslash and lowercases, so key paths compare regardless of case.
std::string KeyPathOf(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return Lower(path);
}

// setup opens a value's key without creating it: only the keys REGISTRYKEYS
// creates, and the keys above them that creating makes, are sure to exist.
void CheckValueKeys(Context& c) {
    std::vector<std::string> created;
    for (int k = 0; k < c.EntryCount("REGISTRYKEYS"); ++k)
        created.push_back(KeyPathOf(c.Read("REGISTRYKEYS", std::to_string(k))));
    for (int k = 0; k < c.EntryCount("REGISTRY"); ++k) {
        const std::string path = c.Read("REGISTRY", Key("A", k));
        // Paths that start with no known root are skipped here; CheckEngineSections reports them.
        if (!OneOf(path.substr(0, path.find('\\')), kRootNames)) continue;  // reported as a bad root
        const std::string key = KeyPathOf(path);
        // A key is made if REGISTRYKEYS creates it or any key below it. Created
        // "hklm\software\a\b" covers "hklm\software\a", but "hklm\software\ab" does not.
        const bool made = std::any_of(created.begin(), created.end(), [&](const std::string& k2) {
            return k2 == key || (k2.size() > key.size() && k2.compare(0, key.size(), key) == 0 && k2[key.size()] == '\\');
        });
        if (!made)
            c.ScriptError("REGISTRY", Key("A", k),
                          "setup writes a value only into a key that exists, and REGISTRYKEYS does not create " +
                              Quote(path) + "; list that key in REGISTRYKEYS (the removal takes it away only when it "
                              "is empty)");
    }
}

// The open command is written as "program" followed by G as it is read; the
// profile rules take one pair of quotes off a value, so G="%1" arrives as a
// bare %1 and a document path with blanks reaches the program in pieces.
void CheckOpenCommands(Context& c) {
    for (int k = 0; k < c.EntryCount("EXTQX"); ++k) {
        const std::string arguments = c.script.Read("EXTQX", Key("G", k), kShortValueBuffer);
        // Walks each "%1" and passes only one with '"' on both sides. The break limits each entry
        // to one warning.
        for (std::size_t at = arguments.find("%1"); at != std::string::npos; at = arguments.find("%1", at + 2)) {
            const bool quoted = at > 0 && arguments[at - 1] == '"' && at + 2 < arguments.size() && arguments[at + 2] == '"';
            if (quoted) continue;
            c.ScriptWarning("EXTQX", Key("G", k),
                            "the document reaches the program as " + Quote(arguments) +
                                ", unquoted, so a path with blanks arrives in pieces; write G" + std::to_string(k) +
                                "=\"\"%1\"\" (setup's reading takes one pair of quotes off)");
            break;
        }
    }
}

}  // namespace

void CheckEngineSections(Context& c) {
    CheckValueKeys(c);
    CheckOpenCommands(c);
    auto count = [&](const char* section) { return c.EntryCount(section); };
    for (int k = 0; k < count("REGISTRYKEYS"); ++k) {
        const std::string path = c.Read("REGISTRYKEYS", std::to_string(k));
        // Any root name anywhere in the path passes here. REGISTRY A, checked below, must start
        // with one.
        if (std::none_of(kRootNames.begin(), kRootNames.end(), [&](const std::string& r) { return path.find(r) != std::string::npos; }))
            c.ScriptError("REGISTRYKEYS", std::to_string(k),
                          "key path " + Quote(path) + " names no registry root as setup writes them (" + Join(kRootNames) +
                              "), so no key is created");
    }
    // D must match one of these exactly, so "string" fails.
    const std::vector<std::string> types = {"0", "1", "2", "String", "DWORD", "Binary"};
    for (int k = 0; k < count("REGISTRY"); ++k) {
        const std::string path = c.Read("REGISTRY", Key("A", k));
        if (!OneOf(path.substr(0, path.find('\\')), kRootNames))
            c.ScriptError("REGISTRY", Key("A", k),
                          "A" + std::to_string(k) + " must begin with a registry root name (" + Join(kRootNames) +
                              "); nothing is written otherwise");
        if (!OneOf(c.Read("REGISTRY", Key("D", k)), types))
            c.ScriptError("REGISTRY", Key("D", k),
                          "D" + std::to_string(k) + " must be one of " + Join(types) + "; nothing is written otherwise");
    }
    for (int k = 0; k < count("FOLDERQX"); ++k) NeedFeatureInScript(c, "FOLDERQX", Key("J", k), c.Read("FOLDERQX", Key("J", k)));
    for (int k = 0; k < count("ENVIRQX"); ++k) {
        // B and G are read through kShortValueBuffer. G must be exactly "User" or "System".
        NeedFeatureInScript(c, "ENVIRQX", Key("B", k), c.script.Read("ENVIRQX", Key("B", k), kShortValueBuffer));
        if (!OneOf(c.script.Read("ENVIRQX", Key("G", k), kShortValueBuffer), {"User", "System"}))
            c.ScriptError("ENVIRQX", Key("G", k),
                          "G" + std::to_string(k) + " must be \"User\" or \"System\"; the variable is not changed otherwise");
    }
    const std::vector<std::string> serviceTypes = {"SERVICE_WIN32_OWN_PROCESS", "SERVICE_WIN32_SHARE_PROCESS",
                                                   "SERVICE_INTERACTIVE_PROCESS"};
    const std::vector<std::string> startTypes = {"SERVICE_AUTO_START", "SERVICE_DEMAND_START", "SERVICE_DISABLED",
                                                 "SERVICE_BOOT_START", "SERVICE_SYSTEM_START"};
    const std::vector<std::string> errorControls = {"SERVICE_ERROR_NORMAL", "SERVICE_ERROR_IGNORE",
                                                    "SERVICE_ERROR_CRITICAL"};
    for (int k = 0; k < count("NTSERVICE"); ++k) {
        // C, D and E each have their own list of allowed words, compared exactly.
        const std::pair<const char*, const std::vector<std::string>*> keys[] = {
            {"C", &serviceTypes}, {"D", &startTypes}, {"E", &errorControls}};
        for (const auto& [letter, words] : keys)
            if (!OneOf(c.Read("NTSERVICE", Key(letter, k)), *words))
                c.ScriptError("NTSERVICE", Key(letter, k),
                              std::string(letter) + std::to_string(k) + " must be one of " + Join(*words));
    }
}

}  // namespace qx::lint
