/*
 * Builds the Minimal set-up type's feature list from the numbered SETUPTYPEKEYS entries, capped by
 * kMaxSetupTypeKeys.
 */
#include "setup/controller/setup_type_keys.h"

#include "setup/base/table_limits.h"
#include "setup/controller/token_expansion.h"

namespace qx {

std::string MinimalFeatureList(const KeyValueReader& script) {
    std::string list;
    const int n = BoundedCount(LeadingNumber(script.Read("SETUPTYPEKEYS", "TOTAL")), kMaxSetupTypeKeys);
    for (int k = 0; k < n; ++k) {
        std::string value = script.Read("SETUPTYPEKEYS", std::to_string(k));
        if (value.find("Minimal") == std::string::npos) continue;
        // The prefix goes first, then every backslash: Setup Types\Minimal\Docs becomes \Docs,
        // then Docs.
        ReplaceAll(value, "Setup Types\\Minimal", "");
        ReplaceAll(value, "\\", "");
        list += value + ";";
    }
    return list;
}

}  // namespace qx
