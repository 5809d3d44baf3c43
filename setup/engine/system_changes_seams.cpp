// The phases that change the system beyond the product's files. They are not
// built yet: each takes the neutral path, changing nothing and logging
// nothing, so a run goes through every phase in its order and reports exactly
// what it did. Each is the single place where its section plugs in; they run
// on the worker thread and may use every shared operation of CQXEngine
// (ExpandPath, WriteLog, FeaturePasses, EvaluateCondition, CreateFolderPath,
// ShowError, RemoveTemporaryFiles, m_OsName) and read the setup script
// through ProfileReader(g_ScriptPath).
#include "setup/engine/qx_engine.h"

namespace qx {

// Right after the file list is read, also in preview mode: the log's RUN3RD,
// RUN3RDCMD and REMOVEALL lines for the product's own uninstall program.
void CQXEngine::WriteUninstallProgramEntries() {}

// "Please Wait, Creating Shortcuts...": the FOLDERQX shortcuts and the
// default-folder window.
void CQXEngine::CreateShortcuts() {}

// "Please Wait, Setting system...", in this order: INIINFO and INIDATA ...
void CQXEngine::WriteIniFiles() {}
// ... REGISTRYKEYS ...
void CQXEngine::CreateRegistryKeys() {}
// ... REGISTRY ...
void CQXEngine::WriteRegistryValues() {}
// ... EXTQX file associations ...
void CQXEngine::RegisterFileAssociations() {}
// ... and ENVIRQX environment variables.
void CQXEngine::SetEnvironmentVariables() {}

// NTSERVICE services; this phase runs in preview mode too.
void CQXEngine::InstallServices() {}

// "Finishing settings...": the product's entry in the list of installed
// programs and the maintenance program.
void CQXEngine::RegisterUninstall() {}

}  // namespace qx
