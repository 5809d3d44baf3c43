// The progress of a list print: "Koperta 2 z 10", a bar and "Anuluj".
//
// Window lifetime: made by the print handler on its stack, which disables
// the owner (the list window) for as long as it lives; destroyed, and the
// owner enabled again, when the object goes, however the job ended. The
// window never closes itself: "Anuluj", Escape and a close request only
// mark the job to stop, and the handler ends it after the envelope being
// printed.
#pragma once
#include "setup/base/unique_handle.h"

#include <windows.h>

#include <cstddef>

namespace trombela {

class Tpostep_f {
public:
    Tpostep_f(HWND owner, std::size_t total);
    ~Tpostep_f();
    Tpostep_f(const Tpostep_f&) = delete;
    Tpostep_f& operator=(const Tpostep_f&) = delete;

    // Shows that envelope `number` (from 1) is being printed, handles what
    // the user did meanwhile, and says whether to go on.
    bool Next(std::size_t number);
    bool Cancelled() const { return cancelled_; }
    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void Show(std::size_t number);
    int S(int value) const;

    HWND owner_ = nullptr;
    HWND hwnd_ = nullptr;
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
    HWND cancel_ = nullptr;
    unique_hfont font_;
    std::size_t total_ = 0;
    int dpi_ = 96;
    bool cancelled_ = false;
    bool quit_ = false;
    WPARAM quit_code_ = 0;
};

}  // namespace trombela
