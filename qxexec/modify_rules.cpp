#include "qxexec/modify_rules.h"

#include "setup/controller/command_line_rules.h"
#include "setup/payload/sha256_sum.h"

namespace qx {

std::string ModifySetupPath(const std::string& installSource) {
    std::string folder = installSource;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder + "\\setup.exe";
}

ModifyState DecideModify(const ModifyFacts& facts) {
    if (facts.noModify || facts.installSource.empty()) return ModifyState::kForbidden;
    // A relative folder would be taken from wherever the maintenance program
    // was started; the registration always writes a full one.
    if (!IsFullProgramPath(facts.setupPath)) return ModifyState::kUnproven;
    if (!facts.setupThere) return ModifyState::kGone;
    const std::string recorded = Sha256FromHex(facts.recordedHex);
    if (recorded.empty() || facts.digest != recorded) return ModifyState::kUnproven;
    return ModifyState::kReady;
}

}  // namespace qx
