// The window on a bad day: damaged and read-only files, a read-only data
// folder, folders whose names the record code page cannot hold, a dialog that
// fails half way, and files that are not pictures. Each case is a fault users
// met; the window is hosted in the test process and driven through its
// controls and dialogs, the stored files are checked byte for byte.
#include "support/trombela_driver.h"
#include "support/trombela_form_test.h"
#include "trombela/control_ids.h"
#include "trombela/koperta_form_win.h"
#include "trombela/records.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <memory>

namespace trombela {
namespace {

using namespace trombela_test;
using Answer = DialogAnswerer::Action;

const std::wstring kError = L"B\x0142\x0105" L"d";  // Błąd
const std::wstring kQuestion = L"Pytanie";

Answer Box(const std::wstring& title, int button) {
    Answer a;
    a.kind = DialogAnswerer::kMessageBox;
    a.title = title;
    a.button = button;
    return a;
}

Answer File(const std::wstring& path) {
    Answer a;
    a.kind = DialogAnswerer::kFileDialog;
    a.file_name = path;
    return a;
}

Answer Font() {
    Answer a;
    a.kind = DialogAnswerer::kFontDialog;
    a.button = IDOK;
    return a;
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A 2 x 1 pixel 24-bit bitmap file, the smallest picture the loader takes.
std::string TinyBitmap() {
    std::string b = "BM";
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += char(v >> (8 * i)); };
    auto le16 = [&](uint16_t v) { b += char(v); b += char(v >> 8); };
    le32(14 + 40 + 8); le32(0); le32(14 + 40);
    le32(40); le32(2); le32(1); le16(1); le16(24); le32(0); le32(8); le32(2835); le32(2835); le32(0); le32(0);
    b += std::string("\x00\x00\xff\xff\x00\x00\x00\x00", 8);
    return b;
}

// Makes a folder read-only for everybody, the test's own root user included
// (the immutable flag), and makes it writable again however the test ends.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::wstring& folder) : unix_(UnixPath(folder)) {
        ok_ = RunUnix("chattr +i '" + unix_ + "'") == 0;
    }
    ~ReadOnlyFolder() { RunUnix("chattr -i '" + unix_ + "'"); }
    bool ok() const { return ok_; }

private:
    std::string unix_;
    bool ok_ = false;
};

class TrombelaFaults : public TrombelaFormTest {
protected:
    TrombelaFaults() : TrombelaFormTest(L"faults") {}

