// The window itself: creation, message dispatch, error reporting and the clock.
#include "trombela/koperta_form_win.h"

#include "trombela/control_ids.h"
#include "trombela/cp1250.h"
#include "trombela/dpi_scale.h"
#include "trombela/envelope_sizes.h"
#include "trombela/messages.h"
#include "trombela/polish_texts.h"
#include "trombela/record_io_win.h"
#include "trombela/user_error.h"

#include <exception>

namespace trombela {
namespace {

// The client area at 96 dpi; it grows with the system font like the controls.
constexpr int kClientWidth = 824;
constexpr int kClientHeight = 548;
// This is the clock timer's id, checked in WM_TIMER; at 100 ms the shown time follows each change
// of second within a tick.
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 100;
// Fixed single border and a caption, but no system menu: the program is left
// through "Koniec" (or a close request, which asks the same question).
constexpr DWORD kFormStyle = WS_CAPTION | WS_BORDER | WS_MINIMIZEBOX;

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Falls back to 96 dpi when the screen reports none, so scaling never multiplies by zero.
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

Tkoperta_f::Tkoperta_f() : Tkoperta_f(Options{}) {}

Tkoperta_f::Tkoperta_f(Options options)
    : OpenDialog1(FileDialog::kOpen, texts::kPictureFilter, texts::kPictureDefExt),
      OpenDialog2(FileDialog::kOpen, texts::kProfileFilter, texts::kProfileDefExt),
      SaveDialog1(FileDialog::kSave, texts::kProfileFilter, texts::kProfileDefExt),
      options_(options),
      next_static_id_(ids::kStaticText) {
    // Only the save dialog asks before replacing a file.
    SaveDialog1.OverwritePrompt = true;
}

Tkoperta_f::~Tkoperta_f() {
    if (hwnd_) {
        // Detaching first sends the messages that DestroyWindow produces to DefWindowProcW instead
        // of into this object while it is torn down.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

int Tkoperta_f::S(int value) const { return ScaleForDpi(value, dpi_); }
// Each of position and size is scaled separately: at 120 dpi a width of 824 becomes 1030 and a
// height of 548 becomes 685.
Bounds Tkoperta_f::S(const Bounds& b) const { return {S(b.x), S(b.y), S(b.w), S(b.h)}; }

bool Tkoperta_f::Create(int show_command) {
    dpi_ = ScreenDpi();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The class is registered only once per process; a later window finds it and reuses it.
    if (!GetClassInfoExW(instance, ids::kFormClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = FormBrush();
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        wc.lpszClassName = ids::kFormClass;
        if (!RegisterClassExW(&wc)) return false;
    }
    // The window size comes from the scaled client area plus frame and caption; the window is then
    // centred in the work area, which leaves out the task bar.
    RECT frame{0, 0, S(kClientWidth), S(kClientHeight)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, WS_EX_CONTROLPARENT);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + ((work.right - work.left) - w) / 2;
    const int y = work.top + ((work.bottom - work.top) - h) / 2;
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, ids::kFormClass, L"", kFormStyle, x, y, w, h, nullptr,
                            nullptr, instance, this);
    if (!hwnd_) return false;
    BuildControls();
    // FormCreate runs after BuildControls and under Guard, so an error it raises becomes a message
    // box instead of leaving Create.
    Guard(&Tkoperta_f::FormCreate);
    SetTimer(hwnd_, kTimer1, kTimer1Interval, nullptr);
    // One immediate call shows the time at once instead of after the first tick.
    Timer1Timer();
    ShowWindow(hwnd_, show_command);
    UpdateWindow(hwnd_);
    return true;
}

LRESULT CALLBACK Tkoperta_f::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        // WM_NCCREATE is the first message that carries the object passed to CreateWindowExW;
        // before it GWLP_USERDATA is zero and messages go to DefWindowProcW. Setting hwnd_ here
        // lets Handle use it before CreateWindowExW returns.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        static_cast<Tkoperta_f*>(cs->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<Tkoperta_f*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->Handle(msg, wp, lp);
}

LRESULT Tkoperta_f::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wp);
        // Read-only edits keep the usual white field.
        const HWND control = reinterpret_cast<HWND>(lp);
        if (msg == WM_CTLCOLORSTATIC && control == nazwa.hwnd()) break;
        // Other statics and buttons get the form's colour and brush so they blend with the
        // background.
        SetBkColor(dc, kFormColour);
        return reinterpret_cast<LRESULT>(FormBrush());
    }
    case WM_TIMER:
        if (wp == kTimer1) Timer1Timer();
        return 0;
    case WM_CLOSE:
        // A close request from outside (the task bar, a shutdown) asks the
        // exit question like "Koniec"; while a handler runs (its dialog is
        // up) it waits for the user to finish there.
        if (busy_ == 0) Guard(&Tkoperta_f::SpeedButton1Click);
        // Returning 0 instead of passing the message on stops the close request itself from
        // destroying the window.
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd_, kTimer1);
        // Only with quit_on_close does destroying the window end the thread's message loop.
        if (options_.quit_on_close) PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        // The window's own last clean-up still needs its handle.
        HWND hwnd = hwnd_;
        // Cleared so the destructor does not destroy a window that is already gone.
        hwnd_ = nullptr;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void Tkoperta_f::OnCommand(int id, int code) {
    if (id == ids::kComboBox1) {
        // The combo box sends other notifications too; only a change of selection is acted on.
        if (code == CBN_SELCHANGE) Guard(&Tkoperta_f::ComboBox1Change);
        return;
    }
    // Buttons likewise react only to a click.
    if (code != BN_CLICKED) return;
    switch (id) {
    case ids::kSpeedButton1: Guard(&Tkoperta_f::SpeedButton1Click); break;
    case ids::kSpeedButton2: Guard(&Tkoperta_f::SpeedButton2Click); break;
    case ids::kSpeedButton3: Guard(&Tkoperta_f::SpeedButton3Click); break;
    case ids::kSpeedButton4: Guard(&Tkoperta_f::SpeedButton4Click); break;
    case ids::kSpeedButton6: Guard(&Tkoperta_f::SpeedButton6Click); break;
    case ids::kSpeedButton7: Guard(&Tkoperta_f::SpeedButton7Click); break;
    case ids::kSpeedButton8: Guard(&Tkoperta_f::SpeedButton8Click); break;
    case ids::kSpeedButton9: Guard(&Tkoperta_f::SpeedButton9Click); break;
    case ids::kSpeedButton10: Guard(&Tkoperta_f::SpeedButton10Click); break;
    case ids::kSpeedButton11: Guard(&Tkoperta_f::SpeedButton11Click); break;
    case ids::kSpeedButton12: Guard(&Tkoperta_f::SpeedButton12Click); break;
    case ids::kSpeedButton13: Guard(&Tkoperta_f::SpeedButton13Click); break;
    case ids::kSpeedButton14: Guard(&Tkoperta_f::SpeedButton14Click); break;
    case ids::kRadioButton1: Guard(&Tkoperta_f::RadioButton1Click); break;
    case ids::kRadioButton2: Guard(&Tkoperta_f::RadioButton2Click); break;
    case ids::kRadioButton3: Guard(&Tkoperta_f::RadioButton3Click); break;
    case ids::kRadioButton4: Guard(&Tkoperta_f::RadioButton4Click); break;
    default: break;
    }
}

