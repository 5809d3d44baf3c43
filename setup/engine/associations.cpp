// EXTQX: file types below HKEY_CLASSES_ROOT, each key logged as REMKEY once
// it exists and the icon as FILE once copied; the shell is told afterwards
// so that open folders show the new icons and open commands.
#include "setup/base/profile_reader.h"
#include "setup/base/table_limits.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/association_rules.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/section_list.h"

#include <shlobj.h>

namespace qx {

void CQXEngine::RegisterFileAssociations() {
    ProfileReader script(g_ScriptPath);
    const int total = SectionTotal(script, "EXTQX", kMaxAssociations);
    bool changed = false;
    for (int i = 0; i < total; ++i) {
        SectionEntry entry(script, "EXTQX", i);
        AssociationTexts a;
        a.program = ExpandPath(entry.Get("B"));
        a.extension = entry.Get("C");
        a.typeName = entry.Get("D");
        a.description = entry.Get("E");
        a.arguments = ExpandPath(entry.Get("G"));
        // Expanded before its file name is taken, so "<InstallDir>app.exe"
        // names app.exe.
        a.iconFile = ExpandPath(entry.Get("H"));
        if (entry.TooLong()) {
            TraceChange("EXTQX " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        if (!IsUsableAssociation(a)) {
            TraceChange("EXTQX " + std::to_string(i) + " names no extension or no file type");
            continue;
        }
        const std::string type = AssociationKeyName(a.typeName);
        const std::string extension = AssociationKeyName(a.extension);
        // The type key comes first in the log, as the maintenance program
        // has always read it; its removal takes its icon and command keys.
        const bool typeKey = CreateClassesRootKey(type);
        if (typeKey) WriteLog("REMKEY", ClassesRootLogText(type));
        const bool typeKeys = typeKey && CreateClassesRootKey(type + "\\DefaultIcon") &&
                              CreateClassesRootKey(type + "\\shell\\Open\\Command");
        const bool extensionKey = CreateClassesRootKey(extension);
        if (extensionKey) WriteLog("REMKEY", ClassesRootLogText(extension));
        if (!typeKeys || !extensionKey) {
            TraceChange("file type keys not created for " + extension + " / " + type);
            changed = changed || typeKey || extensionKey;
            continue;
        }
        changed = true;

        std::string installedIcon;
        const std::string iconName = AssociationIconName(a);
        if (!iconName.empty()) {
            const std::string destination = EndWithBackslash(Value(kValueInstallDir)) + iconName;
            const std::string source = PayloadFileByName(iconName);
            if (!source.empty() && BackUpBeforeReplace(destination) &&
                CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
                WriteLog("FILE", destination);
                installedIcon = destination;
            } else if (FileExists(destination)) {
                // Installed by the file list already.
                installedIcon = destination;
            }
        }
        m_Registry.WriteClassesString(extension, "", type);
        m_Registry.WriteClassesString(type, "", a.description);
        m_Registry.WriteClassesString(type + "\\DefaultIcon", "", DefaultIconText(a, installedIcon));
        m_Registry.WriteClassesString(type + "\\shell\\Open\\Command", "", OpenCommandText(a));
    }
    if (changed) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace qx