    HWND Control(int id) {
        HWND h = FindControl(form_->hwnd(), id);
        EXPECT_NE(h, nullptr) << id;
        return h;
    }
    std::wstring Text(int id) { return WindowText(Control(id)); }
    void Type(int id, const std::wstring& text) {
        SendMessageW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Click(int id) {
        SendMessageW(Control(id), BM_CLICK, 0, 0);
        Pump();
    }
    // Clicks with every dialog the click should raise answered in turn; false
    // when one of them did not come up or lacked the wanted button.
    bool ClickAnswering(int id, std::initializer_list<Answer> answers, std::wstring* last_seen = nullptr,
                        DWORD timeout_ms = 15000) {
        std::vector<std::unique_ptr<DialogAnswerer>> answerers;
        for (const Answer& a : answers) answerers.push_back(std::make_unique<DialogAnswerer>(0, a, timeout_ms));
        Click(id);
        bool all = true;
        for (auto& a : answerers) {
            all = a->Finish() && all;
            if (last_seen && !a->seen_text().empty()) *last_seen = a->seen_text();
        }
        return all;
    }
    // True when an error box came up during `action` (it is answered with OK).
    template <class Action>
    bool ErrorBoxDuring(Action action, std::wstring* seen = nullptr, DWORD timeout_ms = 4000) {
        DialogAnswerer answerer(0, Box(kError, IDOK), timeout_ms);
        action();
        answerer.Finish();
        if (seen) *seen = answerer.seen_text();
        return answerer.found();
    }
    // "Koniec", answered "Tak"; true when the window is gone afterwards.
    bool Exit() {
        HWND window = form_->hwnd();
        EXPECT_TRUE(ClickAnswering(ids::kSpeedButton1, {Box(kQuestion, IDYES)}));
        Pump();
        return !IsWindow(window);
    }

    std::wstring Admini(const wchar_t* name) { return folder_ + L"\\ADMINI\\" + name; }
    std::string Bytes(const std::wstring& path) { return ReadBytes(path); }

};

// A damaged settings file must not keep start-up from reading the other
// files, and exit must not store an empty form of address over one it never
// read. The caption is set whatever failed.
TEST_F(TrombelaFaults, DamagedSettingsFileKeepsTheStoredFormOfAddress) {
    const std::string damaged(100, 'x');
    WriteBytes(Admini(L"dane_kop_1.dat"), damaged);
    WriteBytes(Admini(L"dane_kop_for.dat"), Str(EncodeAddressForm("Pani")));
    std::wstring seen;
    EXPECT_TRUE(ErrorBoxDuring([&] { Start(); }, &seen));
    EXPECT_NE(seen.find(L"dane_kop_1.dat"), std::wstring::npos) << std::string(seen.begin(), seen.end());
    EXPECT_EQ(Text(ids::kO1), L"Pani");
    EXPECT_EQ(WindowText(form_->hwnd()), L"Trombela kopert - profil domy\x015Blny");
    EXPECT_TRUE(Exit());
    EXPECT_EQ(Bytes(Admini(L"dane_kop_for.dat")), Str(EncodeAddressForm("Pani")));
    EXPECT_EQ(Bytes(Admini(L"dane_kop_1.dat")), damaged);
}

// A damaged form-of-address file is left alone at exit unless the user typed
// a form of address, which is then what the user wants stored.
TEST_F(TrombelaFaults, DamagedFormOfAddressFileIsOnlyReplacedByWhatTheUserTyped) {
    struct Case {
        const wchar_t* typed;  // null: o1 untouched
        std::string stored;
    } const cases[] = {
        {nullptr, "\x04Pa"},
        {L"Pan", Str(EncodeAddressForm("Pan"))},
    };
    for (const auto& c : cases) {
        WriteBytes(Admini(L"dane_kop_for.dat"), "\x04Pa");
        EXPECT_TRUE(ErrorBoxDuring([&] { Start(); }));
        EXPECT_EQ(Text(ids::kO1), L"");
        if (c.typed) Type(ids::kO1, c.typed);
        EXPECT_TRUE(Exit());
        EXPECT_EQ(Bytes(Admini(L"dane_kop_for.dat")), c.stored) << (c.typed ? "typed" : "untouched");
        form_.reset();
    }
}

// With the data folder read-only the form of address cannot be stored; the
// user is told so and can still leave.
TEST_F(TrombelaFaults, ReadOnlyDataFolderStillLetsTheUserLeave) {
    Start();
    Type(ids::kO1, L"Pani");
    ReadOnlyFolder read_only(folder_ + L"\\ADMINI");
    ASSERT_TRUE(read_only.ok());
    HWND window = form_->hwnd();
    // Asked to stay first: the window stays and nothing else happens.
    std::wstring seen;
    EXPECT_TRUE(ClickAnswering(ids::kSpeedButton1, {Box(kQuestion, IDYES), Box(kError, IDNO)}, &seen));
    EXPECT_NE(seen.find(L"wej\x015B" L"cia/wyj\x015B" L"cia 5"), std::wstring::npos)
        << std::string(seen.begin(), seen.end());
    EXPECT_NE(seen.find(L"Forma"), std::wstring::npos);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(ClickAnswering(ids::kSpeedButton1, {Box(kQuestion, IDYES), Box(kError, IDYES)}));
    Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Bytes(Admini(L"dane_kop_for.dat")), std::string(21, '\0'));
}

// Closing the window from outside (the task bar, Alt+F4, a shutdown) asks
// the exit question instead of being ignored.
TEST_F(TrombelaFaults, CloseMessageAsksTheExitQuestion) {
    Start();
    Type(ids::kO1, L"Pan");
    HWND window = form_->hwnd();
    {
        DialogAnswerer no(0, Box(kQuestion, IDNO), 5000);
        SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(no.Finish());
    }
    EXPECT_TRUE(IsWindow(window));
    {
        DialogAnswerer yes(0, Box(kQuestion, IDYES), 5000);
        SendMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(yes.Finish());
    }
    Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Bytes(Admini(L"dane_kop_for.dat")), Str(EncodeAddressForm("Pan")));
}

