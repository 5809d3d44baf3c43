// CSplash: the picture (still or animated) and the sound a package shows while
// setup starts. The controller opens it modeless at the first start step;
// it closes itself once the payload is ready and its minimum time is over,
// and reports that through g_SplashFinished, which the controller's timers
// wait for before the first page shows.
//
// Lifetime: the controller owns the object for the whole run; the window is
// destroyed by the splash itself (or by the object's destruction).
#pragma once
#include "setup/dialogs/modal_dialog.h"
#include "setup/dialogs/picture_ex.h"
#include "setup/dialogs/splash_script.h"
#include "setup/dialogs/splash_sound.h"

#include <string>

namespace qx {

class CSplash : public DialogBase {
public:
    explicit CSplash(SoundPlayer player = PlaySoundFile);
    ~CSplash() override;

    // Creates the window from the package's SPLASH settings (g_ScriptPath,
    // files in g_PackageFolder); it stays hidden unless its picture loads.
    // False when the window could not be made.
    bool Create(HWND owner);
    bool PictureShown() const { return pictureShown_; }

    std::string m_SoundPath;  // empty when there is no sound to play
    bool m_bSoundLoop = false;
    CPictureEx m_Picture;
    unsigned m_Wait = 0;  // the minimum time, milliseconds

protected:
    void OnInitDialog() override;
    bool OnCommand(int id) override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void OnTimer(UINT_PTR id);
    void StartSound();
    void Close();

    SoundPlayer player_;
    bool soundPending_ = false;
    bool pictureShown_ = false;
};

}  // namespace qx
