// The page sequence: reading the list, moving forwards and backwards, the
// Complete page, and the commands the pages report.
#include "setup/base/key_value_reader.h"
#include "setup/base/run_log.h"
#include "setup/controller/feature_table.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/globals.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/main_frame.h"
#include "setup/controller/setup_type_keys.h"
#include "setup/controller/token_expansion.h"
#include "setup/dialogs/trace.h"
#include "setup/pages/page_window.h"

namespace qx {

namespace {
constexpr int kOutsideListIndex = -1;
constexpr int kOutsideListCount = 50;

// The features as the run takes them, for the run log.
std::string FeatureChoiceText() {
    std::string chosen, left;
    for (int k = 0; k < g_FeatureCount && k < kMaxFeatures; ++k) {
        const FeatureEntry& f = g_Features[k];
        std::string& list = f.state == kFeatureSelected ? chosen : left;
        list += (list.empty() ? "" : ", ") + f.name;
    }
    std::string text;
    if (!chosen.empty()) text += "; features chosen: " + chosen;
    if (!left.empty()) text += "; features left out: " + left;
    if (g_MinimalSetup == kFlagOn) text += "; Minimal set-up";
    return text;
}
}  // namespace

void CMainFrame::ReadPageList() {
    m_PageCount = 0;
    int n = LeadingNumber(ReadScript("DIALOGLIST", "TOTAL1"));
    // The list holds 20 pages; a longer list keeps its first 20.
    for (int k = 0; k < n && k < kMaxPages; ++k) {
        m_PageNames[k] = ReadScript("DIALOGLIST", ("W" + std::to_string(k)).c_str());
        ++m_PageCount;
    }
}

const std::string& CMainFrame::PageNameAt(int index) const {
    // Next on the last page of a full list reads the entry past its end: empty.
    static const std::string empty;
    if (index < 0 || index >= kMaxPages) return empty;
    return m_PageNames[index];
}

void CMainFrame::ReadFeatures() {
    const int n = BoundedCount(LeadingNumber(ReadScript("SETUPTYPE", "TOTAL")), kMaxFeatures);
    for (int k = 0; k < n; ++k)
        if (!AddFeature(ReadScript("SETUPTYPE", ("FeatureName" + std::to_string(k)).c_str()))) break;
}

void CMainFrame::ReadSetupTypeKeys() { g_MinimalFeatureList += MinimalFeatureList(ProfileReader(g_ScriptPath)); }

void CMainFrame::EnterPage() {
    const std::string page = m_PageIndex == -1 ? std::string("start.lcd") : PageNameAt(m_PageIndex);
    RunFileActionsFor(page);
    if (!page.empty()) RunConditionsFor(page);
}

void CMainFrame::ShowNextPage() {
    if (m_bClosing == kFlagOn || g_RunFinished == kFlagOn) return;
    if ((m_SetupType == 0 || m_SetupType == 1) && PageNameAt(m_PageIndex) == "setuptype.lcd")
        m_PageIndex += 2;
    else
        m_PageIndex += 1;
    // Skipping past a set-up type page that ends the list lands beyond the
    // entry past the end; the end of the list is reached all the same.
    if (m_PageIndex > m_PageCount) m_PageIndex = m_PageCount;
    EnterPage();
    if (g_RunFinished == kFlagOn) return;
    if (g_SilentMode == kFlagOn) {
        g_SilentMode = kSilentPageShown;
        OpenPage("progress.lcd", kOutsideListIndex, kOutsideListCount, SW_HIDE);
        return;
    }
    // After a silent run the finish actions are closing the program; the
    // next page of the list is not shown.
    if (g_SilentMode == kSilentPageShown) return;
    RunLog("page shown: " + PageNameAt(m_PageIndex));
    Trace("HERE NO SHOW NEXT DIALOG");
    Trace(m_Folders.theme);
    OpenPage(PageNameAt(m_PageIndex), m_PageIndex, m_PageCount, SW_SHOWNORMAL);
    Trace("SAINDO");
    if (m_PageIndex >= m_PageCount && PageNameAt(m_PageIndex) != "complete.lcd") RunFinishActions();
}

void CMainFrame::ShowPreviousPage() {
    m_PageIndex -= 1;
    if ((m_SetupType == 0 || m_SetupType == 1) && m_PageIndex >= 0 && PageNameAt(m_PageIndex) == "customsetup.lcd")
        m_PageIndex -= 1;
    if (m_PageIndex < 0) m_PageIndex = 0;
    OpenPage(PageNameAt(m_PageIndex), m_PageIndex, m_PageCount, SW_SHOWNORMAL);
}

void CMainFrame::ShowCompletePage() {
    if (SilentRun()) {
        EndSilentRun();
        return;
    }
    RunLog("page shown: complete.lcd");
    m_PageIndex += 1;
    OpenPage("complete.lcd", m_PageCount, m_PageCount, SW_SHOWNORMAL);
}

void CMainFrame::GoToComplete() {
    RecordExitReason(kExitCancelled);
    m_bClosing = kFlagOn;
    g_RunFinished = kFlagOn;
    ClosePage(m_pCurrentPage);
    ShowCompletePage();
}

void CMainFrame::OnPageCommand(int windowId, int listPosition, int code, const std::string& commandId,
                               pages::CImageWindow* page, const std::string& layoutName) {
    if (commandId == "IDC_FINISH") {
        RunFinishActions();
        return;
    }
    if (m_bClosing == kFlagOn) return;
    if (commandId == "IDYES" || commandId == "IDNO") return;
    if (commandId == "IDC_BACK" || code == 2) {
        RunLog("the user goes back from " + layoutName);
        ShowPreviousPage();
    } else if (commandId == "IDC_NEXT" || code == 1) {
        if (g_RunFinished == kFlagOn) ShowCompletePage();
        else ShowNextPage();
    }
}

int CMainFrame::StartInstallation() {
    if (m_ProductName == "Halvex" && m_Folders.programFilesFromEnvironment) {
        m_InstallDir = "C:\\Halvex";
        g_InstallDir = m_InstallDir;
    }
    m_InstallDir = g_InstallDir;
    RunLog("installation starts into " + m_InstallDir + FeatureChoiceText());
    RemovePreviousVersion();
    RunEngine();
    Trace("f1");
    if (g_RunFinished == kFlagOn) {
        ShowCompletePage();
        return 0;
    }
    Trace("f2");
    if (g_MergeModulesPending == kFlagOn) {
        ShowMergeModulePage();
        g_MergeModulesPending = 0;
        return 1;
    }
    Trace("f3");
    if (g_SilentMode == kSilentPageShown) RunFinishActions();
    Trace("f4");
    ShowNextPage();
    Trace("f5");
    return 1;
}

}  // namespace qx
