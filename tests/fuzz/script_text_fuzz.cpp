// The setup script's readers over any text: conditions (read and compared),
// script variables' keys, file actions, the Minimal feature list, and the
// controller's path-variable expansion with the script's own variables,
// which may name each other.
#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"
#include "setup/controller/file_action_records.h"
#include "setup/controller/setup_type_keys.h"
#include "setup/controller/token_expansion.h"
#include "setup/controller/variable_rules.h"
#include "setup/probes/conditions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qx;
    const IniText script(std::string(reinterpret_cast<const char*>(data), size));

    TokenValues values;
    values.installDir = "C:\\Program Files\\Trombela\\";
    values.tempFolder = "C:\\Temp\\";
    values.productName = script.Read("APPINFO", "a1");
    ScriptVariables variables;
    VariableTable table;
    const int total = BoundedCount(VariableTotal(script), kMaxVariables);
    for (int k = 0; k < total; ++k) {
        const VariableKeys keys = ReadVariableKeys(script, k);
        // Each value may name later variables, as a web value can.
        table.Add(keys.name, keys.engineText, ExpandTokens(keys.defaultValue, values, table.entries));
        (void)VariableSourceFromText(keys.source);
        (void)SplitWebAddress(keys.url);
    }
    variables = table.entries;
    const auto expand = [&](const std::string& t) {
        const std::string out = ExpandTokens(t, values, variables);
        if (out.size() > kMaxExpandedLength) std::abort();
        return out;
    };

    ConditionTable conditions;
    conditions.Read(script);
    for (int i = 0; i < conditions.Count(); ++i) {
        (void)conditions.Evaluate(i, expand);
        for (const std::string& action : conditions.At(i).actions) (void)expand(action);
    }
    (void)conditions.TriggeredBy("welcome.lcd");
    (void)conditions.CheckByName(script.Read("MERGEMODULES", "G0"), expand);

    int fileActionTotal = 0;
    std::vector<FileActionRecord> actions = ReadFileActionRecords(
        script, expand, [](const std::string& t) { return t; }, &fileActionTotal);
    for (FileActionRecord& record : actions) (void)PlanFileAction(record, "XP");

    (void)MinimalFeatureList(script);
    for (const char* key : {"a4", "a19", "a2"}) (void)expand(script.Read("APPINFO", key));
    for (const char* key : {"CT10", "CT11", "CT13", "CT18"}) (void)expand(script.Read("DIALOGLIST", key));
    return 0;
}
