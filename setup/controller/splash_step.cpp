// Start step "1": the splash, when the setup script asks for a picture or a
// sound. The controller keeps the splash object for the whole run; the
// window closes itself and sets g_SplashFinished, which timers 1 and 3 wait for.
#include "setup/controller/silent_answers.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/splash.h"

namespace qx {

bool CMainFrame::OpenSplash() {
    if (SilentRun()) return false;
    if (!SplashWanted(ReadSplashSettings(ProfileReader(g_ScriptPath)))) return false;
    auto splash = std::make_unique<CSplash>();
    // Without its window nothing would ever finish the splash, so the first
    // page must not wait for one.
    if (!splash->Create(Hwnd())) return false;
    m_Splash = std::move(splash);
    return true;
}

// The background frame is shown maximised after the splash opened. The splash
// belongs above it (the frame owns it), but under Wine the newly shown frame
// covers it on screen although the window order says otherwise; passing the
// splash through the topmost band restacks it for real without leaving it
// above other programs' windows.
void CMainFrame::RaiseSplash() {
    if (!m_Splash || !IsWindow(m_Splash->Hwnd())) return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(m_Splash->Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(m_Splash->Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}

}  // namespace qx
