// The removal's progress window: a title, the item being removed and a bar
// drawn by the window itself (the common-controls library is not a system
// library every Windows loads from one place, so the program does without it).
// It cannot be closed while the removal runs; the removal destroys it.
#pragma once
#include <windows.h>

#include <string>

namespace qx {

class ProgressWindow {
public:
    ProgressWindow() = default;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    ~ProgressWindow();

    // Caption and titles are in `textCodePage` (the language file's); the
    // items are paths, in the system's code page.
    bool Create(const std::string& caption, const std::string& title, unsigned textCodePage = 0);
    void SetTitle(const std::string& title);
    void SetStep(int index, int total, const std::string& item);
    HWND Hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    RECT BarRect() const;

    HWND hwnd_ = nullptr;
    HWND title_ = nullptr;
    HWND item_ = nullptr;
    unsigned textCodePage_ = 0;
    int index_ = 0, total_ = 0;
};

}  // namespace qx