// Reading settings whose logo file is gone drops the picture loaded before
// and clears the print mark, so the old logo is neither shown nor printed.
TEST_F(TrombelaFaults, SettingsWithAMissingLogoDropThePreviousPicture) {
    const std::wstring picture = folder_ + L"\\logo.bmp";
    WriteBytes(picture, TinyBitmap());
    const std::string gone = std::string(folder_.begin(), folder_.end()) + "\\usuniety.bmp";
    CreateDirectoryW((folder_ + L"\\Koperty").c_str(), nullptr);
    const std::wstring profile = folder_ + L"\\Koperty\\stary.pro";
    WriteBytes(profile, Str(EncodeProfile({DefaultSettings(), {gone, "1", "1"}, {1, 1, 0}})));
    for (int via_defaults = 0; via_defaults < 2; ++via_defaults) {
        WriteBytes(Admini(L"dane_kop_log_1.dat"),
                   Str(EncodeLogo({std::string(picture.begin(), picture.end()), "1", "2"})));
        WriteBytes(Admini(L"dane_kop_ori_1.dat"), Str(EncodeOptions({1, 1, 0})));
        Tkoperta_f& f = Start();
        ASSERT_FALSE(f.Image3.picture().Empty());
        ASSERT_TRUE(f.logo.Checked());
        if (via_defaults) {
            WriteBytes(Admini(L"dane_kop_log_1.dat"), Str(EncodeLogo({gone, "1", "2"})));
            EXPECT_TRUE(ClickAnswering(ids::kSpeedButton12, {Box(kQuestion, IDYES)}));
        } else {
            EXPECT_TRUE(ClickAnswering(ids::kSpeedButton10, {File(profile)}));
        }
        EXPECT_TRUE(f.Image2.picture().Empty()) << via_defaults;
        EXPECT_TRUE(f.Image3.picture().Empty()) << via_defaults;
        EXPECT_FALSE(f.logo.Enabled()) << via_defaults;
        EXPECT_FALSE(f.logo.Checked()) << via_defaults;
        form_.reset();
    }
}

// A profile save that fails in its folder leaves the program where it was:
// the print font is still stored below the data folder afterwards.
TEST_F(TrombelaFaults, FailedProfileSaveDoesNotMoveTheDataFolder) {
    CreateDirectoryW((folder_ + L"\\Koperty").c_str(), nullptr);
    CreateDirectoryW((folder_ + L"\\FONT").c_str(), nullptr);
    Start();
    {
        ReadOnlyFolder read_only(folder_ + L"\\Koperty");
        ASSERT_TRUE(read_only.ok());
        EXPECT_TRUE(ClickAnswering(ids::kSpeedButton11,
                                   {File(folder_ + L"\\Koperty\\nowy.pro"), Box(kError, IDOK)}));
    }
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    EXPECT_EQ(std::wstring(current), folder_);
    std::wstring seen;
    EXPECT_FALSE(ErrorBoxDuring(
        [&] {
            DialogAnswerer font(0, Font());
            Click(ids::kSpeedButton3);
            EXPECT_TRUE(font.Finish());
        },
        &seen))
        << std::string(seen.begin(), seen.end());
    EXPECT_EQ(Bytes(folder_ + L"\\FONT\\font_dolmen_2007.dat").size(), 76u);
}

// A data folder whose name has letters outside code page 1250 works like any
// other; texts that the records cannot hold are refused with a message
// instead of being stored with look-alike letters.
TEST_F(TrombelaFaults, FolderNamesOutsideTheRecordCodePage) {
    const std::wstring nunez = folder_ + L"\\N\x00FA\x00F1" L"ez";
    ASSERT_TRUE(CreateDirectoryW(nunez.c_str(), nullptr));
    CreateDirectoryW((nunez + L"\\ADMINI").c_str(), nullptr);
    CreateDirectoryW((nunez + L"\\Koperty").c_str(), nullptr);
    const std::wstring picture = nunez + L"\\\x00F1" L"and\x00FA.bmp";
    WriteBytes(picture, TinyBitmap());
    SetCurrentDirectoryW(nunez.c_str());
    folder_ = nunez;

    std::wstring seen;
    EXPECT_FALSE(ErrorBoxDuring([&] { Start(); }, &seen)) << std::string(seen.begin(), seen.end());
    EXPECT_EQ(Bytes(Admini(L"dane_kop_1.dat")), Str(EncodeSettings(DefaultSettings())));
    EXPECT_EQ(Bytes(Admini(L"dane_kop_for.dat")).size(), 21u);

    // The logo from that folder loads; storing its path is refused.
    EXPECT_TRUE(ClickAnswering(ids::kSpeedButton6, {File(picture)}));
    EXPECT_EQ(Text(ids::kNazwa), picture);
    EXPECT_TRUE(form_->logo.Enabled());
    EXPECT_FALSE(form_->Image3.picture().Empty());
    EXPECT_TRUE(ErrorBoxDuring([&] { Click(ids::kSpeedButton2); }, &seen));
    EXPECT_NE(seen.find(picture), std::wstring::npos) << std::string(seen.begin(), seen.end());
    EXPECT_EQ(Bytes(Admini(L"dane_kop_log_1.dat")), std::string(243, '\0'));

    // So is a sender line with such letters.
    Click(ids::kSpeedButton7);
    Type(ids::kN1, L"Ana N\x00FA\x00F1" L"ez");
    EXPECT_TRUE(ErrorBoxDuring([&] { Click(ids::kSpeedButton2); }, &seen));
    EXPECT_NE(seen.find(L"Ana N\x00FA\x00F1" L"ez"), std::wstring::npos);
    EXPECT_EQ(Bytes(Admini(L"dane_kop_1.dat")), Str(EncodeSettings(DefaultSettings())));

    // Polish letters are stored as before; a profile goes into that folder
    // and the caption names it exactly.
    Type(ids::kN1, L"\x017B\x00F3\x0142w");  // Żółw
    EXPECT_FALSE(ErrorBoxDuring([&] { Click(ids::kSpeedButton2); }));
    const std::string stored = Bytes(Admini(L"dane_kop_1.dat"));
    ASSERT_EQ(stored.size(), 480u);
    EXPECT_EQ(stored.substr(0, 5), std::string("\x04\xAF\xF3\xB3w"));
    const std::wstring profile = nunez + L"\\Koperty\\\x00F1.pro";
    EXPECT_TRUE(ClickAnswering(ids::kSpeedButton11, {File(profile)}));
    EXPECT_EQ(Bytes(profile).size(), 726u);
    EXPECT_TRUE(ClickAnswering(ids::kSpeedButton10, {File(profile)}));
    EXPECT_EQ(WindowText(form_->hwnd()), L"Trombela kopert " + profile);
}

