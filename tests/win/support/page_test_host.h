// A stand-in for the main frame when page windows are tested on their own:
// it records what pages ask of it.
#pragma once
#include "setup/base/ini_text.h"
#include "setup/base/unique_handle.h"
#include "setup/pages/page_host.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {

// Answers every page request from public fields that a test sets beforehand. It appends each call
// a page makes to a public list, so the test can check afterwards what was asked and in what
// order.
class PageTestHost : public qx::pages::IPageHost {
public:
    PageTestHost();

    std::string ExpandTokens(const std::string& text) override;
    void SetPageFont(const std::string& face, int height, int bold, int italic, int pointSize) override;
    // Null until SetPageFont has run once.
    HFONT PageFont() const override { return font_.get(); }
    void SetCurrentPage(qx::pages::CImageWindow* page) override { currentPage = page; }
    std::string WorkFolder() const override { return workFolder; }
    const qx::KeyValueReader& SetupScript() const override { return script; }
    void SetFeatureState(const std::string& featureName, int state) override {
        featureStates.emplace_back(featureName, state);
    }
    void ShowFeatureInfo(const std::string& text, unsigned) override { featureInfo.push_back(text); }
    std::vector<std::string> ChosenFeatures() const override { return chosenFeatures; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void OnPageCommand(int windowId, int listPosition, int code, const std::string& commandId,
                       qx::pages::CImageWindow* page, const std::string& layoutName) override {
        commands.push_back(commandId);
        // The command id is stored twice: once in the plain list and once as Report::idName, next
        // to the window, list position, code and layout name.
        reports.push_back(Report{windowId, listPosition, code, commandId, layoutName});
    }
    int StartInstallation() override {
        ++installations;
        // With no installation function set, the run reports 1.
        return installation ? installation() : 1;
    }
    void SetCancelRequested() override { cancelRequested = true; }
    void SetRunFinished() override { runFinished = true; }
    // A page bench must outlive the cancel path, so the end is only recorded.
    void TerminateNow() override { ++terminations; }
    void SetSetupType(int type) override {
        setupType = type;
        // Only type 1 sets the flag to 255; every other type clears it to 0, and the flag stays -1
        // until the first call.
        minimalFlag = type == 1 ? 255 : 0;
    }
    int ToggleLaunchOption(int which) override {
        // Flips between 255 and 0: 0 becomes 255, and 255 becomes 0. Any other stored value also
        // becomes 255.
        launch[which] = launch[which] == 255 ? 0 : 255;
        return launch[which];
    }
    void ChooseLanguage(const std::string& languageName) override { languages.push_back(languageName); }
    bool RunPageBehaviour(qx::pages::CImageWindow&, const std::string& behaviour) override {
        behaviours.push_back(behaviour);
        // Every behaviour is recorded, but only "IDC_BROWSE" is reported as handled.
        return behaviour == "IDC_BROWSE";
    }
    std::string InstallDir() const override { return installDir; }
    int SetupType() const override { return setupType; }
    int InstallForAnyone() const override { return installForAnyone; }
    std::string UserName() const override { return userName; }
    std::string Organisation() const override { return organisation; }
    void SetUserInfo(const std::string& name, const std::string& company) override {
        userName = name;
        organisation = company;
        ++userInfoCommits;
    }
    std::string WindowsFolder() const override { return windowsFolder; }
    std::string PackageFolder() const override { return packageFolder; }
    // Serves text files from the same folder that WorkFolder returns.
    std::string TextFileFolder() const override { return workFolder; }
    // The arrays hold two entries, so which must be 0 or 1.
    bool LaunchOffered(int which) const override { return launchOffered[which]; }
    void SetLaunchOption(int which, int state) override { launch[which] = state; }
    // Mirrors SetRunFinished: the run counts as cut short once that has been called.
    bool RunCutShort() const override { return runFinished; }
    unsigned LanguageCodePage() const override { return codePage; }
    bool LicenceChoice() const override { return licenceAccepted; }
    void RememberLicenceChoice(bool accepted) override { licenceAccepted = accepted; }
    std::string LanguageFileText(const std::string& section, const std::string& key) const override {
        return language.Read(section, key);
    }

    // What the progress page's run does, when a test gives it one.
    std::function<int()> installation;
    // Token-to-value pairs that ExpandTokens substitutes; the constructor fills two of them, and
    // tests may add more.
    std::map<std::string, std::string> tokens;
    std::string installDir = "C:\\Program Files\\Trombela\\";
    std::string userName, organisation, windowsFolder, packageFolder;
    // 255 is the stored form of a set choice, as in launch and minimalFlag; minimalFlag stays -1
    // until SetSetupType has run.
    int installForAnyone = 255, minimalFlag = -1, userInfoCommits = 0;
    bool launchOffered[2] = {true, true};
    // LanguageFileText reads from this text, which stays empty unless a test loads one.
    qx::IniText language;
    unsigned codePage = 0;
    std::vector<std::string> chosenFeatures;
    std::string workFolder;
    // Returned by SetupScript as the page's setup script.
    qx::IniText script;
    qx::pages::CImageWindow* currentPage = nullptr;
    std::vector<std::pair<std::string, int>> featureStates;
    std::vector<std::string> featureInfo, messages, commands;
    // One entry per OnPageCommand call, holding every argument except the page pointer.
    struct Report {
        int windowId, listPosition, code;
        std::string idName, layoutName;
    };
    std::vector<Report> reports;
    // setupType stays -1 until a page calls SetSetupType.
    int installations = 0, terminations = 0, setupType = -1;
    int launch[2] = {0, 0};
    bool cancelRequested = false, runFinished = false, licenceAccepted = false;
    std::vector<std::string> languages, behaviours;
    // The raw arguments exactly as passed, before the height is derived from the point size.
    struct FontCall { std::string face; int height, bold, italic, points; };
    std::vector<FontCall> fontCalls;

private:
    // The previous font stays alive one call longer, so controls of a page
    // being rebuilt never hold a deleted font.
    unique_hfont font_, previousFont_;
};

// Source tree and build tree paths in the form Windows programs open.
std::string SourcePath(const std::string& relative);
std::string BuildPath(const std::string& relative);
// A fresh empty folder below the build tree (with trailing backslash).
std::string ScratchFolder(const std::string& name);
void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);
// Dispatches the thread's messages for the given time.
void PumpMessages(int milliseconds);

}  // namespace pagetest
