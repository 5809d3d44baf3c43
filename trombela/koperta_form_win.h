// The main window of the envelope program. Control members and handlers keep
// the names the program has always used (n1, o1, SpeedButton4Click, ...), so
// the code reads like the window it drives.
//
// Window lifetime: the window is created by Create and ends only through the
// exit (SpeedButton1Click), reached by "Koniec" or by a close request that
// arrives while no handler runs; the object outlives its window and is
// deleted by its owner.
#pragma once
#include "setup/base/unique_handle.h"
#include "trombela/controls_win.h"
#include "trombela/envelope_printer_win.h"
#include "trombela/file_dialogs_win.h"
#include "trombela/font_store_win.h"
#include "trombela/list/column_mapping.h"
#include "trombela/print_job_win.h"
#include "trombela/records.h"
#include "trombela/stored_record.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace trombela {

class Tpodglad_f;

class Tkoperta_f {
public:
    struct Options {
        // The program ends with its window; a test that hosts the window
        // keeps its own message loop running.
        bool quit_on_close = true;
    };
    Tkoperta_f();
    explicit Tkoperta_f(Options options);
    ~Tkoperta_f();
    Tkoperta_f(const Tkoperta_f&) = delete;
    Tkoperta_f& operator=(const Tkoperta_f&) = delete;

    // Creates the window and its controls, runs the start-up and shows it.
    bool Create(int show_command);
    HWND hwnd() const { return hwnd_; }
    const std::wstring& DataFolder() const { return data_folder_; }
    Tfont_f& font_f() { return font_f_; }

    // Handlers, one per control action.
    void FormCreate();
    void SpeedButton1Click();   // Koniec
    void SpeedButton2Click();   // save defaults
    void SpeedButton3Click();   // print font
    void SpeedButton4Click();   // print
    void SpeedButton6Click();   // attach logo
    void SpeedButton7Click();   // detach logo
    void SpeedButton8Click();   // hide help
    void SpeedButton9Click();   // show help
    void SpeedButton10Click();  // read profile
    void SpeedButton11Click();  // save profile
    void SpeedButton12Click();  // read defaults
    void SpeedButton13Click();  // preview
    void SpeedButton14Click();  // print from an address list
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void ComboBox1Change();     // named envelope size
    void Timer1Timer();

    Panel Panel1, Panel2, Panel3;
    GroupBox GroupBox1;
    std::array<Edit, 4> n;  // n1..n4 as n[0]..n[3]
    std::array<Edit, 5> o;  // o1..o5 as o[0]..o[4]
    std::array<Edit, 4> l;  // l1..l4
    std::array<Edit, 4> g;  // g1..g4
    std::array<trombela::RadioButton, 4> RadioButtons;  // RadioButton1..4
    Edit od, l_n, g_n, l_log, g_log, nazwa;
    CheckBox poziomo, logo;
    ComboBox ComboBox1;
    Memo Memo1, Memo2;
    Image Image1, Image2, Image3;
    Label Label5, Label7;
    SpeedButton SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6, SpeedButton7,
        SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12, SpeedButton13,
        SpeedButton14;

    FileDialog OpenDialog1, OpenDialog2, SaveDialog1;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code);
    // Runs a handler; errors end it with an error box (owned by `owner`)
    // instead of unwinding through the window procedure.
    void Guard(void (Tkoperta_f::*handler)());
    void Guarded(HWND owner, const std::function<void()>& action);
    void ErrorBox(HWND owner, const std::wstring& text) const;
    bool Ask(HWND owner, const std::wstring& question, const char* title, UINT icon) const;
    bool Ask(const char* question);
    int S(int value) const;
    Bounds S(const Bounds& b) const;
    void BuildControls();
    void LabelAt(const std::string& text, const Bounds& b, bool bold = false, HWND parent = nullptr);

    // Window <-> record (koperta_fields_win.cpp). Texts the records cannot
    // hold are collected in `unstorable`.
    SettingsRecord SettingsFromWindow(std::vector<std::wstring>& unstorable) const;
    void ShowSettings(const SettingsRecord& r);
    LogoRecord LogoFromWindow(std::vector<std::wstring>& unstorable) const;
    void ShowLogo(const LogoRecord& r);
    std::string AddressFormFromWindow(std::vector<std::wstring>& unstorable) const;
    OptionsRecord OptionsFromWindow() const;
    void ApplyOptions(const OptionsRecord& r);
    std::uint8_t EnvelopeSizeFromWindow() const;
    void ShowEnvelopeSize(std::uint8_t size);
    int CheckedSize() const;  // 1..4
    void CheckSize(int size);
    void ClearWindowForSettings();

    // Stored settings (koperta_settings_win.cpp).
    void ReadDefaults(std::wstring& errors);
    void ReadEnvelopeSize(const std::wstring& path, StoredRecord* state, std::wstring& errors);
    bool StoreFormOfAddress();

    // The logo (koperta_logo_win.cpp).
    bool LoadLogoPicture();
    void UpdateLogoEnabled();

    // Printing and the preview (koperta_print_win.cpp).
    EnvelopeJob JobFromWindow();
    JobPaper PaperFromWindow() const;
    void PrintEnvelope(HWND owner);
    unique_memory_dc OpenJobPrinter(HWND owner, std::wstring& output);
    PrinterPage MeasureJobPage();
    std::wstring PageDescription(const PrinterPage& page) const;

    // Printing from an address list (list/koperta_list_win.cpp).
    void PreviewListRow(HWND owner, const Recipient& recipient);
    bool PrintList(HWND owner, std::size_t count, const std::function<Recipient(std::size_t)>& recipient);
    void MakeDataFolderCurrent();
    std::wstring DataPath(const char* name) const;
    void SetCaption(const std::wstring& text);

    Options options_;
    HWND hwnd_ = nullptr;
    int next_static_id_;
    int dpi_ = 96;
    int busy_ = 0;  // handlers running (a modal dialog may be up)
    std::wstring data_folder_;
    Tfont_f font_f_;
    unique_hfont font_, bold_font_;
    PrinterChoice printer_;
    // Whether each record in the window may be written back (stored_record.h).
    StoredRecord settings_state_, logo_state_, options_state_, form_state_, size_state_;
};

// Keeps the data folder the current directory whatever a handler's dialogs
// do and however the handler ends.
class DataFolderKeeper {
public:
    explicit DataFolderKeeper(std::function<void()> restore) : restore_(std::move(restore)) {}
    ~DataFolderKeeper() { restore_(); }
    DataFolderKeeper(const DataFolderKeeper&) = delete;
    DataFolderKeeper& operator=(const DataFolderKeeper&) = delete;

private:
    std::function<void()> restore_;
};

}  // namespace trombela
