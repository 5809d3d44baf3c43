// The logo: attaching and detaching it, and keeping the preview, the picture
// for printing and "drukuj obrazek" in step with the path in `nazwa`.
//
// "drukuj obrazek" is enabled exactly when a picture is loaded, and a box
// that is disabled is never ticked: a logo that is not there cannot be
// printed, and the box does not pretend it would be.
#include "trombela/cp1250.h"
#include "trombela/koperta_form_win.h"
#include "trombela/polish_texts.h"
#include "trombela/record_io_win.h"
#include "trombela/user_error.h"

namespace trombela {

// Loads the picture `nazwa` names into the preview and the print image. The
// pictures loaded before are dropped first, so settings whose logo file is
// gone never keep showing (or printing) an older logo.
bool Tkoperta_f::LoadLogoPicture() {
    Image2.SetPicture(Picture());
    Image3.SetPicture(Picture());
    const std::wstring path = nazwa.Text();
    if (!FileExists(path)) return false;
    Picture preview = Picture::Load(path);
    if (preview.Empty()) return false;
    Image2.SetPicture(std::move(preview));
    Image3.SetPicture(Picture::Load(path));
    return true;
}

void Tkoperta_f::UpdateLogoEnabled() {
    const bool loaded = !Image3.picture().Empty();
    logo.SetEnabled(loaded);
    if (!loaded) logo.SetChecked(false);
}

void Tkoperta_f::SpeedButton6Click() {
    DataFolderKeeper keep([this] { MakeDataFolderCurrent(); });
    if (!OpenDialog1.Execute(hwnd_)) return;
    const std::wstring path = OpenDialog1.FileName;
    // A file the picture loader does not take is refused with a word, and
    // the logo stays as it was.
    Picture preview = Picture::Load(path);
    if (preview.Empty())
        throw UserError(Cp1250ToWide(texts::kNotAPicture) + L"\n" + path);
    nazwa.SetText(path);
    Image2.SetPicture(std::move(preview));
    Image3.SetPicture(Picture::Load(path));
    UpdateLogoEnabled();
}

void Tkoperta_f::SpeedButton7Click() {
    nazwa.SetText(std::wstring());
    // A detached logo is not printed: the mark and the loaded pictures go too.
    Image2.SetPicture(Picture());
    Image3.SetPicture(Picture());
    UpdateLogoEnabled();
}

}  // namespace trombela
