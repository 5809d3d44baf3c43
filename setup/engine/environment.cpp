// ENVIRQX: the user's and the machine's environment variables, kept in the
// registry. A variable recorded for removal at uninstallation is logged as
// REGVAL; running programs are told once something changed.
#include "setup/base/run_log.h"
#include "setup/base/profile_reader.h"
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/environment_rules.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/section_list.h"

namespace qx {

namespace {

HKEY EnvironmentRoot(EnvironmentScope scope) {
    return scope == EnvironmentScope::kSystem ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

}  // namespace

void CQXEngine::SetEnvironmentVariables() {
    ProfileReader script(g_ScriptPath);
    const int total = SectionTotal(script, "ENVIRQX", kMaxEnvironmentEntries);
    bool changedAny = false;
    for (int i = 0; i < total; ++i) {
        SectionEntry entry(script, "ENVIRQX", i);
        EnvironmentTexts e;
        e.name = entry.Get("A");
        e.feature = entry.Get("B");
        e.value = ExpandPath(entry.Get("C"));
        e.removeNow = entry.Get("D");
        e.append = entry.Get("E");
        e.removeLater = entry.Get("F");
        e.scope = entry.Get("G");
        if (entry.TooLong()) {
            TraceChange("ENVIRQX " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        if (!FeaturePasses(e.feature)) continue;
        const EnvironmentAction action = DecideEnvironmentAction(e);
        if (action == EnvironmentAction::kNothing) {
            TraceChange("ENVIRQX " + std::to_string(i) + " changes nothing: no name, or no User or System scope");
            continue;
        }
        const EnvironmentScope scope = EnvironmentScopeFrom(e.scope);
        const HKEY root = EnvironmentRoot(scope);
        const std::string key = EnvironmentKeyPath(scope);
        DWORD type = 0;
        std::string current;
        const bool existed = m_Registry.ReadValue(root, key, e.name, &type, &current);
        bool changed = false;
        if (action == EnvironmentAction::kRemove) {
            changed = existed && m_Registry.DeleteValue(root, key, e.name);
        } else {
            const bool wasString = existed && (type == REG_SZ || type == REG_EXPAND_SZ);
            const std::string old = wasString ? std::string(current.c_str()) : std::string();
            const std::string value =
                action == EnvironmentAction::kAppend ? AppendedEnvironmentValue(old, e.value) : e.value;
            const DWORD newType =
                WriteAsExpandable(existed && type == REG_EXPAND_SZ, value) ? REG_EXPAND_SZ : REG_SZ;
            // The key is opened, not created: it is the system's.
            changed = m_Registry.WriteString(root, key, e.name, value, newType);
        }
        if (!changed) {
            if (action != EnvironmentAction::kRemove || existed)
                TraceChange("environment variable not changed: " + EnvironmentLogText(scope, e.name));
            continue;
        }
        changedAny = true;
        RunLog("environment variable changed: " + EnvironmentLogText(scope, e.name));
        if (RecordsEnvironmentRemoval(action, e, changed, existed))
            WriteLog("REGVAL", EnvironmentLogText(scope, e.name));
    }
    // Programs that are running (the shell above all) read the new values
    // only when told; hung windows are not waited for. The original told
    // nobody, so a new variable reached programs only after a new logon.
    if (changedAny) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"),
                            SMTO_ABORTIFHUNG, 5000, &ignored);
    }
}

}  // namespace qx
