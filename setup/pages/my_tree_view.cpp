#include "setup/pages/my_tree_view.h"

#include "setup/base/wide_text.h"
#include "setup/pages/feature_lookup.h"

#include <utility>

namespace qx::pages {

namespace {
constexpr int kIconSelected = 152;
constexpr int kIconNotSelected = 151;
}

CMyTreeView::~CMyTreeView() {
    Destroy();
    DestroyImages();
}

void CMyTreeView::Reset() {
    closing_ = false;
    DestroyImages();
}

void CMyTreeView::OnWindowGone() { DestroyImages(); }

void CMyTreeView::DestroyImages() {
    if (images_) ImageList_Destroy(images_);
    images_ = nullptr;
}

bool CMyTreeView::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_DESTROY) closing_ = true;
    return false;
}

void CMyTreeView::AttachImages() {
    if (!Handle()) return;
    DestroyImages();
    images_ = ImageList_Create(32, 16, ILC_COLOR32 | ILC_MASK, 1, 4);
    if (!images_) return;
    HINSTANCE module = GetModuleHandleA(nullptr);
    for (int id : {kIconSelected, kIconNotSelected}) {
        HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 16, 0));
        if (icon) {
            ImageList_AddIcon(images_, icon);
            DestroyIcon(icon);
        }
    }
    TreeView_SetImageList(Handle(), images_, TVSIL_NORMAL);
    TreeView_SetImageList(Handle(), images_, TVSIL_STATE);
}

int CMyTreeView::TrackFeatureMenu() {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenuFeatureMenu));
    if (!menu) return 0;
    // The two choices in the language in force; the menu's own English where
    // the file has none.
    if (host_) {
        const std::pair<int, const char*> items[] = {{kCmdInstallFeature, "15"}, {kCmdSkipFeature, "16"}};
        for (const auto& [command, key] : items) {
            const std::string text = host_->LanguageFileText("CustomSetup", key);
            if (text.empty()) continue;
            const std::wstring wide = WideFromCodePage(text, host_->LanguageCodePage());
            ModifyMenuW(GetSubMenu(menu, 0), static_cast<UINT>(command), MF_BYCOMMAND | MF_STRING,
                        static_cast<UINT_PTR>(command), wide.c_str());
        }
    }
    POINT at;
    GetCursorPos(&at);
    SetForegroundWindow(Handle());
    int command = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, Handle(),
                                 nullptr);
    // Lets the menu's modal loop end cleanly before the next click.
    PostMessageA(Handle(), WM_NULL, 0, 0);
    DestroyMenu(menu);
    return command;
}

void CMyTreeView::ApplyFeatureChoice(HTREEITEM item, const std::string& feature, int command) {
    int state, image;
    if (command == kCmdInstallFeature) {
        state = kFeatureSelected;
        image = 0;
    } else if (command == kCmdSkipFeature) {
        state = kFeatureNotSelected;
        image = 1;
    } else {
        return;
    }
    if (host_) host_->SetFeatureState(feature, state);
    TVITEMA tv{};
    tv.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = tv.iSelectedImage = image;
    SendMessageA(Handle(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void CMyTreeView::OnSelectionChanged(HTREEITEM item) {
    if (!item || closing_ || !host_) return;
    // The item's text may be a translation; its parameter is its place in
    // SETUPFEATURES, which names the feature.
    TVITEMA tv{};
    tv.mask = TVIF_HANDLE | TVIF_PARAM;
    tv.hItem = item;
    if (!SendMessageA(Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return;
    const std::string feature = host_->SetupScript().Read("SETUPFEATURES", std::to_string(tv.lParam));
    if (feature.empty()) return;
    if (auto description = FeatureShownDescription(host_->SetupScript(), HostLanguageFile(*host_), feature))
        host_->ShowFeatureInfo(description->text, description->fromLanguage ? host_->LanguageCodePage() : 0);
    ApplyFeatureChoice(item, feature, TrackFeatureMenu());
}

bool CMyTreeView::OnNotify(const NMHDR& header, LRESULT* result) {
    switch (header.code) {
        case NM_CLICK:
        case NM_RCLICK:
            *result = 0;
            return true;
        case TVN_SELCHANGEDA:
        case TVN_SELCHANGEDW: {
            // Both layouts keep action and new item at the same place.
            const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
            // The tree selects its first item by itself when it gets the
            // focus (the page gives it the focus when it opens); only the
            // user's own choice asks for a feature's state.
            if (change.action != TVC_UNKNOWN) OnSelectionChanged(change.itemNew.hItem);
            *result = 0;
            return true;
        }
        case TVN_KEYDOWN: {
            // Space asks again for the selected feature, as a click does.
            if (reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey == VK_SPACE) {
                HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
                if (item) OnSelectionChanged(item);
                *result = 1;  // no incremental search on the space
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace qx::pages
