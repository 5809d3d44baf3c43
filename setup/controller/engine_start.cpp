// Handing the wizard's results to the installation engine and running it.
// The engine lives only for this call; the run returns when it is over.
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/engine/qx_engine.h"

namespace qx {

void CMainFrame::RunEngine() {
    CQXEngine engine;
    engine.SetProgressPage(m_pCurrentPage);
    const EnvironmentFolders& f = m_Folders;
    // Positions 0 to 26, 28 and 29 of the engine's value table, in the order
    // the engine documents them; 27 stays empty.
    const std::string values[kEngineValueCount] = {
        m_ProductName,  f.theme,     m_InstallDir,   f.windows,      f.windowsVolume, f.temp,
        f.package,      f.currentDrive, f.system,    f.favorites,    f.commonDocuments, f.pictures,
        f.music,        f.sendTo,    f.fonts,        f.appData,      f.programFiles,  f.commonFiles,
        f.startup,      f.desktop,   m_EngineLanguage, f.personal,   m_UserName,      f.startMenu,
        f.programs,     f.workFolderName, m_CompanyName, std::string(), m_Publisher, m_ProductVersion,
    };
    for (int i = 0; i < kEngineValueCount; ++i) engine.SetValue(i, values[i]);
    const std::vector<std::string>& seconds = VariableEngineTexts();
    for (std::size_t i = 0; i < m_Variables.size(); ++i)
        if (!engine.AddVariable(m_Variables[i].first, i < seconds.size() ? seconds[i] : std::string(),
                                m_Variables[i].second))
            break;
    for (const ConditionRecord& record : m_Conditions.Records())
        if (!engine.AddCondition(record)) break;
    engine.Run();
}

}  // namespace qx
