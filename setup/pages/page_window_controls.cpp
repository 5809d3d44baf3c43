// Building a page's controls from its layout: creation in descending key
// order, then the properties in list order.
#include "setup/base/file_system.h"
#include "setup/base/wide_text.h"
#include "setup/pages/page_window.h"

#include "setup/base/profile_reader.h"
#include "setup/pages/layout_reader.h"

#include <commctrl.h>

#include <fstream>
#include <iterator>

namespace qx::pages {

namespace {

// Creation parameters for one control type: window class, style, extended style, and whether the
// page font goes to the control as soon as it exists.
struct WindowKind {
    const char* className;
    DWORD style;
    DWORD exStyle;
    bool pageFont;  // the page font is sent when the control is created
};

// Each layout type maps to fixed creation parameters, and Bitmap and Hover share one. Unknown
// returns a null class name, which CreateControl takes as a control it cannot create.
WindowKind KindOf(ControlType type) {
    switch (type) {
        case ControlType::Button: return {"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, true};
        case ControlType::GroupBox: return {"BUTTON", BS_GROUPBOX, 0, true};
        case ControlType::Text: return {"STATIC", SS_LEFT, 0, false};
        case ControlType::Rect: return {"STATIC", SS_LEFT, 0, false};
        case ControlType::HotSpot: return {"STATIC", WS_BORDER, 0, false};
        case ControlType::Animation: return {"STATIC", WS_BORDER | SS_CENTER, 0, true};
        case ControlType::ListView: return {"STATIC", SS_LEFT, WS_EX_CLIENTEDGE, false};
        case ControlType::Bitmap:
        case ControlType::Hover: return {"STATIC", SS_BITMAP | SS_CENTERIMAGE, 0, false};
        case ControlType::Icon: return {"STATIC", SS_ICON | SS_CENTERIMAGE, 0, false};
        case ControlType::TextBox: return {"EDIT", WS_TABSTOP | ES_MULTILINE, WS_EX_CLIENTEDGE, true};
        case ControlType::ComboBox:
            return {"COMBOBOX", WS_TABSTOP | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL | WS_VSCROLL, 0, true};
        // Made owner-drawn here; CreateControl turns it into a plain radio button with BM_SETSTYLE
        // right after creation.
        case ControlType::Radio: return {"BUTTON", WS_TABSTOP | BS_OWNERDRAW, 0, true};
        case ControlType::CheckBox: return {"BUTTON", WS_TABSTOP | BS_CHECKBOX, 0, true};
        case ControlType::Progress: return {PROGRESS_CLASSA, 0, 0, false};
        case ControlType::TreeView:
            return {WC_TREEVIEWA, WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                    WS_EX_CLIENTEDGE, true};
        case ControlType::RichText:
            // WindowClass returns null when the rich-edit library could not be loaded, and
            // CreateControl then skips the rich-text control.
            return {CMyRichText::WindowClass(), WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, WS_EX_CLIENTEDGE, false};
        case ControlType::Frame: return {"STATIC", SS_LEFT, 0, false};
        case ControlType::Unknown: break;
    }
    return {nullptr, 0, 0, false};
}

// Reads the file as raw bytes; a file that cannot be opened gives an empty string, not an error.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The Finish tooltip goes first because its tool is identified by the Finish control's handle,
// which has to be looked up while controls_ still holds it. Each pooled control object, the list
// itself and the progress ids follow.
void CImageWindow::DestroyControls() {
    if (tooltip_ && hasFinish_) {
        TTTOOLINFOA info{};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.hwnd = hwnd_;
        info.uId = reinterpret_cast<UINT_PTR>(ControlHandle(FindControlByIdName("IDC_FINISH")));
        SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    for (const auto& c : controls_)
        if (CControlWindow* object = pools_->Object(c.type, c.poolIndex)) object->Destroy();
    controls_.clear();
    hasFinish_ = false;
    // -1 stands for no progress bar and no progress texts on the page.
    progressBar_ = progressText_[0] = progressText_[1] = -1;
}

void CImageWindow::LoadLayout(const std::string& path) {
    // The old controls and picture go first and the colour falls back to the button face, so a
    // layout that sets neither starts from a plain page.
    DestroyControls();
    background_.Clear();
    SetBackgroundColour("COLOR_BTNFACE");

    ProfileReader file(path);
    PageLayout layout = ReadLayout(file, path);
    // Settings come before any control because they set pageFont_ and textCodePage_, which
    // CreateControl and ApplyProperties read.
    ApplySettings(layout.window);

    // Creation runs from the last key down, so identifiers and per-type
    // numbers count from the bottom of the file.
    for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it) CreateControl(*it);
    // The records are moved in only after creation, because CreateControl rewrites their
    // rectangles (picture size, combo height). Properties are then applied in list order, and each
    // control's identifier additions follow its properties.
    controls_ = std::move(layout.controls);
    for (auto& c : controls_) {
        ApplyProperties(c);
        ApplyIdNameAdditions(c);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
}

// Creates one control's window from its record and adjusts the record in place. It returns false
// when the type has no pooled object, has no window class, or its window cannot be created, and
// LoadLayout then leaves that control out.
bool CImageWindow::CreateControl(ControlRecord& record) {
    CControlWindow* object = pools_->Object(record.type, record.poolIndex);
    WindowKind kind = KindOf(record.type);
    if (!object || !kind.className) return false;
    // The customer names are single lines: a multi-line box would accept
    // line breaks that end up in userinfo.ini and the registry.
    if (record.type == ControlType::TextBox && (record.idName == "IDC_USERNAME" || record.idName == "IDC_ORGANIZATION"))
        kind.style = (kind.style & ~static_cast<DWORD>(ES_MULTILINE)) | ES_AUTOHSCROLL;
    // The Ready summary is read, not written, and scrolls when it is longer
    // than its box (a long folder and the user information below its fold).
    if (record.type == ControlType::TextBox && record.idName == "IDC_SETTINGS")
        kind.style |= ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL;
    // The record's windowId becomes the control id, and defaultText stays shown unless
    // ApplyProperties sets a layout text.
    if (!object->Create(kind.exStyle, kind.className, record.defaultText, kind.style, record.rect, hwnd_,
                        record.windowId))
        return false;
    HWND hwnd = object->Handle();
    // Sent only when the page has a font; FALSE leaves redrawing to the full repaint at the end of
    // LoadLayout.
    if (kind.pageFont && pageFont_) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(pageFont_), FALSE);

    switch (record.type) {
        case ControlType::Rect:
        case ControlType::HotSpot:
        case ControlType::Animation:
        case ControlType::ListView: {
            // These never get a font of their own; they draw with the page's.
            auto* label = static_cast<CNewLabel*>(object);
            label->TakePageFont(pageFont_);
            if (record.type == ControlType::ListView) label->SetBackgroundColor("255,255,255");
            break;
        }
        case ControlType::Bitmap:
        case ControlType::Hover: {
            auto* picture = static_cast<CMyStatic*>(object);
            // When the picture loads, the control takes the picture's size: a rect with left 10
            // and top 20 and a 100 by 50 picture give right 110 and bottom 70. Otherwise the
            // layout's rectangle stays, and either way the window is moved to it.
            if (FileExists(record.text) && picture->LoadPicture(record.text) == CMyStatic::LoadResult::Loaded) {
                record.rect.right = record.rect.left + picture->PictureWidth();
                record.rect.bottom = record.rect.top + picture->PictureHeight();
            }
            SetWindowPos(hwnd, nullptr, record.rect.left, record.rect.top, record.rect.Width(), record.rect.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case ControlType::Icon:
            // Icons are always 32 by 32 at the layout's top-left corner, whatever size the layout
            // gives.
            SetWindowPos(hwnd, nullptr, record.rect.left, record.rect.top, 32, 32, SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case ControlType::ComboBox: {
            // Only the record's height changes here, to one item plus 9: an item height of 16
            // gives bottom = top + 25. The window keeps its created size.
            int item = static_cast<int>(SendMessageA(hwnd, CB_GETITEMHEIGHT, 0, 0));
            record.rect.bottom = record.rect.top + item + 9;
            break;
        }
        case ControlType::Radio:
            // Created owner-drawn, then made a plain (non-automatic) radio button.
            SendMessageA(hwnd, BM_SETSTYLE, BS_RADIOBUTTON, FALSE);
            break;
        case ControlType::TreeView: {
            auto* tree = static_cast<CMyTreeView*>(object);
            tree->SetHost(&host_);
            tree->AttachImages();
            break;
        }
        case ControlType::Progress:
            // The bar created last is the page's bar until a behaviour picks one.
            progressBar_ = record.windowId;
            break;
        default:
            break;
    }
    return true;
}

// Applies the record's numbered values, where the same position means different things per type; a
// type missing from the switch gets no properties. Controls without an object or window are
// skipped.
void CImageWindow::ApplyProperties(ControlRecord& r) {
    CControlWindow* object = pools_->Object(r.type, r.poolIndex);
    if (!object || !object->Handle()) return;
    HWND hwnd = object->Handle();
    const Rgb face = ButtonFace();
    // Colour values are normalised against the current button-face colour before use.
    auto colour = [&](int position) { return NormaliseColour(r.Value(position), face); };

    switch (r.type) {
        case ControlType::Button: {
            auto* button = static_cast<CMyButton*>(object);
            if (r.Has(1)) SetLayoutText(hwnd, host_.ExpandTokens(r.Value(1)));
            // The font is set even when positions 3 to 6 are absent, with whatever Value returns
            // for them.
            button->SetFont(r.Value(3), LeadingNumber(r.Value(4)), OnUnlessNo(r.Value(5)), OnUnlessNo(r.Value(6)));
            break;
        }
        case ControlType::Text: {
            auto* label = static_cast<CNewLabel*>(object);
            if (r.Has(1)) SetLayoutText(hwnd, host_.ExpandTokens(r.Value(1)));
            if (r.Has(2)) {
                // Any other alignment value leaves the label's alignment as it was.
                switch (AlignmentFromValue(r.Value(2))) {
                    case Alignment::Center: label->SetAlignment("Center"); break;
                    case Alignment::Left: label->SetAlignment("Left"); break;
                    case Alignment::Right: label->SetAlignment("Right"); break;
                    case Alignment::Unchanged: break;
                }
            }
            if (r.Has(3)) label->SetTextColor(ParseColorRef(colour(3)));
            if (r.Has(4)) label->SetBackgroundColor(colour(4));
            label->SetFont(r.Value(5), LeadingNumber(r.Value(6)), OnUnlessNo(r.Value(7)), OnUnlessNo(r.Value(8)));
            // A link only when the value says yes; any other present value turns it off.
            if (r.Has(9)) label->SetLink(OnOnlyIfYes(r.Value(9)) ? 255 : 0);
            break;
        }
        case ControlType::Radio:
        case ControlType::CheckBox: {
            auto* button = static_cast<CMyRadioButton*>(object);
            if (r.Has(1)) {
                // Radio texts may carry path variables; check box texts are shown as written.
                std::string text = r.type == ControlType::Radio ? host_.ExpandTokens(r.Value(1)) : r.Value(1);
                SetLayoutText(hwnd, text);
            }
            if (r.Has(2)) button->SetBackgroundColor(colour(2));
            if (r.Has(3)) button->SetTextColor(colour(3));
            break;
        }
        case ControlType::GroupBox: {
            auto* box = static_cast<CMyButton*>(object);
            if (r.Has(1)) SetLayoutText(hwnd, r.Value(1));
            if (r.Has(2)) box->SetBackgroundColor(colour(2));
            break;
        }
        case ControlType::Rect:
            if (r.Has(1)) static_cast<CNewLabel*>(object)->SetBackgroundColor(colour(1));
            break;
        case ControlType::Bitmap:
            if (r.Has(2)) {
                // A value containing "0 -" is replaced by an empty one before normalising, so the
                // control gets the colour NormaliseColour gives for an empty value.
                std::string value = r.Value(2).find("0 -") != std::string::npos ? std::string() : r.Value(2);
                static_cast<CMyStatic*>(object)->SetBackgroundColor(NormaliseColour(value, face));
            }
            break;
        case ControlType::Icon: {
            auto* icon = static_cast<CMyStatic*>(object);
            if (r.Has(2)) icon->SetBackgroundColor(colour(2));
            const std::string& value = r.Value(1);
            // A non-negative number selects a built-in icon. kNotBuiltInIcon with a name loads
            // that file and reports only a missing file, and any other negative result leaves the
            // icon as it is.
            int builtIn = BuiltInIconNumber(value);
            if (builtIn >= 0) {
                icon->SetBuiltInIcon(builtIn);
            } else if (builtIn == kNotBuiltInIcon && !value.empty()) {
                if (icon->LoadPicture(value) == CMyStatic::LoadResult::NotFound)
                    host_.ShowMessage("File not found: (" + value + ")");
            }
            break;
        }
        case ControlType::ListView:
            if (r.Has(2)) {
                int border = LeadingNumber(r.Value(2));
                // Only 0 and 1 change the border; SWP_FRAMECHANGED makes the window redraw its
                // frame with the new style.
                if (border == 0 || border == 1) {
                    LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
                    SetWindowLongPtrA(hwnd, GWL_STYLE, border ? (style | WS_BORDER) : (style & ~WS_BORDER));
                    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
                }
            }
            break;
        default:
            break;
    }
}

// Identifier-specific touches, found through the control's window id; nothing happens when the
// control has no window.
void CImageWindow::ApplyIdNameAdditions(const ControlRecord& r) {
    HWND hwnd = ControlHandle(r.windowId);
    if (!hwnd) return;
    switch (r.type) {
        case ControlType::Button: {
            if (r.idName == "IDC_NEXT") SendMessageA(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            bool first = pageIndex_ == 0;
            // With 5 pages, page 0 disables Back, page 4 disables Back and Cancel, and pages 1 to
            // 3 keep both. An index past the end also counts as last.
            bool last = pageIndex_ >= pageCount_ - 1;
            if ((r.idName == "IDC_BACK" && (first || last)) || (r.idName == "IDCANCEL" && last))
                EnableWindow(hwnd, FALSE);
            break;
        }
        case ControlType::TextBox:
            if (r.idName == "IDC_SETTINGS") {
                // The summary box keeps its CR LF lines: multi-line, keeps Return.
                LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
                SetWindowLongPtrA(hwnd, GWL_STYLE, style | ES_WANTRETURN | ES_MULTILINE);
            }
            break;
        case ControlType::Progress:
            if (r.idName == "IDC_DOWNLOADPROGRESS") ShowWindow(hwnd, SW_HIDE);
            break;
        case ControlType::ComboBox:
            // Position 2 names a list file under the work folder; an empty value leaves the list
            // empty.
            if (!r.Value(2).empty()) FillComboList(hwnd, r.Value(2));
            break;
        default:
            break;
    }
}

// Layout texts use the code page ApplySettings chose, and language texts use the language's own.
void CImageWindow::SetLayoutText(HWND control, const std::string& text) {
    SetWindowTextInCodePage(control, text, textCodePage_);
}

void CImageWindow::SetLanguageText(HWND control, const std::string& text) {
    SetWindowTextInCodePage(control, text, host_.LanguageCodePage());
}

void CImageWindow::FillComboList(HWND combo, const std::string& listFile) {
    // A missing list file reads as empty content.
    std::string content = ReadWholeFile(host_.WorkFolder() + listFile);
    for (const auto& entry : ListFileEntries(content))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

}  // namespace qx::pages
