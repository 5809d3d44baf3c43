// CImageWindow: one wizard page, a modeless dialog built from a layout file.
// The page owns its controls (from fixed pools) and reaches the rest of the
// program only through IPageHost.
#pragma once
#include "setup/base/unique_handle.h"
#include "setup/pages/control_pools.h"
#include "setup/pages/ole_picture.h"
#include "setup/pages/page_host.h"
#include "setup/pages/page_layout.h"
#include "setup/pages/tab_order.h"

#include <memory>
#include <string>
#include <vector>

namespace qx::pages {

constexpr int kPageTemplate = 131;
// A download progress text for the page (lParam: the text), sent by
// SendDownloadProgressTo from the download's worker thread.
constexpr UINT kMsgDownloadProgress = WM_APP + 0x52;
// Enter on a page with a finish button finishes when this timer fires.
constexpr UINT_PTR kFinishTimerId = 2;

// Hands a download progress text to a page window, whichever thread calls;
// nothing happens when the window is gone.
void SendDownloadProgressTo(HWND page, const std::string& report);

class CImageWindow {
public:
    // Creates the (hidden) dialog window from template 131.
    CImageWindow(IPageHost& host, HWND owner);
    virtual ~CImageWindow();
    CImageWindow(const CImageWindow&) = delete;
    CImageWindow& operator=(const CImageWindow&) = delete;

    // Creates a page window, loads the layout folder + name into it and shows
    // it with the show command (SW_HIDE leaves it hidden).
    static std::unique_ptr<CImageWindow> Create(IPageHost& host, HWND owner, const std::string& layoutFolder,
                                                const std::string& layoutName, int pageIndex, int pageCount,
                                                int showCmd);

    HWND Handle() const { return hwnd_; }
    // For the program's message loop: the page's keyboard handling (Enter
    // and Escape go to the page's hooks, other keys to the dialog manager).
    // True when the message was consumed.
    bool TranslatePageMessage(MSG& msg);
    // Destroys the window with all its controls. Only the owner calls it,
    // and only when no handler of the page is running (see InHandler).
    void Close();
    // Ends the page for good: hidden, disabled and deaf to input at once.
    // The owner destroys and deletes it later, from its outer message loop.
    void Retire();
    bool Retired() const { return retired_; }
    // True while one of the page's own handlers is on the stack; a nested
    // loop (a message box, the cancel question, a pumping wait) inside it
    // may dispatch anything, so the object must outlive it.
    bool InHandler() const { return busy_ > 0; }
    // The cancel path, as Escape and the close box run it; the main frame's
    // close box leads here too.
    void RequestCancel();

    void LoadPage(const std::string& layoutFolder, const std::string& layoutName, int pageIndex, int pageCount);
    void LoadLayout(const std::string& path);

    // Window identifier of the first control in list order with this id name
    // (case-sensitive); -1 when none.
    int FindControlByIdName(const std::string& idName) const;
    int PoolIndexOf(int windowId) const;
    int ListPositionOf(int windowId) const;
    HWND ControlHandle(int windowId) const;
    CControlWindow* ControlObject(int windowId);
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    const ControlRecord& Control(int listPosition) const { return controls_[static_cast<std::size_t>(listPosition)]; }

    // Progress operations; they send messages to the controls, so any thread
    // may call them.
    void SetProgressPosition(int value);
    void SetProgressRange(int upper);
    void SetProgressText(const std::string& text, int which);  // which: 0 first, 1 second
    // A progress text of the language file in force (in its code page), the
    // English one where the file has none.
    void SetProgressLanguageText(const char* section, const char* key, const char* english, int which);
    // The page behaviours choose the bar and texts by id name; missing names
    // leave no bar or text.
    void UseProgressControls(const std::string& bar, const std::string& firstText, const std::string& secondText);
    // The download bar IDC_DOWNLOADPROGRESS (page_download_bar.cpp): shown
    // with the range 0 to 100 before a download, hidden and emptied after it;
    // a progress text "<percent>,<status>,<speed>" sets the bar and the first
    // progress text. Any thread may call them.
    void ShowDownloadBar();
    void HideDownloadBar();
    void DownloadProgress(const std::string& report);

