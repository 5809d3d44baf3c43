// The address list window: every row as it will be printed, each with a
// check box (rows that cannot be printed as they stand are marked, with the
// reason, and cannot be checked), how many envelopes will be printed, and
// which column fills the form of address and each of the four lines.
//
// The window is modal: the main window is disabled while it is open, and it
// lives on the stack of the handler that shows it, which returns when it is
// closed ("Anuluj", Escape, the close box, or a print that printed every
// checked envelope). A quit message that arrives meanwhile is passed on
// after it. The table is read, never changed: the list on screen is drawn
// from it row by row as the list view asks, so a long list costs no more
// than its rows.
#pragma once
#include "setup/base/unique_handle.h"
#include "trombela/list/column_mapping.h"
#include "trombela/list/row_fit.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace trombela {

class Tlista_f {
public:
    using RecipientAt = std::function<Recipient(std::size_t)>;
    struct Actions {
        // The preview of one envelope; `owner` is the list window.
        std::function<void(HWND owner, const Recipient&)> preview;
        // Prints `count` envelopes in order; true when every one was
        // printed, which closes the list.
        std::function<bool(HWND owner, std::size_t count, const RecipientAt&)> print;
    };

    // Returns the mapping the user left, to be remembered for the header.
    static ColumnMapping ShowModal(HWND owner, const ListTable& table, const ColumnMapping& mapping,
                                   const GlyphSource& glyphs, Actions actions);

    Tlista_f(const Tlista_f&) = delete;
    Tlista_f& operator=(const Tlista_f&) = delete;

private:
    struct Entry {
        bool fits = true;
        bool checked = true;
        std::wstring reason;
    };

    Tlista_f(const ListTable& table, const ColumnMapping& mapping, const GlyphSource& glyphs, Actions actions);
    bool Create(HWND owner);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code);
    LRESULT OnNotify(NMHDR* header);
    void FillColumnChoices();
    void CheckRows();  // the entries under the current mapping
    void ShowCount();
    void Toggle(std::size_t item);
    std::size_t Rows() const;  // rows that are envelopes
    const ListRow& RowOf(std::size_t item) const;
    std::vector<std::size_t> CheckedItems() const;
    void Preview();
    void Print();
    void Close();
    int S(int value) const;

    const ListTable& table_;
    ColumnMapping mapping_;
    const GlyphSource& glyphs_;
    Actions actions_;
    std::vector<Entry> entries_;
    HWND owner_ = nullptr;
    HWND hwnd_ = nullptr;
    HWND view_ = nullptr;
    HWND count_ = nullptr;
    HWND header_box_ = nullptr;
    std::array<HWND, kRecipientParts> columns_{};
    unique_hfont font_;
    std::wstring cell_;  // the text a list view cell was last given
    int dpi_ = 96;
    bool busy_ = false;  // a preview or a print is running from this window
};

}  // namespace trombela