// A read-only settings file is not replaced: saving reports the error and
// leaves the file as it was; other attributes of a file survive a save.
TEST_F(TrombelaFaults, SavingRespectsReadOnlyAndKeepsAttributes) {
    Start();
    const std::wstring settings = Admini(L"dane_kop_1.dat");
    const std::string before = Bytes(settings);
    ASSERT_TRUE(SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    Type(ids::kN1, L"zmiana");
    std::wstring seen;
    EXPECT_TRUE(ErrorBoxDuring([&] { Click(ids::kSpeedButton2); }, &seen));
    EXPECT_NE(seen.find(L"wej\x015B" L"cia/wyj\x015B" L"cia 5"), std::wstring::npos)
        << std::string(seen.begin(), seen.end());
    EXPECT_EQ(Bytes(settings), before);
    EXPECT_TRUE(GetFileAttributesW(settings.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_NORMAL);

    const std::wstring logo = Admini(L"dane_kop_log_1.dat");
    ASSERT_TRUE(SetFileAttributesW(logo.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    Type(ids::kLLog, L"12");
    EXPECT_FALSE(ErrorBoxDuring([&] { Click(ids::kSpeedButton2); }));
    EXPECT_EQ(Bytes(logo), Str(EncodeLogo({"", "12", ""})));
    EXPECT_EQ(GetFileAttributesW(logo.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(Bytes(settings).substr(0, 7), std::string("\x06zmiana"));
}

// A file that is not a picture is refused with a message; the logo stays as
// it was.
TEST_F(TrombelaFaults, AFileThatIsNotAPictureIsRefused) {
    const std::wstring picture = folder_ + L"\\logo.bmp";
    WriteBytes(picture, TinyBitmap());
    const std::wstring text = folder_ + L"\\notatki.jpg";
    WriteBytes(text, "to nie jest obrazek, tylko notatka\r\n");
    Tkoperta_f& f = Start();
    // First with no logo, then with one attached.
    for (int attached = 0; attached < 2; ++attached) {
        const std::wstring before = Text(ids::kNazwa);
        const bool enabled = f.logo.Enabled();
        std::wstring seen;
        EXPECT_TRUE(ErrorBoxDuring([&] { EXPECT_TRUE(ClickAnswering(ids::kSpeedButton6, {File(text)})); }, &seen));
        EXPECT_NE(seen.find(text), std::wstring::npos) << std::string(seen.begin(), seen.end());
        EXPECT_EQ(Text(ids::kNazwa), before);
        EXPECT_EQ(f.logo.Enabled(), enabled);
        EXPECT_EQ(f.Image3.picture().Empty(), !attached);
        EXPECT_TRUE(ClickAnswering(ids::kSpeedButton6, {File(picture)}));
        EXPECT_EQ(Text(ids::kNazwa), picture);
    }
}

}  // namespace
}  // namespace trombela
