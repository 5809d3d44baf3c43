#include "setup/dialogs/splash.h"

#include "setup/base/file_system.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"
#include "setup/resources/resource.h"

namespace qx {

CSplash::CSplash(SoundPlayer player) : player_(std::move(player)) {}

CSplash::~CSplash() {
    if (Hwnd()) DestroyWindow(Hwnd());
}

bool CSplash::Create(HWND owner) { return CreateModeless(owner, IDD_SPLASH) != nullptr; }

void CSplash::OnInitDialog() {
    ShowWindow(Hwnd(), SW_HIDE);
    const SplashSettings settings = ReadSplashSettings(ProfileReader(g_ScriptPath));
    // The closing timers run whether or not a picture shows, and also for a
    // splash that only plays a sound: the wizard waits for the splash to
    // finish, so it must always finish.
    const SplashTimerPlan plan = PlanSplashTimers(settings, g_DiskImageMode == kFlagOn);
    m_Wait = plan.diskImagePeriodMs;
    SetTimer(Hwnd(), plan.closeTimer, plan.closePeriodMs, nullptr);
    if (plan.diskImageTimer) SetTimer(Hwnd(), kSplashDiskImage, plan.diskImagePeriodMs, nullptr);

    if (settings.playSound) {
        const std::string sound = g_PackageFolder + settings.soundName;
        if (FileExists(sound)) {
            m_SoundPath = sound;
            m_bSoundLoop = !settings.soundOnce;
            soundPending_ = true;
            SetTimer(Hwnd(), kSplashSound, kSplashSoundDelayMs, nullptr);
        }
    }

    if (!settings.showPicture) return;
    const std::string picture = g_PackageFolder + settings.pictureName;
    if (!FileExists(picture) || !m_Picture.Attach(GetDlgItem(Hwnd(), IDC_SPLASH_PICTURE)) || !m_Picture.Load(picture))
        return;
    // The window's inside is exactly the picture; the thin border goes around it.
    const SIZE size = m_Picture.GetSize();
    RECT frame = {0, 0, size.cx, size.cy};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(Hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(Hwnd(), GWL_EXSTYLE)));
    SetWindowPos(Hwnd(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreOnScreen();
    m_Picture.Draw();
    ShowWindow(Hwnd(), SW_SHOW);
    UpdateWindow(Hwnd());
    pictureShown_ = true;
}

// Escape and the close message do not end the splash: only its timers do.
bool CSplash::OnCommand(int id) { return id == IDCANCEL || id == IDOK; }

bool CSplash::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    if (msg != WM_TIMER) return false;
    OnTimer(static_cast<UINT_PTR>(wp));
    result = 0;
    return true;
}

void CSplash::OnTimer(UINT_PTR id) {
    switch (id) {
    case kSplashPoll:
    case kSplashMinimum:
        if (g_PayloadReady == kFlagOn) {
            g_SplashFinished = kFlagOn;
            Close();
        }
        break;
    case kSplashDiskImage:
        KillTimer(Hwnd(), kSplashDiskImage);
        g_PayloadReady = kFlagOn;
        g_SplashFinished = kFlagOn;
        Close();
        break;
    case kSplashSound:
        KillTimer(Hwnd(), kSplashSound);
        StartSound();
        break;
    default:
        break;
    }
}

void CSplash::StartSound() {
    if (!soundPending_) return;
    soundPending_ = false;
    if (player_) player_(m_SoundPath, m_bSoundLoop);
}

// A splash that closes before its sound was due still plays it: the sound
// outlives the window anyway, and a short minimum time must not silence it.
void CSplash::Close() {
    StartSound();
    DestroyWindow(Hwnd());
}

}  // namespace qx
