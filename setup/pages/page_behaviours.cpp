// The fixed behaviours of the well-known pages: what each page does once it
// is built, chosen by its layout name, and the radio-button pairs whose
// marks carry the user's choices. A layout without one of the named controls
// simply goes without that part.
#include "setup/base/table_limits.h"
#include "setup/base/wide_text.h"
#include "setup/pages/feature_lookup.h"
#include "setup/pages/page_behaviours_rules.h"
#include "setup/pages/page_window.h"

#include <commctrl.h>

namespace qx::pages {

namespace {
constexpr UINT_PTR kProgressTimer = 1;
// The page paints itself before the run takes the user-interface thread; a
// page nobody sees starts the run at once.
constexpr int kProgressTimerMs = 300;
constexpr int kUnseenProgressTimerMs = 1;

}  // namespace

void CImageWindow::OnPageStart(const std::string& layoutName) {
    RunStartBehaviour(layoutName);
    RunEveryPageBehaviour(layoutName);
}

void CImageWindow::RunStartBehaviour(const std::string& name) {
    if (name == "license.lcd") {
        LoadPageText("CT0", "CT1");
        // Not accepted the first time; a return keeps the user's choice.
        SetLicenceAccepted(host_.LicenceChoice());
    } else if (name == "readme.lcd") {
        LoadPageText("CT2", "CT3");
    } else if (name == "customer.lcd") {
        SetInstallFor(0);
        if (HWND user = ControlHandle(FindControlByIdName("IDC_USERNAME"))) SetFocus(user);
    } else if (name == "destination.lcd") {
        SetInstallFor(0);
        ShowInstallDir();
    } else if (name == "customsetup.lcd") {
        ShowInstallDir();
        SetControlText("IDC_FEATUREINFO", "");
        FillFeatureTree();
    } else if (name == "progress.lcd") {
        StartProgressPage();
    } else if (name == "complete.lcd") {
        StartCompletePage();
    } else if (name == "askuser.lcd") {
        FillLanguageList();
    }
}

void CImageWindow::RunEveryPageBehaviour(const std::string& name) {
    if (name == "customer.lcd") {
        if (host_.SetupScript().Read("DIALOGLIST", "CT19") == "Yes") {
            SetControlText("IDC_USERNAME", host_.UserName());
            SetControlText("IDC_ORGANIZATION", host_.Organisation());
        }
        if (FindControlByIdName("IDC_ANYONE") >= 0) SetInstallFor(host_.InstallForAnyone() != 0 ? 0 : 1);
    } else if (name == "setuptype.lcd") {
        ApplySetupType(NormalisedSetupType(host_.SetupType()));
    } else if (name == "ready.lcd") {
        ShowReadySummary();
    }
}

// The folder in a label of fixed size: long ones lose their middle, not their
// end, and never run into what lies below the label.
void CImageWindow::ShowInstallDir() {
    const int id = FindControlByIdName("IDC_INSTALLDIR");
    SetControlText("IDC_INSTALLDIR", host_.InstallDir());
    const int position = ListPositionOf(id);
    if (position >= 0 && controls_[static_cast<std::size_t>(position)].type == ControlType::Text)
        if (auto* label = static_cast<CNewLabel*>(ControlObject(id))) label->ShowAsPath(true);
}

void CImageWindow::StartProgressPage() {
    for (const char* button : {"IDC_NEXT", "IDC_BACK"})
        if (HWND h = ControlHandle(FindControlByIdName(button))) EnableWindow(h, FALSE);
    UseProgressControls("IDC_PROGRESS1", "IDC_INFO", "IDC_INSTALLINFO");
    SetProgressLanguageText("SetupProgress", "30", "Starting copying files...", 0);
    SetControlText("IDC_INSTALLINFO", "");
    InvalidateRect(hwnd_, nullptr, TRUE);
    SetTimer(hwnd_, kProgressTimer, host_.PagesUnseen() ? kUnseenProgressTimerMs : kProgressTimerMs, nullptr);
}

void CImageWindow::StartCompletePage() {
    const bool cutShort = host_.RunCutShort();
    HWND file = ControlHandle(FindControlByIdName("IDC_LAUNCHFILE"));
    HWND readme = ControlHandle(FindControlByIdName("IDC_LAUNCHREADME"));
    if (cutShort) {
        const CutShortText said = CompleteTextAfterCutShort(host_.RunCancelled(), host_.RunUndoneWhole());
        std::string text = host_.LanguageFileText("SetupCompleteError", said.key);
        if (text.empty()) text = said.english;
        for (char& c : text) {
            if (c == '[') c = '<';
            else if (c == ']') c = '>';
        }
        if (!text.empty())
            SetLanguageText(ControlHandle(FindControlByIdName("IDC_INSTALLSTATUS")), host_.ExpandTokens(text));
    }
    // The language file's Complete section holds the read-me box's caption
    // under key 6 and the program box's under key 7, as the caption rewrite
    // of this page reads them; the boxes take the same keys here.
    if (readme) {
        ShowWindow(readme, SW_HIDE);
        // A missing key leaves the layout's own text rather than blanking it.
        const std::string text = host_.LanguageFileText("SetupCompleteSuccess", "6");
        if (!text.empty()) SetLanguageText(readme, text);
    }
    if (file) {
        ShowWindow(file, SW_HIDE);
        const std::string text = host_.LanguageFileText("SetupCompleteSuccess", "7");
        if (!text.empty()) SetLanguageText(file, text);
    }
    if (cutShort) return;
    // A launch is armed only where its box shows, so the user always sees
    // (and can clear) what Finish is going to start.
    const HWND boxes[2] = {file, readme};
    for (int which = 0; which < 2; ++which) {
        if (!host_.LaunchOffered(which) || !boxes[which]) continue;
        ShowWindow(boxes[which], SW_SHOW);
        SendMessageA(boxes[which], BM_SETCHECK, BST_CHECKED, 0);
        host_.SetLaunchOption(which, 255);
    }
}

// The language page offers the package's language files, in the order the
// directory search returns them, and starts on the package's own language.
void CImageWindow::FillLanguageList() {
    HWND list = ControlHandle(FindControlByIdName("IDC_LANGUAGE"));
    if (!list) return;
    const std::string package = host_.PackageFolder();
    const DWORD attributes = GetFileAttributesA((package + "languages").c_str());
    const bool inFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const std::string pattern = inFolder ? package + "languages\\*.lan" : package + "*.lan";
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    for (const std::string& name : LanguageNames(files))
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The list's own prefix search, not case-sensitive.
    const std::string language = host_.SetupScript().Read("APPINFO", "Language");
    SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(language.c_str()));
}