void Tkoperta_f::Guard(void (Tkoperta_f::*handler)()) {
    // Binds the member handler so that every command runs inside the same error handling.
    Guarded(hwnd_, [this, handler] { (this->*handler)(); });
}

void Tkoperta_f::Guarded(HWND owner, const std::function<void()>& action) {
    // busy_ counts running handlers; WM_CLOSE checks it so a close request cannot start the exit
    // question while a handler's dialog is up.
    ++busy_;
    try {
        action();
    } catch (const InOutError& e) {
        ErrorBox(owner, InOutErrorMessage(e.code(), e.path()));
    } catch (const UserError& e) {
        ErrorBox(owner, e.message());
    } catch (const RecordFormatError&) {
        ErrorBox(owner, InOutErrorMessage(ERROR_INVALID_DATA, L""));
    } catch (const std::exception& e) {
        // Any other standard exception shows its what() text, read as code page 1250.
        ErrorBox(owner, Cp1250ToWide(e.what()));
    }
    --busy_;
}

void Tkoperta_f::ErrorBox(HWND owner, const std::wstring& text) const {
    // Every error box carries the same title, converted from the program's code page 1250 text.
    MessageBoxW(owner, text.c_str(), Cp1250ToWide(texts::kIoErrorTitle).c_str(), MB_OK | MB_ICONERROR);
}

bool Tkoperta_f::Ask(HWND owner, const std::wstring& question, const char* title, UINT icon) const {
    return MessageBoxW(owner, question.c_str(), Cp1250ToWide(title).c_str(), MB_YESNO | icon) == IDYES;
}

bool Tkoperta_f::Ask(const char* question) {
    // Shows Yes and No with the question icon under the program's question title; returns true
    // only for Yes.
    return Ask(hwnd_, Cp1250ToWide(question), texts::kPytanie, MB_ICONQUESTION);
}

void Tkoperta_f::Timer1Timer() {
    wchar_t now[80] = {};
    // No format given: the user's long time format.
    if (!GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, now, 80)) return;
    // The label is rewritten only when the text changes, not on every tick, which avoids needless
    // repaints.
    if (now != Label5.Text()) Label5.SetText(now);
}

void Tkoperta_f::SetCaption(const std::wstring& text) { SetWindowTextW(hwnd_, text.c_str()); }

}  // namespace trombela