    const std::string& LayoutName() const { return layoutName_; }
    const PageSettings& Settings() const { return settings_; }
    int PageIndex() const { return pageIndex_; }
    int PageCount() const { return pageCount_; }
    bool HasFinish() const { return hasFinish_; }
    bool BackgroundPictureLoaded() const { return background_.Loaded(); }
    IPageHost& Host() { return host_; }

protected:
    // Hooks for the command handling and the standard page behaviours.
    // A click (BN_CLICKED) of a control with identifier 3000 to 3030.
    virtual void OnControlClicked(int windowId);
    // Enter (IDOK), Escape (IDCANCEL) and the window's close button.
    virtual void OnEnterKey();
    virtual void OnCancelRequest();
    // Escape: the cancel path only where the page's Cancel is enabled.
    void OnEscapeKey();
    // After the layout is built and placed, before the finish button is set up.
    virtual void OnPageStart(const std::string& layoutName);
    virtual void OnTimer(UINT_PTR id);

private:
    // Page commands (page_commands.cpp).
    bool RunIdNameBehaviour(const ControlRecord& record);
    void RunApp(const std::string& argument);
    void RunCancelPath();
    void ReportFinish(int windowId, int listPosition, int actionNumber);
    void Report(int windowId, int listPosition, int code, const std::string& idName);
    void ChooseLanguage();

    // Standard page behaviours (page_behaviours.cpp, page_behaviours_text.cpp).
    void RunStartBehaviour(const std::string& layoutName);
    void RunEveryPageBehaviour(const std::string& layoutName);
    void StartProgressPage();
    void ShowInstallDir();
    void StartCompletePage();
    void FillLanguageList();
    void FillFeatureTree();
    void ShowReadySummary();
    void LoadPageText(const char* fileKey, const char* controlKey);
    void StreamRichText(HWND control, const std::string& content);
    void SetLicenceAccepted(bool accept);
    void SetInstallFor(int choice);  // 0 anyone, 1 only for me
    void ApplySetupType(int type);
    void CommitCustomerPage();
    void WriteUserInfoKey(const std::string& userName, const std::string& organisation);
    void SetMark(const char* idName, bool set);
    void SetControlText(const char* idName, const std::string& text);
    // A text of the language file in force, shown in its code page.
    void SetLanguageText(HWND control, const std::string& text);
    // A text of the layout, shown in the layout's code page.
    void SetLayoutText(HWND control, const std::string& text);
    std::string ControlText(const char* idName) const;

    // Keyboard (page_keyboard.cpp).
    std::vector<KeyStop> KeyStops() const;
    void MoveFocusTo(int windowId);
    int DefaultButton() const;
    int FocusedControl() const;
    void FocusFirstControl();
    void RestoreFocus();
    void RememberFocus();
    // Tab and the arrow keys; true when the key was used up.
    bool HandleNavigationKey(const MSG& msg);

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    void CreateTooltip();
    void AttachFinishTooltip(HWND finish);

    // Page settings (page_window_settings.cpp).
    void ApplySettings(const PageSettings& settings);
    void ApplyStyleSwitch(DWORD bit, bool on);
    void PlaceWindow();
    void SetBackgroundColour(const std::string& colour);
    void LoadBackgroundPicture(const std::string& path);
    void PaintBackground(HDC dc);

    // Controls (page_window_controls.cpp).
    void DestroyControls();
    bool CreateControl(ControlRecord& record);
    void ApplyProperties(ControlRecord& record);
    void ApplyIdNameAdditions(const ControlRecord& record);
    void FillComboList(HWND combo, const std::string& listFile);

    IPageHost& host_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    std::unique_ptr<ControlPools> pools_;
    std::vector<ControlRecord> controls_;  // list order
    std::string layoutFolder_, layoutName_;
    int pageIndex_ = 0, pageCount_ = 0;
    PageSettings settings_;
    std::string backgroundColour_;
    unique_hbrush backgroundBrush_;
    OlePicture background_;
    HFONT pageFont_ = nullptr;  // owned by the host
    HWND focus_ = nullptr;      // the control that had the focus last
    bool restoringFocus_ = false;
    unsigned textCodePage_ = 0;  // of the layout's texts (0: the system's)
    bool hasFinish_ = false;
    // Set while a report to the controller runs and for good once retired:
    // the page then ignores clicks, keys, timers and its close box.
    bool reported_ = false;
    bool retired_ = false;
    int busy_ = 0;  // depth of the page's own handlers on the stack
    int progressBar_ = -1, progressText_[2] = {-1, -1};  // window identifiers
};

}  // namespace qx::pages