void CImageWindow::FillFeatureTree() {
    // The tree created last is the one from the lowest INFO key.
    const ControlRecord* tree = nullptr;
    for (const ControlRecord& r : controls_)
        if (r.type == ControlType::TreeView && (!tree || r.key < tree->key)) tree = &r;
    HWND hwnd = tree ? ControlHandle(tree->windowId) : nullptr;
    if (!hwnd) return;
    const KeyValueReader& script = host_.SetupScript();
    // The feature table holds no more than this; a larger TOTAL is a broken
    // script, not a reason to spin.
    int total = LeadingNumber(script.Read("SETUPFEATURES", "TOTAL"));
    if (total > kMaxFeatures) total = kMaxFeatures;
    const HostLanguageFile language(host_);
    for (int k = 0; k < total; ++k) {
        // The item keeps its place in SETUPFEATURES: its text may be the
        // language file's name for the feature, not the script's.
        const ShownText shown = FeatureShownName(script, language, script.Read("SETUPFEATURES", std::to_string(k)));
        std::wstring text = WideFromCodePage(shown.text, shown.fromLanguage ? host_.LanguageCodePage() : 0);
        TVINSERTSTRUCTW item{};
        item.hParent = TVI_ROOT;
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT | TVIF_PARAM;
        item.item.pszText = text.data();
        item.item.lParam = k;
        SendMessageW(hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void CImageWindow::ShowReadySummary() {
    HWND box = ControlHandle(FindControlByIdName("IDC_SETTINGS"));
    if (!box) return;
    const HostLanguageFile language(host_);
    ReadySummaryValues values{host_.SetupType(), host_.InstallDir(), host_.UserName(), host_.Organisation(), {}};
    for (const std::string& feature : host_.ChosenFeatures())
        values.features.push_back(FeatureShownName(host_.SetupScript(), language, feature));
    std::wstring text;
    for (const ShownText& piece : ReadySummaryPieces(values, ReadySummaryTextsFrom(language)))
        text += WideFromCodePage(piece.text, piece.fromLanguage ? host_.LanguageCodePage() : 0);
    // The box was built multi-line and keeping Return (the 0x1004 bits as
    // edit styles), so the CR LF lines show as lines.
    SetWindowTextW(box, text.c_str());
}

void CImageWindow::SetLicenceAccepted(bool accept) {
    host_.RememberLicenceChoice(accept);
    SetMark("IDC_ACCEPTLICENSE", accept);
    SetMark("IDC_NOTACCEPTLICENSE", !accept);
    if (HWND next = ControlHandle(FindControlByIdName("IDC_NEXT"))) EnableWindow(next, accept ? TRUE : FALSE);
}

void CImageWindow::SetInstallFor(int choice) {
    SetMark("IDC_ANYONE", choice == 0);
    SetMark("IDC_ONLYFORME", choice != 0);
}

void CImageWindow::ApplySetupType(int type) {
    host_.SetSetupType(type);
    SetMark("IDC_TYPICAL", type == 0);
    SetMark("IDC_MINIMAL", type == 1);
    SetMark("IDC_CUSTOM", type == 2);
}

void CImageWindow::SetMark(const char* idName, bool set) {
    if (HWND h = ControlHandle(FindControlByIdName(idName)))
        SendMessageA(h, BM_SETCHECK, set ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CImageWindow::SetControlText(const char* idName, const std::string& text) {
    if (HWND h = ControlHandle(FindControlByIdName(idName))) SetWindowTextA(h, text.c_str());
}

std::string CImageWindow::ControlText(const char* idName) const {
    HWND h = ControlHandle(FindControlByIdName(idName));
    if (!h) return {};
    const int length = GetWindowTextLengthA(h);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(h, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace qx::pages
