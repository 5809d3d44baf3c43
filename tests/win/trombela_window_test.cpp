// The envelope program's main window hosted in the test process: start-up in
// a fresh data folder, the stored files, defaults and profiles, help, exit and
// the error box of a missing folder. Dialogs are answered from a helper thread.
#include "support/trombela_driver.h"
#include "support/trombela_form_test.h"
#include "trombela/control_ids.h"
#include "trombela/data_folder.h"
#include "trombela/koperta_form_win.h"
#include "trombela/records.h"
#include "trombela/cp1250.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>

namespace trombela {
namespace {

using namespace trombela_test;
using Answer = DialogAnswerer::Action;

// Expected texts are written as code page 1250 bytes, as the records hold them, and turned into
// window text through the program's own table (checked against the system's conversion elsewhere).
std::wstring W(const char* cp1250) { return Cp1250ToWide(cp1250); }
std::wstring W(const std::string& cp1250) { return Cp1250ToWide(cp1250); }
// Test paths are plain ASCII, as the records want them.
std::string A(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

// The helper thread presses `button` in a message box titled `title`.
Answer Box(const std::wstring& title, int button) {
    Answer a;
    a.kind = DialogAnswerer::kMessageBox;
    a.title = title;
    a.button = button;
    return a;
}

// The helper thread types `path` into the next file dialog and accepts it.
Answer File(const std::wstring& path) {
    Answer a;
    a.kind = DialogAnswerer::kFileDialog;
    a.file_name = path;
    return a;
}

// Str and FileBytes convert between the byte vectors the Encode functions give and the strings the
// file helpers read and write, so whole files can be compared with encoded records.
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

Bytes FileBytes(const std::wstring& path) {
    const std::string s = ReadBytes(path);
    return Bytes(s.begin(), s.end());
}

// A 2 x 1 pixel 24-bit bitmap file, the smallest picture the loader takes.
std::string TinyBitmap() {
    std::string b = "BM";
    // Each value is appended low byte first, as the BMP format stores it.
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
    auto le16 = [&](uint16_t v) { b += char(v); b += char(v >> 8); };
    // File size 62 (14 + 40 + 8), two reserved zero words, pixels starting at offset 54.
    le32(14 + 40 + 8); le32(0); le32(14 + 40);
    // Header size 40, width 2, height 1, one plane, 24 bits, no compression, 8 bytes of image
    // data, 2835 pixels per metre both ways, no palette.
    le32(40); le32(2); le32(1); le16(1); le16(24); le32(0); le32(8); le32(2835); le32(2835); le32(0); le32(0);
    // Rows are padded to a multiple of four bytes: two 3-byte pixels make 6, padded to 8.
    b += std::string("\x00\x00\xff\xff\x00\x00\x00\x00", 8);
    return b;
}

// Each test hosts the form in this process through Start() and form_, on the folder the base
// prepares under the "window" tag.
class TrombelaWindow : public TrombelaFormTest {
protected:
    TrombelaWindow() : TrombelaFormTest(L"window") {}

    // A click whose handler runs to its end before this returns.
    void Click(int id) {
        // ASSERT_NE in a void helper only leaves Click; the test goes on with the next statement.
        HWND button = FindControl(form_->hwnd(), id);
        ASSERT_NE(button, nullptr) << id;
        // BM_CLICK through SendMessageW runs the click handler synchronously; Pump() then handles
        // whatever the handler posted, so the form's state is settled on return.
        SendMessageW(button, BM_CLICK, 0, 0);
        Pump();
    }

    void ClickAnswering(int id, Answer answer, std::wstring* seen = nullptr) {
        // The answerer must be running before the click, because the handler opens a modal dialog
        // and SendMessageW does not return until that dialog is closed.
        DialogAnswerer answerer(0, answer);
        Click(id);
        EXPECT_TRUE(answerer.Finish()) << "no dialog answered for control " << id;
        // seen_text lets a test check the dialog's message, not only that it appeared.
        if (seen) *seen = answerer.seen_text();
    }

    // Windows paths ignore case, so this and the "Admini" spelling in some tests name the same
    // folder.
    std::wstring Admini(const wchar_t* name) { return folder_ + L"\\ADMINI\\" + name; }
    std::wstring Caption() { return WindowText(form_->hwnd()); }

};

TEST_F(TrombelaWindow, FirstStartCreatesTheFilesAndShowsTheDefaults) {
    Tkoperta_f& f = Start();
    // The location record is 403 bytes: byte 0 is the kind, byte 1 the folder path's length n, and
    // bytes 2 to 2 + n - 1 the path, e.g. a 20-character folder fills bytes 2 to 21.
    const Bytes location = FileBytes(folder_ + L"\\Admini\\siec.dat");
    ASSERT_EQ(location.size(), 403u);
    EXPECT_EQ(location[0], 1);
    EXPECT_EQ(W(std::string(location.begin() + 2, location.begin() + 2 + location[1])), folder_);
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_1.dat")), EncodeSettings(DefaultSettings()));
    // A fresh start writes the logo, options and form-of-address records as all zero bytes of
    // their fixed sizes: 243, 3 and 21.
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_log_1.dat")), Bytes(243, 0));
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_ori_1.dat")), Bytes(3, 0));
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_for.dat")), Bytes(21, 0));

    const char* left[] = {"50", "100", "150", "200"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.l[k].Text(), W(left[k]));
        EXPECT_EQ(f.g[k].Text(), W(left[k]));
        // Only the first of the four size buttons is chosen by default.
        EXPECT_EQ(f.RadioButtons[k].Checked(), k == 0);
    }
    EXPECT_EQ(f.od.Text(), L"5");
    EXPECT_EQ(f.l_n.Text(), L"5");
    EXPECT_EQ(f.g_n.Text(), L"5");
    EXPECT_FALSE(f.poziomo.Checked());
    EXPECT_FALSE(f.logo.Checked());
    EXPECT_FALSE(f.logo.Enabled());
    // Label7 shows l and g of the chosen button: 50 and 50 for the first.
    EXPECT_EQ(f.Label7.Text(), L"Rozmiar 50X50");
    EXPECT_EQ(Caption(), W("Trombela kopert - profil domy\x9Clny"));
    EXPECT_EQ(f.ComboBox1.Selected(), 0);  // the printer's own paper
    // The named size is not stored until settings are saved.
    EXPECT_EQ(GetFileAttributesW(Admini(L"dane_kop_roz_1.dat").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(f.Panel3.Visible());
    // No system menu, hence no close box.
    EXPECT_EQ(GetWindowLongW(f.hwnd(), GWL_STYLE) & WS_SYSMENU, 0);
    RECT client;
    GetClientRect(f.hwnd(), &client);
    // The client area is expected at exactly 824 × 548 pixels.
    EXPECT_EQ(client.right, 824);
    EXPECT_EQ(client.bottom, 548);
}

TEST_F(TrombelaWindow, ExistingFilesAreReadNotReplaced) {
    SettingsRecord s = DefaultSettings();
    s.sender = {"Jan", "ul. \xA3\xB9" "kowa 1", "", "00-001 Warszawa"};
    // Options byte 0 = 3 chooses RadioButtons[2], so Label7 reads l[2] = 33 and the default g[2] =
    // 150, giving "33X150".
    s.recipient_left[2] = "33";
    WriteBytes(Admini(L"dane_kop_1.dat"), Str(EncodeSettings(s)));
    const Bytes options = EncodeOptions({3, 1, 1});
    WriteBytes(Admini(L"dane_kop_ori_1.dat"), Str(options));
    const Bytes form = EncodeAddressForm("Pani");
    WriteBytes(Admini(L"dane_kop_for.dat"), Str(form));
    Tkoperta_f& f = Start();
    EXPECT_EQ(f.n[1].Text(), L"ul. \x0141\x0105kowa 1");  // Łąkowa, as the window shows it
    EXPECT_TRUE(f.RadioButtons[2].Checked());
    EXPECT_EQ(f.Label7.Text(), L"Rozmiar 33X150");
    EXPECT_TRUE(f.poziomo.Checked());
    // Without a picture the box is disabled, and a disabled box is not ticked.
    EXPECT_FALSE(f.logo.Checked());
    EXPECT_FALSE(f.logo.Enabled());
    EXPECT_EQ(f.o[0].Text(), L"Pani");
    // Reading the files at start-up leaves them byte for byte as they were.
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_1.dat")), EncodeSettings(s));
}

TEST_F(TrombelaWindow, SaveDefaultsCutsTextsToTheirCapacity) {
    Tkoperta_f& f = Start();
    // 100 letters go in, but the stored field holds 80: length byte 80, then 80 letters.
    f.n[0].SetText(std::wstring(100, L'a'));
    f.od.SetText(L"12345678");
    Click(ids::kRadioButton4);
    f.poziomo.SetChecked(true);
    Click(ids::kSpeedButton2);
    const Bytes settings = FileBytes(Admini(L"dane_kop_1.dat"));
    ASSERT_EQ(settings.size(), 480u);
    EXPECT_EQ(settings[0], 80);
    EXPECT_EQ(std::string(settings.begin() + 1, settings.begin() + 81), std::string(80, 'a'));
    // The field at offset 372 takes five characters: "12345678" is stored as length 5 and "12345".
    EXPECT_EQ(settings[372], 5);
    EXPECT_EQ(std::string(settings.begin() + 373, settings.begin() + 378), "12345");
    // Options: the fourth button chosen, then 0, then landscape ticked.
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_ori_1.dat")), (Bytes{4, 0, 1}));
    // A size record is written on every save, even while the printer's own paper is chosen.
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_roz_1.dat")), (Bytes{'T', 'K', 'O', 'P', 1, 0, 0, 0}));
    EXPECT_EQ(Caption(), W("Trombela kopert - profil domy\x9Clny"));
}

TEST_F(TrombelaWindow, SaveChangeAndReadDefaultsRoundTrips) {
    Tkoperta_f& f = Start();
    f.n[0].SetText(W("Firma \xAF\xF3\xB3w"));  // Żółw
    f.l[1].SetText(L"77");
    f.g[1].SetText(L"88");
    f.l_log.SetText(L"10");
    Click(ids::kRadioButton2);
    // Choosing the second button shows l[1] and g[1]: "77X88".
    EXPECT_EQ(f.Label7.Text(), L"Rozmiar 77X88");
    f.poziomo.SetChecked(true);
    f.o[0].SetText(L"Pan");
    Click(ids::kSpeedButton2);

    f.n[0].SetText(L"inny");
    f.l[1].SetText(L"1");
    f.l_log.SetText(L"");
    f.o[0].SetText(L"Pani");
    Click(ids::kRadioButton3);
    f.poziomo.SetChecked(false);

    // "No" changes nothing.
    std::wstring seen;
    // Answering No must leave the edited texts and the third button as they are.
    ClickAnswering(ids::kSpeedButton12, Box(L"Pytanie", IDNO), &seen);
    EXPECT_EQ(seen, L"Wczyta\x0107 ustawienia domy\x015Blne ?");
    EXPECT_EQ(f.n[0].Text(), L"inny");
    EXPECT_TRUE(f.RadioButtons[2].Checked());

    ClickAnswering(ids::kSpeedButton12, Box(L"Pytanie", IDYES));
    EXPECT_EQ(f.n[0].Text(), W("Firma \xAF\xF3\xB3w"));
    EXPECT_EQ(f.l[1].Text(), L"77");
    EXPECT_EQ(f.l_log.Text(), L"10");
    EXPECT_TRUE(f.RadioButtons[1].Checked());
    EXPECT_EQ(f.Label7.Text(), L"Rozmiar 77X88");
    EXPECT_TRUE(f.poziomo.Checked());
    // Reading defaults does not reread the form-of-address file, so "Pani" typed after the save
    // stays.
    EXPECT_EQ(f.o[0].Text(), L"Pani");  // the form of address is not read again
    EXPECT_EQ(Caption(), W("Trombela kopert - profil domy\x9Clny"));
}

TEST_F(TrombelaWindow, ProfileWrittenAndReadBackRestoresEveryField) {
    CreateDirectoryW((folder_ + L"\\Koperty").c_str(), nullptr);
    const std::wstring picture = folder_ + L"\\logo.bmp";
    WriteBytes(picture, TinyBitmap());
    Tkoperta_f& f = Start();
    for (int i = 0; i < 4; ++i) f.n[i].SetText(L"nadawca " + std::to_wstring(i));
    for (int k = 0; k < 4; ++k) {
        f.l[k].SetText(std::to_wstring(11 + k));
        f.g[k].SetText(std::to_wstring(21 + k));
    }
    f.od.SetText(L"7");
    f.l_n.SetText(L"8");
    f.g_n.SetText(L"9");
    f.nazwa.SetText(picture);
    f.l_log.SetText(L"30");
    f.g_log.SetText(L"40");
    Click(ids::kRadioButton3);
    f.logo.SetChecked(true);
    f.poziomo.SetChecked(true);
    const std::wstring profile = folder_ + L"\\Koperty\\biuro.pro";
    ClickAnswering(ids::kSpeedButton11, File(profile));
    // A profile is one 726-byte record holding all these fields.
    ASSERT_EQ(FileBytes(profile).size(), 726u);

    // Everything the profile holds is changed, then read back.
    for (Edit* e : {&f.n[0], &f.n[1], &f.n[2], &f.n[3], &f.l[0], &f.l[1], &f.l[2], &f.l[3], &f.g[0], &f.g[1],
                    &f.g[2], &f.g[3], &f.od, &f.l_n, &f.g_n, &f.nazwa, &f.l_log, &f.g_log})
        e->SetText(L"x");
    Click(ids::kRadioButton1);
    f.logo.SetChecked(false);
    f.poziomo.SetChecked(false);
    // The box is disabled by hand so that the test shows reading the profile enables it again.
    f.logo.SetEnabled(false);
    ClickAnswering(ids::kSpeedButton10, File(profile));

    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.n[i].Text(), L"nadawca " + std::to_wstring(i));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.l[k].Text(), std::to_wstring(11 + k));
        EXPECT_EQ(f.g[k].Text(), std::to_wstring(21 + k));
    }
    EXPECT_EQ(f.od.Text(), L"7");
    EXPECT_EQ(f.l_n.Text(), L"8");
    EXPECT_EQ(f.g_n.Text(), L"9");
    EXPECT_EQ(f.nazwa.Text(), picture);
    EXPECT_EQ(f.l_log.Text(), L"30");
    EXPECT_EQ(f.g_log.Text(), L"40");
    EXPECT_TRUE(f.RadioButtons[2].Checked());
    // The third button shows l[2] = 13 and g[2] = 23.
    EXPECT_EQ(f.Label7.Text(), L"Rozmiar 13X23");
    EXPECT_TRUE(f.logo.Checked());
    EXPECT_TRUE(f.logo.Enabled());
    EXPECT_TRUE(f.poziomo.Checked());
    EXPECT_FALSE(f.Image3.picture().Empty());
    EXPECT_EQ(Caption(), L"Trombela kopert " + profile);
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    // After both file dialogs the working directory is expected to be the data folder again.
    EXPECT_EQ(std::wstring(current), folder_);
}

TEST_F(TrombelaWindow, DetachingTheLogoEmptiesThePathAndDisablesTheBox) {
    const std::wstring picture = folder_ + L"\\logo.bmp";
    WriteBytes(picture, TinyBitmap());
    // The logo record points at the bitmap written above, so start-up finds a picture and enables
    // the box.
    const Bytes logo = EncodeLogo({A(picture), "1", "2"});
    WriteBytes(Admini(L"dane_kop_log_1.dat"), Str(logo));
    Tkoperta_f& f = Start();
    EXPECT_TRUE(f.logo.Enabled());
    EXPECT_FALSE(f.Image2.picture().Empty());
    f.logo.SetChecked(true);
    // Detaching is expected to clear the path, untick and disable the box, and empty Image3.
    Click(ids::kSpeedButton7);
    EXPECT_EQ(f.nazwa.Text(), L"");
    EXPECT_FALSE(f.logo.Enabled());
    EXPECT_FALSE(f.logo.Checked());
    EXPECT_TRUE(f.Image3.picture().Empty());
}

TEST_F(TrombelaWindow, LocationFileRedirectsTheDataFolder) {
    const std::wstring shared = MakeTempFolder(L"shared");
    CreateDirectoryW((shared + L"\\ADMINI").c_str(), nullptr);
    // Kind 1 points the data folder at `shared`; its ADMINI folder must exist already.
    LocationRecord location{1, A(shared), ""};
    WriteBytes(folder_ + L"\\Admini\\siec.dat", Str(EncodeLocation(location)));
    Tkoperta_f& f = Start();
    EXPECT_EQ(f.DataFolder(), shared);
    EXPECT_EQ(FileBytes(shared + L"\\ADMINI\\dane_kop_1.dat").size(), 480u);
    // With the redirect, no settings file is created in the local ADMINI folder.
    EXPECT_EQ(GetFileAttributesW(Admini(L"dane_kop_1.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TrombelaWindow, KindTwoWithAnEmptySecondFolderUsesTheDriveRoot) {
    wchar_t drive_root[] = L"X:\\";
    // The drive root is taken from the data folder's drive letter.
    drive_root[0] = folder_[0];
    const std::wstring root_admini = std::wstring(drive_root) + L"ADMINI";
    // An ADMINI folder already at the drive root is accepted; cleanup below runs only if this test
    // created it.
    const bool made = CreateDirectoryW(root_admini.c_str(), nullptr) != FALSE;
    ASSERT_TRUE(made || GetLastError() == ERROR_ALREADY_EXISTS);
    LocationRecord location{2, A(folder_), ""};
    WriteBytes(folder_ + L"\\Admini\\siec.dat", Str(EncodeLocation(location)));
    Tkoperta_f& f = Start();
    EXPECT_EQ(f.DataFolder(), L"");
    EXPECT_EQ(FileBytes(root_admini + L"\\dane_kop_ori_1.dat").size(), 3u);
    // The form is dropped before the files it wrote are deleted.
    form_.reset();
    if (made) {
        // These are the four records a first start writes; the size record is not written until
        // settings are saved.
        for (const wchar_t* name : {L"dane_kop_1.dat", L"dane_kop_log_1.dat", L"dane_kop_ori_1.dat", L"dane_kop_for.dat"})
            DeleteFileW((root_admini + L"\\" + name).c_str());
        RemoveDirectoryW(root_admini.c_str());
    }
}

TEST_F(TrombelaWindow, AttachLogoLoadsThePicture) {
    const std::wstring picture = folder_ + L"\\znak.bmp";
    WriteBytes(picture, TinyBitmap());
    Tkoperta_f& f = Start();
    ClickAnswering(ids::kSpeedButton6, File(picture));
    EXPECT_EQ(f.nazwa.Text(), picture);
    EXPECT_TRUE(f.logo.Enabled());
    // The loaded picture keeps the bitmap's 2 × 1 pixels.
    const SIZE px = f.Image3.picture().PixelSize();
    EXPECT_EQ(px.cx, 2);
    EXPECT_EQ(px.cy, 1);
}

TEST_F(TrombelaWindow, MissingAdminiFolderShowsTheErrorAndTheWindowSurvives) {
    RemoveDirectoryW((folder_ + L"\\ADMINI").c_str());
    // Start-up shows the box itself, so the answerer runs before Start().
    DialogAnswerer answerer(0, Box(W("B\xB3\xB9" "d"), IDOK));
    Tkoperta_f& f = Start();
    ASSERT_TRUE(answerer.Finish());
    // The message carries the system code 3 (ERROR_PATH_NOT_FOUND), the code a missing folder
    // gives in the record tests.
    EXPECT_NE(answerer.seen_text().find(W("B\xB3\xB9" "d wej\x9C" "cia/wyj\x9C" "cia 3")), std::wstring::npos)
        << A(answerer.seen_text());
    EXPECT_TRUE(IsWindow(f.hwnd()));
    EXPECT_TRUE(IsWindowVisible(f.hwnd()));
    // Saving fails the same way and creates nothing.
    ClickAnswering(ids::kSpeedButton2, Box(W("B\xB3\xB9" "d"), IDOK));
    EXPECT_TRUE(IsWindow(f.hwnd()));
    // A failed save must not create the missing folder.
    EXPECT_EQ(GetFileAttributesW((folder_ + L"\\ADMINI").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TrombelaWindow, HelpPanelShowsAndHides) {
    Tkoperta_f& f = Start();
    Click(ids::kSpeedButton9);
    ASSERT_TRUE(f.Panel3.Visible());
    RECT r;
    GetWindowRect(f.Panel3.hwnd(), &r);
    // GetWindowRect gives screen coordinates; mapping from the desktop (nullptr) turns them into
    // the form's client coordinates.
    MapWindowPoints(nullptr, f.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 93);
    EXPECT_EQ(r.top, 62);
    EXPECT_EQ(r.right - r.left, 636);
    EXPECT_EQ(r.bottom - r.top, 390);
    const std::wstring help = f.Memo1.Text();
    // rfind from position 0 returning 0 checks that the help text starts with this line.
    EXPECT_EQ(help.rfind(W("1.Okre\x9Cl po\xB3o\xBF" "enie"), 0), 0u);
    EXPECT_NE(help.find(W("\r\n\r\nPami\xEAtaj! Dla r\xF3\xBFnych czcionek")), std::wstring::npos);
    Click(ids::kSpeedButton8);
    EXPECT_FALSE(f.Panel3.Visible());
}

TEST_F(TrombelaWindow, ExitAsksThenStoresTheFormOfAddress) {
    Tkoperta_f& f = Start();
    f.o[0].SetText(L"Szanowny Pan Dyrektor Generalny");
    ClickAnswering(ids::kSpeedButton1, Box(L"Pytanie", IDNO));
    EXPECT_TRUE(IsWindow(f.hwnd()));
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_for.dat")), Bytes(21, 0));
    // The handle is kept because the form is gone after a Yes.
    HWND window = f.hwnd();
    ClickAnswering(ids::kSpeedButton1, Box(L"Pytanie", IDYES));
    EXPECT_FALSE(IsWindow(window));
    // Only 20 characters are stored: "Szanowny Pan Dyrektor Generalny" becomes "Szanowny Pan
    // Dyrekto", which with its length byte fills the 21-byte record.
    EXPECT_EQ(FileBytes(Admini(L"dane_kop_for.dat")), EncodeAddressForm("Szanowny Pan Dyrekto"));
}

TEST_F(TrombelaWindow, ClockShowsTheLongTimeFormat) {
    Tkoperta_f& f = Start();
    wchar_t now[80];
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, now, 80);
    const std::wstring shown = f.Label5.Text();
    EXPECT_NE(shown, L"00:00:00");
    // Only the length is compared, as the seconds may change between the two readings.
    EXPECT_EQ(shown.size(), std::wstring(now).size());
}

}  // namespace
}  // namespace trombela

namespace trombela {
namespace {

// Pictures of the main window and of the help panel for a person to look at,
// under the build's artifacts folder (as BMP; the test command converts them).
TEST_F(TrombelaWindow, ScreenshotsOfTheMainWindowAndTheHelpPanel) {
    Tkoperta_f& f = Start();
    f.n[0].SetText(W("Przedsi\xEA" "biorstwo \xAF\xF3\xB3w Sp. z o.o."));
    f.o[0].SetText(L"Pan");
    f.o[1].SetText(W("Grzegorz Brz\xEA" "czyszczykiewicz"));
    // The window is brought to the front so the capture shows it and not what covers it.
    SetForegroundWindow(f.hwnd());
    Pump();
    const std::string artifacts = std::string(QX_BINARY_DIR) + "/artifacts";
    CreateDirectoryW(WindowsPath(artifacts).c_str(), nullptr);
    ASSERT_TRUE(SaveWindowBitmap(f.hwnd(), WindowsPath(artifacts + "/trombela-main.bmp")));
    Click(ids::kSpeedButton9);
    // UpdateWindow paints the shown panel at once, before the second capture.
    UpdateWindow(f.hwnd());
    Pump();
    ASSERT_TRUE(SaveWindowBitmap(f.hwnd(), WindowsPath(artifacts + "/trombela-help.bmp")));
    const std::string main_shot = ReadBytes(WindowsPath(artifacts + "/trombela-main.bmp"));
    const std::string help_shot = ReadBytes(WindowsPath(artifacts + "/trombela-help.bmp"));
    // Both pictures are of the same window and so the same size; they differ only where the help
    // panel is drawn.
    ASSERT_EQ(main_shot.size(), help_shot.size());
    EXPECT_NE(main_shot, help_shot);  // the help panel covers part of the window
    // The test command turns the BMPs into PNGs; no test depends on an image tool.
}

}  // namespace
}  // namespace trombela
