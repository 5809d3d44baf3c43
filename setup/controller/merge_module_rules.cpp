/*
 * Reads each merge module's keys from the MERGEMODULES section and makes the module step's
 * decisions that need no window: the program to start, whether the feature lets the module run,
 * and which mergemod.msi goes to the installer with which parameters.
 */
#include "setup/controller/merge_module_rules.h"

#include "setup/base/table_limits.h"
#include "setup/controller/token_expansion.h"

#include <algorithm>
#include <cctype>

namespace qx {

int MergeModuleCount(const KeyValueReader& script) {
    return BoundedCount(LeadingNumber(script.Read("MERGEMODULES", "TOTAL")), kMaxMergeModules);
}

MergeModuleKeys ReadMergeModule(const KeyValueReader& script, int k) {
    // Keys are a letter plus the module index: module 3's program is C3 and its condition G3.
    const std::string i = std::to_string(k);
    MergeModuleKeys m;
    m.program = script.Read("MERGEMODULES", "C" + i);
    m.parameters = script.Read("MERGEMODULES", "D" + i);
    m.osMask = LeadingNumber(script.Read("MERGEMODULES", "E" + i));
    m.feature = script.Read("MERGEMODULES", "F" + i);
    m.condition = script.Read("MERGEMODULES", "G" + i);
    if (m.condition == "No Condition") m.condition.clear();
    return m;
}

std::string ModuleProgram(const std::string& program, const std::string& packageFolder) {
    std::string lower = program;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the lowered copy is searched, so "SETUP.EXE" qualifies while the returned path keeps
    // its original case.
    if (lower.find(".exe") == std::string::npos) return std::string();
    std::string resolved = program;
    // With package folder "C:\pkg\", "<ResourceDir>\a.exe" becomes "C:\pkg\SupportFiles\a.exe".
    ReplaceAll(resolved, "<ResourceDir>", packageFolder + "SupportFiles");
    return resolved;
}

bool ModuleFeaturePasses(std::string feature, const std::function<const int*(const std::string&)>& stateOf) {
    feature.erase(std::remove(feature.begin(), feature.end(), '|'), feature.end());
    if (feature.empty()) return true;
    const int* state = stateOf(feature);
    // An unknown feature (null state) passes; only a known feature with a non-zero state blocks.
    return !state || *state == 0;
}

std::string MergeModulePackage(const std::string& packageFolder,
                               const std::function<bool(const std::string&)>& fileExists) {
    // The first candidate that fileExists accepts wins, so the copy beside setup comes before the
    // SupportFiles one.
    for (const std::string& candidate : {packageFolder + "mergemod.msi", packageFolder + "SupportFiles\\mergemod.msi"})
        if (fileExists(candidate)) return candidate;
    return std::string();
}

// msiexec's "/i" installs the package and "/q" shows no interface; the quotes keep a path with
// spaces as one argument.
std::string MergeModuleParameters(const std::string& msiPath) { return "/i \"" + msiPath + "\" /q"; }

}  // namespace qx
