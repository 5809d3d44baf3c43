// "Podgląd": the envelope as the printer will get it, drawn at its size on
// the screen through the same drawing as the print (envelope_printer_win.h)
// in the printer's own dots, zoomable, with a button that prints it.
//
// The window is modal: the main window is disabled while it is open, and it
// lives on the stack of the handler that shows it, which returns when it is
// closed. A quit message that arrives meanwhile is passed on after it.
#pragma once
#include "setup/base/unique_handle.h"
#include "trombela/envelope_printer_win.h"
#include "trombela/preview_geometry.h"

#include <windows.h>

#include <functional>
#include <string>

namespace trombela {

class Tpodglad_f {
public:
    struct Content {
        EnvelopeJob job;  // its logo must outlive the window
        PrinterPage page;
        std::wstring description;  // the page's size in words
    };
    // Prints from the preview (`owner` is the preview window) and may update
    // what the preview shows, for a printer chosen anew.
    using PrintAction = std::function<void(HWND owner, Content& content)>;

    static void ShowModal(HWND owner, Content content, PrintAction print);

    Tpodglad_f(const Tpodglad_f&) = delete;
    Tpodglad_f& operator=(const Tpodglad_f&) = delete;

private:
    Tpodglad_f(Content content, PrintAction print);
    bool Create(HWND owner);
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Frame(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Page(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Layout();
    void SetZoom(int zoom);
    void UpdateScrollBars();
    void Scroll(int bar, int request, int thumb);
    void PaintPage(HDC dc, const RECT& client);
    void Close();
    int S(int value) const;

    Content content_;
    PrintAction print_;
    HWND owner_ = nullptr;
    HWND hwnd_ = nullptr;
    HWND page_ = nullptr;
    HWND zoom_label_ = nullptr;
    HWND info_label_ = nullptr;
    HWND buttons_[4] = {};
    unique_hfont font_;
    int dpi_ = 96;
    int zoom_ = 100;
    int scroll_x_ = 0, scroll_y_ = 0;
    bool printing_ = false;
    bool updating_bars_ = false;
};

}  // namespace trombela
