/*
 * Serves the page windows' requests, passing many of them on to the main frame and reading or
 * writing the process-wide values in globals. Feature choices go through the feature table and the
 * file walk's own pass rules, so the pages see the same selection the run will use. Cancel
 * handling is split across calls: SetCancelRequested sets runStopped_ when a run under way was
 * stopped, and OnPageCommand and TerminateNow then hold the pages back so the run's end can lead
 * to the Complete page.
 */
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/frame_page_host.h"

#include "setup/controller/exit_codes.h"
#include "setup/controller/feature_table.h"
#include "setup/dialogs/dialog_texts.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/qx_engine.h"
#include "setup/pages/page_window.h"
#include "setup/payload/download.h"
#include "setup/dialogs/setup_message.h"

namespace qx {

std::string FramePageHost::ExpandTokens(const std::string& text) { return frame_.ExpandTokens(text); }

void FramePageHost::SetPageFont(const std::string& face, int height, int bold, int italic, int pointSize) {
    frame_.SetPageFont(face, height, bold, italic, pointSize);
}

HFONT FramePageHost::PageFont() const { return frame_.PageFont(); }

void FramePageHost::SetCurrentPage(pages::CImageWindow* page) {
    // ShowMessage parents its box on this page; with a null page it falls back to the frame's own
    // window, and download reports then go to a null window.
    frame_.m_pCurrentPage = page;
    // A download reports to the page on screen through its window, which is
    // safe from the download's thread even after the page has gone.
    HWND window = page ? page->Handle() : nullptr;
    SetDownloadProgressTarget([window](const std::string& report) { pages::SendDownloadProgressTo(window, report); });
}

std::string FramePageHost::WorkFolder() const { return g_WorkFolder; }

void FramePageHost::SetFeatureState(const std::string& featureName, int state) {
    // A name the feature table does not know is ignored.
    if (FeatureEntry* f = FindFeature(featureName)) f->state = state;
}

void FramePageHost::ShowFeatureInfo(const std::string& text, unsigned codePage) {
    frame_.ShowFeatureInfo(text, codePage);
}

// The file walk's own rules, so the summary names what the run will copy.
std::vector<std::string> FramePageHost::ChosenFeatures() const {
    // A name FindFeature does not know reads as state -1 for the pass rules.
    const auto state = [](const std::string& name) {
        const FeatureEntry* f = FindFeature(name);
        return f ? f->state : -1;
    };
    std::vector<std::string> chosen;
    // Walks the table in its own order, capped by both the live count and kMaxFeatures; entries
    // with empty names are skipped.
    for (int i = 0; i < g_FeatureCount && i < kMaxFeatures; ++i) {
        const std::string& name = g_Features[i].name;
        if (name.empty()) continue;
        // The minimal-list filter takes effect only while g_MinimalSetup is kFlagOn, which
        // SetSetupType sets for type 1.
        if (FeaturePasses(name, state) && MinimalPasses(name, g_MinimalSetup == kFlagOn, g_MinimalFeatureList))
            chosen.push_back(name);
    }
    return chosen;
}

void FramePageHost::ShowMessage(const std::string& text) {
    // Logged even in a silent run, where no box is shown.
    RunLog("message: " + text);
    if (SilentRun()) return;
    SetupMessageBox(frame_.m_pCurrentPage ? frame_.m_pCurrentPage->Handle() : frame_.Hwnd(), text, MB_OK);
}

void FramePageHost::OnPageCommand(int windowId, int listPosition, int code, const std::string& commandId,
                                  pages::CImageWindow* page, const std::string& layoutName) {
    // Once a run was stopped by a confirmed cancel, Next is dropped on every layout but
    // complete.lcd: Next on progress.lcd does nothing, while Next on complete.lcd still reaches
    // the frame.
    if (runStopped_ && commandId == "IDC_NEXT" && layoutName != "complete.lcd") return;
    frame_.OnPageCommand(windowId, listPosition, code, commandId, page, layoutName);
}

int FramePageHost::StartInstallation() { return frame_.StartInstallation(); }

void FramePageHost::SetCancelRequested() {
    // The request flag is set whether or not a run is under way; runStopped_ is set only when
    // StopInstallationForCancel reports true.
    g_CancelRequested = 1;
    // During a run the process ends only once the engine has stopped cleanly.
    if (StopInstallationForCancel()) runStopped_ = true;
}

void FramePageHost::SetRunFinished() { g_RunFinished = kFlagOn; }

// Pages end the process only after a confirmed cancel.
void FramePageHost::TerminateNow() {
    // After a stopped run the cancel is only recorded, which keeps any reason recorded before it,
    // and the process goes on toward the Complete page.
    if (runStopped_) {
        RecordExitReason(kExitCancelled);
        return;
    }
    CMainFrame::TerminateNow(kExitCancelled);
}

void FramePageHost::SetSetupType(int type) {
    frame_.m_SetupType = type;
    // The file installation reads the flag, not the type.
    g_MinimalSetup = type == 1 ? kFlagOn : 0;
}

int FramePageHost::ToggleLaunchOption(int which) {
    // Option 0 is the launch-file flag and any other value the readme flag, the same choice
    // LaunchOffered and SetLaunchOption make.
    int& flag = which == 0 ? frame_.m_bLaunchFile : frame_.m_bLaunchReadme;
    // Anything but kFlagOn becomes kFlagOn, so a stored 1 toggles on rather than off; the new
    // value is returned.
    flag = flag == kFlagOn ? 0 : kFlagOn;
    return flag;
}

void FramePageHost::ChooseLanguage(const std::string& languageName) { frame_.OnLanguageChosen(languageName); }

bool FramePageHost::RunPageBehaviour(pages::CImageWindow& page, const std::string& behaviour) {
    return frame_.RunPageBehaviour(page, behaviour);
}

std::string FramePageHost::InstallDir() const { return g_InstallDir; }

int FramePageHost::SetupType() const { return frame_.m_SetupType; }

int FramePageHost::InstallForAnyone() const { return frame_.m_bAllUsers; }

std::string FramePageHost::UserName() const { return frame_.m_UserName; }

std::string FramePageHost::Organisation() const { return frame_.m_CompanyName; }

void FramePageHost::SetUserInfo(const std::string& userName, const std::string& organisation) {
    frame_.m_UserName = userName;
    // The user name is stored twice, as the user name and as the customer name.
    frame_.m_CustomerName = userName;
    frame_.m_CompanyName = organisation;
}

std::string FramePageHost::WindowsFolder() const { return frame_.Folders().windows; }

std::string FramePageHost::PackageFolder() const { return g_PackageFolder; }

std::string FramePageHost::TextFileFolder() const {
    // Disk-image and split packages keep their loose files on the first disk.
    if (g_DiskImageMode == kFlagOn || g_SplitFilesMode == kFlagOn) return g_PackageFolder + "DiskImage1\\";
    return g_WorkFolder;
}

bool FramePageHost::LaunchOffered(int which) const {
    // Any nonzero offer value counts as offered.
    return (which == 0 ? frame_.m_bOfferLaunchFile : frame_.m_bOfferLaunchReadme) != 0;
}

// Stores the state as given, with no mapping to kFlagOn.
void FramePageHost::SetLaunchOption(int which, int state) {
    (which == 0 ? frame_.m_bLaunchFile : frame_.m_bLaunchReadme) = state;
}

// True only after SetRunFinished; ExitCodeAtFinish then reports kExitFailed unless an earlier exit
// reason was recorded.
bool FramePageHost::RunCutShort() const { return g_RunFinished == kFlagOn; }

// True only when the cancel was the first exit reason recorded, since RecordExitReason keeps the
// first.
bool FramePageHost::RunCancelled() const { return RecordedExitReason() == kExitCancelled; }

// The removed earlier version is a change no rollback takes back.
bool FramePageHost::RunUndoneWhole() const {
    // A whole rollback after the previous version's removal ran gives false.
    return RecordedRollback() == kRollbackWhole && frame_.m_bPreviousVersionRemoved == 0;
}

bool FramePageHost::PagesUnseen() const { return SilentRun(); }

unsigned FramePageHost::LanguageCodePage() const { return qx::LanguageCodePage(); }

std::string FramePageHost::LanguageFileText(const std::string& section, const std::string& key) const {
    return LanguageText(section.c_str(), key.c_str());
}

}  // namespace qx
