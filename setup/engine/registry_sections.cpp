// REGISTRYKEYS and REGISTRY: the product's keys and values, each logged once
// it exists (REGKEY, REGVAL).
#include "setup/base/run_log.h"
#include "setup/base/profile_reader.h"
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/registry_rules.h"
#include "setup/engine/section_list.h"

namespace qx {

void CQXEngine::CreateRegistryKeys() {
    ProfileReader script(g_ScriptPath);
    const int total = SectionTotal(script, "REGISTRYKEYS", kMaxRegistryKeys);
    for (int i = 0; i < total; ++i) {
        SectionEntry entry(script, "REGISTRYKEYS", i);
        const std::string text = entry.GetKey(std::to_string(i));
        if (entry.TooLong()) {
            TraceChange("REGISTRYKEYS " + std::to_string(i) + " left out: its path is too long");
            continue;
        }
        const RegistryPath path = SplitRegistryPath(ExpandPath(text));
        if (!IsUsableRegistryPath(path)) {
            if (!text.empty()) TraceChange("REGISTRYKEYS " + std::to_string(i) + " names no key below a root: " + text);
            continue;
        }
        const std::vector<std::string> made =
            m_Registry.MissingKeyLevels(RegistryRootKey(path.root), path.keyPath);
        if (!m_Registry.CreateKeyByRootName(path.rootName, path.keyPath)) {
            const DWORD error = GetLastError();
            TraceChange("registry key not created: " + path.rootName + "\\" + path.keyPath + ": " +
                        SystemErrorText(error));
            continue;
        }
        // Parents made only for this key ("Software\Maker" above
        // "Software\Maker\Product") are logged before it, so the removal can
        // take them once they are empty; one that existed is not the
        // product's and is not logged.
        for (const std::string& level : made)
            if (level != made.back()) WriteLog("REGKEY", path.rootName + "\\" + level);
        WriteLog("REGKEY", path.rootName + "\\" + path.keyPath);
    }
}

void CQXEngine::WriteRegistryValues() {
    ProfileReader script(g_ScriptPath);
    const int total = SectionTotal(script, "REGISTRY", kMaxRegistryValues);
    for (int i = 0; i < total; ++i) {
        SectionEntry entry(script, "REGISTRY", i);
        // The key path is expanded like REGISTRYKEYS' paths, so a key made
        // there with a path variable can receive values (the original did
        // not expand it and wrote to a key of the literal name, which never
        // existed).
        const RegistryPath path = SplitRegistryPath(ExpandPath(entry.Get("A")));
        const std::string name = entry.Get("B");
        const std::string data = ExpandPath(entry.Get("C"));
        const std::string type = entry.Get("D");
        if (entry.TooLong()) {
            TraceChange("REGISTRY " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        if (!WriteRegistryValue(path.rootName, path.keyPath, name, data, type)) {
            const DWORD error = GetLastError();
            TraceChange("registry value not written: " + RegValLogText(path.rootName, path.keyPath, name) + ": " +
                        SystemErrorText(error));
            continue;
        }
        RunLog("registry value written: " + RegValLogText(path.rootName, path.keyPath, name) + " = " + data);
        WriteLog("REGVAL", RegValLogText(path.rootName, path.keyPath, name));
    }
}

bool CQXEngine::WriteRegistryValue(const std::string& rootName, const std::string& keyPath,
                                   const std::string& valueName, const std::string& data, const std::string& type) {
    RegistryPath path;
    path.root = RegistryHiveFromName(rootName);
    path.rootName = rootName;
    path.keyPath = keyPath;
    while (!path.keyPath.empty() && path.keyPath.back() == '\\') path.keyPath.pop_back();
    SetLastError(ERROR_INVALID_PARAMETER);  // a path or type that names nothing to write
    if (!IsUsableRegistryPath(path)) return false;
    const HKEY root = RegistryRootKey(path.root);
    switch (RegistryValueKindFromType(type)) {
    case RegistryValueKind::kString: return m_Registry.WriteString(root, path.keyPath, valueName, data);
    case RegistryValueKind::kDword: return m_Registry.WriteNumber(root, path.keyPath, valueName, DwordFromText(data));
    case RegistryValueKind::kBinary: return m_Registry.WriteBytes(root, path.keyPath, valueName, BinaryFromText(data));
    case RegistryValueKind::kNone: break;
    }
    return false;
}

bool CQXEngine::CreateClassesRootKey(const std::string& key) { return m_Registry.CreateKey(HKEY_CLASSES_ROOT, key); }

}  // namespace qx
