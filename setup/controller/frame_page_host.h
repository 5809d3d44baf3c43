// What the page windows need from the controller, served by the main frame.
#pragma once
#include "setup/base/profile_reader.h"
#include "setup/pages/page_host.h"

namespace qx {

class CMainFrame;

// Adapts the page windows' host interface onto one CMainFrame, which it refers to without owning,
// so the frame must outlive the host; it also carries the setup script reader and two pieces of
// page state that the frame does not hold.
class FramePageHost : public pages::IPageHost {
public:
    // Until UseScript is called, the script reader is built from an empty path.
    explicit FramePageHost(CMainFrame& frame) : frame_(frame), script_(std::string()) {}
    // Replaces the reader in place, so the reference SetupScript hands out keeps pointing at the
    // current script.
    void UseScript(const std::string& path) { script_ = ProfileReader(path); }

    std::string ExpandTokens(const std::string& text) override;
    void SetPageFont(const std::string& face, int height, int bold, int italic, int pointSize) override;
    HFONT PageFont() const override;
    void SetCurrentPage(pages::CImageWindow* page) override;
    std::string WorkFolder() const override;
    // Returned by reference to the member, valid for as long as the host lives.
    const KeyValueReader& SetupScript() const override { return script_; }
    void SetFeatureState(const std::string& featureName, int state) override;
    void ShowFeatureInfo(const std::string& text, unsigned codePage) override;
    std::vector<std::string> ChosenFeatures() const override;
    void ShowMessage(const std::string& text) override;
    void OnPageCommand(int windowId, int listPosition, int code, const std::string& commandId,
                       pages::CImageWindow* page, const std::string& layoutName) override;
    int StartInstallation() override;
    void SetCancelRequested() override;
    void SetRunFinished() override;
    void TerminateNow() override;
    void SetSetupType(int type) override;
    int ToggleLaunchOption(int which) override;
    void ChooseLanguage(const std::string& languageName) override;
    bool RunPageBehaviour(pages::CImageWindow& page, const std::string& behaviour) override;
    std::string InstallDir() const override;
    int SetupType() const override;
    int InstallForAnyone() const override;
    std::string UserName() const override;
    std::string Organisation() const override;
    void SetUserInfo(const std::string& userName, const std::string& organisation) override;
    std::string WindowsFolder() const override;
    std::string PackageFolder() const override;
    std::string TextFileFolder() const override;
    bool LaunchOffered(int which) const override;
    void SetLaunchOption(int which, int state) override;
    bool RunCutShort() const override;
    bool RunCancelled() const override;
    bool RunUndoneWhole() const override;
    bool PagesUnseen() const override;
    std::string LanguageFileText(const std::string& section, const std::string& key) const override;
    unsigned LanguageCodePage() const override;
    // The licence choice lives only in this object and is false until a page remembers one.
    bool LicenceChoice() const override { return licenceAccepted_; }
    void RememberLicenceChoice(bool accepted) override { licenceAccepted_ = accepted; }

private:
    CMainFrame& frame_;
    ProfileReader script_;
    // A confirmed cancel stopped a run under way: the run's end leads to the
    // Complete page, so the page's own way out (Next, then the end of the
    // process) is not taken.
    bool runStopped_ = false;
    bool licenceAccepted_ = false;
};

}  // namespace qx
