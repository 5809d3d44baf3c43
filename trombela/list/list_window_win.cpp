/*
 * Runs the address list window: ShowModal builds a Tlista_f on its own stack, disables the owner,
 * creates the controls and runs the modal loop, then hands back the mapping as the user left it.
 * mapping_ decides which table rows are envelopes and how each becomes a Recipient. CheckRows
 * rebuilds entries_, one per such row, whenever a column or the header box changes. The list view
 * holds no rows of its own and reads check marks and cell texts from entries_ through
 * LVN_GETDISPINFOW. Toggle, reached by a click on a box or by Space, changes one entry, and
 * Preview and Print hand the checked rows to the caller's actions under busy_.
 */
#include "trombela/list/list_window_win.h"

#include "trombela/control_ids.h"
#include "trombela/controls_win.h"
#include "trombela/cp1250.h"
#include "trombela/dpi_scale.h"
#include "trombela/modal_loop_win.h"
#include "trombela/polish_texts.h"

#include <commctrl.h>
#include <windowsx.h>

#include <exception>

namespace trombela {
namespace {

// The client area at 96 dpi.
constexpr int kWidth = 720, kHeight = 520;

// Vertical pixels per logical inch of the screen; a zero or failed reading falls back to
// kDesignDpi.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

std::wstring W(const char* cp1250) { return Cp1250ToWide(cp1250); }

// Part 0 is the form of address; parts 1 and up are the numbered lines, e.g. part 2 is the line
// caption followed by "2".
std::wstring PartName(std::size_t part) {
    return part == 0 ? W(texts::kForma) : W(texts::kListLine) + std::to_wstring(part);
}

}  // namespace

// A click on a row's box checks or clears it. The click is taken before the
// list view sees it: with rows it asks for (owner data) the list view keeps
// no check marks of its own, and systems differ in whether such a click is
// reported at all.
LRESULT CALLBACK Tlista_f::ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    // The double click is taken too, so a quick second click on a box toggles it again instead of
    // reaching the list view.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        LVHITTESTINFO hit{};
        hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        const int item = int(SendMessageW(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // Only a hit on the box image of an existing row is taken; clicks elsewhere select rows as
        // usual.
        if (item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
            // Focus is set by hand because the list view never sees this click.
            SetFocus(hwnd);
            reinterpret_cast<Tlista_f*>(data)->Toggle(std::size_t(item));
            return 0;
        }
    }
    // The subclass is removed on the view's last message, before its window is gone.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, ViewProc, 0);
    return DefSubclassProc(hwnd, msg, wp, lp);
}

ColumnMapping Tlista_f::ShowModal(HWND owner, const ListTable& table, const ColumnMapping& mapping,
                                  const GlyphSource& glyphs, Actions actions) {
    // The object lives in this frame while the loop runs, so table_, glyphs_ and the actions stay
    // valid for as long as the window is open.
    Tlista_f window(table, mapping, glyphs, std::move(actions));
    EnableWindow(owner, FALSE);
    // If creation fails, the owner is enabled again and the caller's mapping comes back unchanged.
    if (!window.Create(owner)) {
        EnableWindow(owner, TRUE);
        return mapping;
    }
    RunModalLoop(owner, window.hwnd_);
    // mapping_ holds the user's last column and header choices even when the window was cancelled.
    return window.mapping_;
}

Tlista_f::Tlista_f(const ListTable& table, const ColumnMapping& mapping, const GlyphSource& glyphs, Actions actions)
    : table_(table), mapping_(mapping), glyphs_(glyphs), actions_(std::move(actions)), dpi_(ScreenDpi()) {}

int Tlista_f::S(int value) const { return ScaleForDpi(value, dpi_); }

bool Tlista_f::Create(HWND owner) {
    // Kept so that Close can enable the owner again.
    owner_ = owner;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The class is registered once per process; a later window finds it and reuses it.
    if (!GetClassInfoExW(instance, ids::kListClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = FormBrush();
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        wc.lpszClassName = ids::kListClass;
        if (!RegisterClassExW(&wc)) return false;
    }
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;
    // The client area is scaled to the dpi and grown to the outer size the frame needs, then
    // centred in the work area.
    RECT frame{0, 0, S(kWidth), S(kHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int x = work.left + ((work.right - work.left) - w) / 2, y = work.top + ((work.bottom - work.top) - h) / 2;
    // `this` goes in as the creation parameter; Proc stores it at WM_NCCREATE, so messages sent
    // during creation already reach the object.
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, ids::kListClass, W(texts::kListTitle).c_str(),
                            style, x, y, w, h, owner, nullptr, instance, this);
    if (!hwnd_) return false;
    // An 8-point font: the height in pixels is minus points times dpi over 72, e.g. -11 at 96 dpi.
    font_.reset(CreateFontW(-MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                            L"Tahoma"));
    // Positions and sizes are given at 96 dpi and scaled by S; each control is given the window's
    // font.
    auto child = [&](const wchar_t* cls, const std::wstring& text, DWORD st, int cx, int cy, int cw, int ch, int id,
                     DWORD ex = 0) {
        HWND c = CreateWindowExW(ex, cls, text.c_str(), WS_CHILD | WS_VISIBLE | st, S(cx), S(cy), S(cw), S(ch), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        return c;
    };
    // The mapping: a caption and a drop-down list per part of the recipient.
    for (std::size_t p = 0; p < kRecipientParts; ++p) {
        // Each part takes 142 units across: 134 for its caption and box, 8 of gap.
        const int cx = 10 + int(p) * 142;
        child(L"STATIC", PartName(p), SS_LEFT | SS_NOPREFIX, cx, 8, 134, 16, -1);
        // For a drop-down list the height, 240, is that of the opened list, not of the closed box.
        columns_[p] = child(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, cx, 26, 134, 240,
                            ids::kListaColumn0 + int(p));
    }
    header_box_ = child(L"BUTTON", W(texts::kListHeaderBox), BS_AUTOCHECKBOX | WS_TABSTOP, 10, 58, 300, 18,
                        ids::kListaHeader);
    // The box starts from the caller's has_header.
    SendMessageW(header_box_, BM_SETCHECK, mapping_.has_header ? BST_CHECKED : BST_UNCHECKED, 0);
    count_ = child(L"STATIC", L"", SS_RIGHT | SS_NOPREFIX, 330, 58, 380, 18, ids::kListaCount);
    view_ = child(WC_LISTVIEWW, L"",
                  LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP | WS_BORDER, 10,
                  84, 700, 376, ids::kListaView);
    SendMessageW(view_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                 LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The check marks are ours: the list view asks for them with each row.
    SendMessageW(view_, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    // The view's messages pass through ViewProc first, with this object as its data.
    SetWindowSubclass(view_, ViewProc, 0, reinterpret_cast<DWORD_PTR>(this));
    const std::wstring headings[] = {W(texts::kListRecipientHeading), W(texts::kListReasonHeading)};
    const int widths[] = {440, 236};
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<wchar_t*>(headings[c].c_str());
        col.cx = S(widths[c]);
        SendMessageW(view_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    child(L"BUTTON", W(texts::kPodglad), BS_PUSHBUTTON | WS_TABSTOP, 10, 476, 120, 32, ids::kListaPreview);
    child(L"BUTTON", W(texts::kListPrint), BS_DEFPUSHBUTTON | WS_TABSTOP, 470, 476, 120, 32, ids::kListaPrint);
    child(L"BUTTON", W(texts::kAnuluj), BS_PUSHBUTTON | WS_TABSTOP, 600, 476, 110, 32, ids::kListaCancel);
    // The choices and the entries are filled only after every control exists, since both send
    // messages to the combo boxes, the view and the count.
    FillColumnChoices();
    CheckRows();
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    SetFocus(view_);
    return true;
}

std::size_t Tlista_f::Rows() const {
    // Rows before FirstDataRow are not envelopes; e.g. 10 rows with a first data row of 1 give 9
    // items, and a shorter table gives 0 rather than wrapping below zero.
    const std::size_t first = FirstDataRow(mapping_);
    return table_.rows.size() > first ? table_.rows.size() - first : 0;
}

// Item numbers in the view count from the first data row, so item 0 is table row
// FirstDataRow(mapping_).
const ListRow& Tlista_f::RowOf(std::size_t item) const { return table_.rows[item + FirstDataRow(mapping_)]; }

void Tlista_f::FillColumnChoices() {
    // Entry 0 of each combo box is the "none" choice, so a combo index is the column plus one.
    const std::size_t columns = ColumnCount(table_);
    for (std::size_t p = 0; p < kRecipientParts; ++p) {
        HWND combo = columns_[p];
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(texts::kListNone).c_str()));
        for (std::size_t c = 0; c < columns; ++c) {
            std::wstring name = W(texts::kListColumn) + std::to_wstring(c + 1);
            // With a header, a column is also named by its text in the first row, when that row
            // has that many fields and the field is not empty.
            if (mapping_.has_header && c < table_.rows.front().fields.size() &&
                !table_.rows.front().fields[c].empty())
                name += L": " + table_.rows.front().fields[c];
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
        const int chosen = mapping_.column[p];
        // A chosen column that this table lacks, or no column at all, selects the "none" entry.
        SendMessageW(combo, CB_SETCURSEL, chosen >= 0 && std::size_t(chosen) < columns ? chosen + 1 : 0, 0);
    }
}

void Tlista_f::CheckRows() {
    // Every entry is rebuilt, so the user's own checks are dropped: each row that fits starts
    // checked, and each that does not starts cleared and locked.
    entries_.assign(Rows(), Entry{});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const RowFit fit = CheckRow(MapRow(RowOf(i), mapping_), glyphs_);
        entries_[i].fits = fit.fits;
        entries_[i].checked = fit.fits;
        entries_[i].reason = fit.reason;
    }
    // The new count makes the view ask again for its rows; the invalidation also redraws them when
    // the count stayed the same.
    SendMessageW(view_, LVM_SETITEMCOUNT, entries_.size(), 0);
    InvalidateRect(view_, nullptr, TRUE);
    ShowCount();
}

void Tlista_f::ShowCount() {
    std::size_t checked = 0;
    for (const Entry& e : entries_) checked += e.checked ? 1 : 0;
    const std::wstring text = W(texts::kListCount) + std::to_wstring(checked) + W(texts::kListRows) +
                              std::to_wstring(entries_.size());
    SetWindowTextW(count_, text.c_str());
}

void Tlista_f::Toggle(std::size_t item) {
    // A row that does not fit can never be checked; an item past the entries is ignored.
    if (item >= entries_.size() || !entries_[item].fits) return;
    entries_[item].checked = !entries_[item].checked;
    // Only this row is redrawn; the view then reads its box state from entries_ again.
    SendMessageW(view_, LVM_REDRAWITEMS, item, item);
    ShowCount();
}

std::vector<std::size_t> Tlista_f::CheckedItems() const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].checked) out.push_back(i);
    return out;
}

void Tlista_f::Preview() {
    // Without a preview action the button does nothing.
    if (!actions_.preview) return;
    // Only the first checked row is previewed; with none checked, the user is told so.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].checked) continue;
        actions_.preview(hwnd_, MapRow(RowOf(i), mapping_));
        return;
    }
    MessageBoxW(hwnd_, W(texts::kListNothingChecked).c_str(), W(texts::kListInfoTitle).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

void Tlista_f::Print() {
    if (!actions_.print) return;
    const std::vector<std::size_t> items = CheckedItems();
    if (items.empty()) {
        MessageBoxW(hwnd_, W(texts::kListNothingChecked).c_str(), W(texts::kListInfoTitle).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Rows are mapped only when the print action asks, n running from 0 to count - 1 over the
    // checked items in list order.
    const bool all = actions_.print(hwnd_, items.size(),
                                    [&](std::size_t n) { return MapRow(RowOf(items[n]), mapping_); });
    // The list closes only when every envelope was printed; hwnd_ is tested because it is cleared
    // if the window was destroyed while the action ran.
    if (all && hwnd_) Close();
}

void Tlista_f::Close() {
    // The owner is enabled before the destroy, so activation can return to it.
    EnableWindow(owner_, TRUE);
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK Tlista_f::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // WM_NCCREATE is the first message to carry the creation parameter; storing it here lets every
    // later message find the object.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<Tlista_f*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE find no object yet and get default handling.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCCREATE) self->hwnd_ = hwnd;
    // Nothing unwinds through the system's code; a fault the actions did
    // not report themselves ends in a box over this window.
    try {
        return self->Handle(hwnd, msg, wp, lp);
    } catch (const std::exception& e) {
        // busy_ is cleared so that the buttons work again after an exception left Preview or Print
        // early.
        self->busy_ = false;
        MessageBoxW(hwnd, Cp1250ToWide(e.what()).c_str(), W(texts::kIoErrorTitle).c_str(), MB_OK | MB_ICONERROR);
        return 0;
    }
}

LRESULT Tlista_f::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(lp));
    // Static texts and buttons are painted in the form's colour and brush.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, kFormColour);
        return reinterpret_cast<LRESULT>(FormBrush());
    }
    case WM_CLOSE:
        // The close box does nothing while a preview or a print runs from this window.
        if (!busy_) Close();
        return 0;
    case WM_NCDESTROY:
        // Clearing the handles lets Print see, once its action returns, that the window is gone.
        hwnd_ = nullptr;
        view_ = nullptr;
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Tlista_f::OnCommand(int id, int code) {
    if (id >= ids::kListaColumn0 && id < ids::kListaColumn0 + int(kRecipientParts)) {
        if (code != CBN_SELCHANGE) return;
        const std::size_t part = std::size_t(id - ids::kListaColumn0);
        // The selection index less one is the column, so "none" becomes -1.
        mapping_.column[part] = int(SendMessageW(columns_[part], CB_GETCURSEL, 0, 0)) - 1;
        CheckRows();
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
    case ids::kListaHeader: {
        const bool header = SendMessageW(header_box_, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // Changing the header box discards the column choices and starts again from DefaultMapping
        // for the table with or without a header.
        mapping_ = DefaultMapping(table_, header);
        FillColumnChoices();
        CheckRows();
        return;
    }
    case ids::kListaPreview:
    case ids::kListaPrint:
        // One at a time, even when a button is pressed again while the print
        // dialog is up.
        if (busy_) return;
        busy_ = true;
        if (id == ids::kListaPreview) Preview();
        else Print();
        busy_ = false;
        return;
    case ids::kListaCancel:
    // IDCANCEL is handled like the cancel button.
    case IDCANCEL:
        if (!busy_) Close();
        return;
    }
}

LRESULT Tlista_f::OnNotify(NMHDR* header) {
    if (!header || header->hwndFrom != view_) return 0;
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
        // iItem is taken as unsigned, so a negative item also fails the bound test.
        const std::size_t item = std::size_t(info->item.iItem);
        if (item >= entries_.size()) return 0;
        if (info->item.mask & LVIF_STATE) {
            // State image 1 is the empty box and 2 the checked one.
            info->item.state = INDEXTOSTATEIMAGEMASK(entries_[item].checked ? 2 : 1);
            info->item.stateMask = LVIS_STATEIMAGEMASK;
        }
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
            // Column 0 shows the mapped recipient and column 1 the reason the row does not fit;
            // the text is copied into the view's buffer, cut at cchTextMax.
            if (info->item.iSubItem == 0) cell_ = RecipientSummary(MapRow(RowOf(item), mapping_));
            else cell_ = entries_[item].reason;
            lstrcpynW(info->item.pszText, cell_.c_str(), info->item.cchTextMax);
        }
        return 0;
    }
    case LVN_KEYDOWN: {
        // Space checks or clears the selected rows.
        if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey != VK_SPACE) return 0;
        // LVM_GETNEXTITEM from -1 finds the first selected item, then each one after i, until it
        // returns -1.
        for (int i = -1; (i = int(SendMessageW(view_, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED))) >= 0;)
            Toggle(std::size_t(i));
        return 0;
    }
    }
    return 0;
}

}  // namespace trombela
