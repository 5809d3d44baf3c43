// The MERGEMODULES section and the decisions of the module step that need no
// window: which program a module runs, whether its feature lets it run, and
// which merge-module package file is installed.
#pragma once
#include "setup/base/key_value_reader.h"

#include <functional>
#include <string>

namespace qx {

struct MergeModuleKeys {
    std::string program;     // C
    std::string parameters;  // D
    int osMask = 0;          // E
    std::string feature;     // F
    std::string condition;   // G; "No Condition" reads as empty
};

// The number of modules, never above kMaxMergeModules.
int MergeModuleCount(const KeyValueReader& script);
MergeModuleKeys ReadMergeModule(const KeyValueReader& script, int k);

// The program a module starts: only a name with ".exe" in it (any case), with
// "<ResourceDir>" standing for the package's SupportFiles folder; empty when
// the module starts no program.
std::string ModuleProgram(const std::string& program, const std::string& packageFolder);

// A feature passes when its name (every "|" removed) is empty, unknown to
// the feature table, or selected there. `stateOf` gives a feature's state
// (0 selected), or null for a feature the table does not hold.
bool ModuleFeaturePasses(std::string feature, const std::function<const int*(const std::string&)>& stateOf);

// The merge-module package: mergemod.msi beside setup is preferred to the one
// in SupportFiles; empty when neither exists.
std::string MergeModulePackage(const std::string& packageFolder,
                               const std::function<bool(const std::string&)>& fileExists);

// The parameters of the system's installer (msiexec.exe of the system folder,
// started by its full path) for that package: install it without questions.
std::string MergeModuleParameters(const std::string& msiPath);

}  // namespace qx
