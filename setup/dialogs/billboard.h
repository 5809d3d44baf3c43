// CBillboard: the slide show window. Each billboard of the setup script's
// BILLBOARDSQX list shows at its own place for its own seconds, counted from
// the moment the show opened; after the last one the window closes. The
// window is borderless, kept above the others, and sized to each picture.
// It stays hidden until a picture has loaded, so a package whose pictures are
// missing shows nothing.
//
// Lifetime: made and run on the billboard thread (CBillBoardTH), which owns
// the object; closing the window ends that thread's message loop.
#pragma once
#include "setup/dialogs/billboard_script.h"
#include "setup/dialogs/modal_dialog.h"
#include "setup/pages/ole_picture.h"

#include <atomic>
#include <string>
#include <vector>

namespace qx {

// What the slide show reads: the setup script and where the work folder is.
struct BillboardPlaces {
    std::string scriptPath;
    std::string tempPath;        // with trailing backslash
    std::string workFolderName;
};

class CBillboard : public DialogBase {
public:
    explicit CBillboard(BillboardPlaces places);
    ~CBillboard() override;
    // Creates the window (without owner) and starts the show; null when the
    // window could not be made.
    HWND Open();
    int Index() const { return m_Index; }

protected:
    void OnInitDialog() override;
    bool OnCommand(int id) override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    void OnDestroy() override;

private:
    void ShowBillboard(int index);
    void OnTimer();
    void Redraw();
    void Paint();
    unsigned long Elapsed() const;

    BillboardPlaces places_;
    std::vector<BillboardItem> m_Items;
    int m_Index = 0;
    pages::OlePicture m_Picture;
    bool m_bPictureLoaded = false;
    int m_X = 1, m_Y = 1;
    DWORD start_ = 0;
};

}  // namespace qx
