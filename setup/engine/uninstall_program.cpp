// The log's lines for the product's own uninstall program (RUN3RD,
// RUN3RDCMD) and REMOVEALL, written right after the file list is read, also
// in preview mode.
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/path_parts.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/uninstall_rules.h"

namespace qx {

void CQXEngine::WriteUninstallProgramEntries() {
    ProfileReader script(g_ScriptPath);
    const std::string program = script.Read("APPINFO", "a11");
    if (!program.empty()) {
        // The program goes into the installer folder, where the maintenance
        // program starts it from; it is logged once it is there.
        const std::string source = NamesSourceDirectly(program)
                                       ? ExpandPath(program)
                                       : EndWithBackslash(m_SourceFolder) + PathFileName(program);
        const std::string name = PathFileName(source);
        const DWORD attributes = GetFileAttributesA(source.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            IsPlainFileName(name)) {
            const std::string destination = EndWithBackslash(m_InstallerFolder) + name;
            if (BackUpBeforeReplace(destination) && CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
                WriteLog("RUN3RD", name);
                WriteLog("RUN3RDCMD", ExpandPath(script.Read("APPINFO", "a12")));
            } else {
                Trace("uninstall program not copied: " + destination);
            }
        }
        if (IsWebUninstallProgram(program)) {
            WriteLog("RUN3RD", program);
            WriteLog("RUN3RDCMD", "");
        }
    }
    if (script.Read("APPINFO", "a13") == "No") WriteLog("REMOVEALL", "Yes");
}

}  // namespace qx
